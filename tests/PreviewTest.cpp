#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "DialogInput.h"
#include "HeadlessWindow.h"
#include "HostFile.h"
#include "Markers.h"
#include "Platform.h"
#include "Preview.h"
#include "PreviewLook.h"
#include "RecordShapes.h"
#include "TestSupport.h"
#include "TextWrap.h"
#include "Unit1.h"
#include "View.h"
#include "WorkedExample.h"

using namespace tarvik;
using tarvik::test::ReadBytes;
using tarvik::test::TempDir;
using tarvik::test::WriteBytes;

namespace {

const NumberFormat kDot{u".", u","};

std::string HostBytes(const HostPicks& picks) {
    const std::u16string text = HostFileText(picks);
    return picks.utf8 ? std::string(kUtf8Bom) + Utf16ToUtf8(text) : EncodeLegacy(text);
}

// A dialog on a host file, as the preview sees it and as OK answers it.
struct Dialog {
    TempDir dir;
    std::string host;
    HeadlessWindow window{Utf8ToUtf16(dir.File("tarvik.exe"))};
    TForm1 form{window, kDot};

    explicit Dialog(std::string hostFile) : host(std::move(hostFile)) {
        window.Attach(form);
        WriteBytes(dir.File("JWC_TEMP.TXT"), host);
        form.FormShow();
    }

    // Presses OK; the shapes of the answer it wrote, read as the host reads
    // it, or nothing when OK refused. `answer` gets the answer's records.
    ShapeList OkShapes(TJGdata* answer = nullptr) {
        form.Button1Click();
        ShapeList shapes;
        if (!window.closed) return shapes;
        TJGdata h, read;
        TJGdata& a = answer ? *answer : read;
        h.ReadTempBytes(host);
        a.Mojisyu = h.Mojisyu;
        a.ReadTempBytes(ReadBytes(dir.File("JWC_TEMP.TXT")));
        AppendRecordShapes(a, h.LGrpScale, shapes);
        return shapes;
    }
};

// The pane's texts as they read.
std::u16string Plain(std::u16string_view s) { return PlainText(s); }

// The preview for the dialog's values now, then OK: the two must agree.
void ExpectPreviewIsTheAnswer(Dialog& d, const std::string& what) {
    SCOPED_TRACE(what);
    d.form.UpdatePreview();
    const ShapeList preview = d.form.preview.Figure();
    const std::u16string message(d.form.preview.Message());
    const PreviewCaption caption = d.form.preview.Caption();
    TJGdata read;
    const ShapeList answer = d.OkShapes(&read);
    if (!d.window.closed) {
        EXPECT_TRUE(preview.shapes.empty());
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(caption, PreviewCaption{});
        return;
    }
    EXPECT_TRUE(message.empty());
    EXPECT_FALSE(preview.shapes.empty());
    EXPECT_TRUE(preview == answer);
    // The caption is the answer's own value text, and its text kind.
    ASSERT_EQ(read.EntDimN, 1);
    const TJwwEntText& t = read.EntDim[0].txt;
    EXPECT_EQ(caption.text, t.st);
    EXPECT_EQ(caption.kind, (t.cn == 0 ? u"Free" : u"No" + IntToText(t.cn)) + u" W" +
                                FloatToText(t.mw) + u" H" + FloatToText(t.mh));
    // The caption knows where the number stands in it, whatever the code
    // page made of the prefix.
    const std::u16string number = caption.text.substr(caption.numberAt, caption.numberSize);
    ASSERT_FALSE(number.empty());
    EXPECT_TRUE(number.front() >= u'0' && number.front() <= u'9') << Utf16ToUtf8(number);
    EXPECT_TRUE((number.back() >= u'0' && number.back() <= u'9') ||
                number.ends_with(kUnitMillimetres) || number.ends_with(kUnitMetres))
        << Utf16ToUtf8(number);
    // Whatever the figure, the pane frames all of it.
    const ShapeBox frame = d.form.preview.Frame();
    const ShapeBox drawn = Bounds(preview);
    EXPECT_TRUE(frame.minX < drawn.minX && drawn.maxX < frame.maxX && frame.minY < drawn.minY &&
                drawn.maxY < frame.maxY);
}

}  // namespace

TEST(Preview, ShowsTheAnswerOkWrites) {
    struct Case {
        const char* what;
        HostPicks picks;
        std::vector<std::string> settings;
    };
    const HostPicks plain{{0, 0}, {100, 0}, {150, 20}};
    HostPicks scaled{{12.5, -3}, {412.25, 180}, {300, 400}, 2, true};
    HostPicks between{{0, 0}, {100, 30}, {40, -25}};
    std::vector<Case> cases = {
        {"designed values", plain, {}},
        {"scaled, UTF-8, metres with a unit",
         scaled,
         {"RadioButton2=1", "CheckBox2=1", "CheckBox1=1", "ComboBox4=0"}},
        {"millimetres with a unit and grouping",
         {{0, 0}, {123456.789, 0}, {0, 50}},
         {"CheckBox1=1", "CheckBox2=1", "RadioButton1=1"}},
        {"prefix and suffix in Japanese", scaled, {"Edit2=寸法＝", "Edit3=（外寸）", "Edit4=3"}},
        // Shift JIS has no 𠮷: the answer carries a "?" in its place.
        {"a prefix the code page cannot carry", plain, {"Edit2=𠮷=", "Edit3=12"}},
        {"between the points, below", between, {"Edit5=0", "Edit6=0"}},
        {"text kind entries", plain, {"ComboBox3=10", "ComboBox4=8"}},
        {"grouping at no decimals",
         {{0, 0}, {98765.4321, 0}, {0, 50}},
         {"CheckBox1=1", "ComboBox4=0"}},
        {"metres, a unit and a suffix",
         {{0, 0}, {2500, 0}, {0, 50}},
         {"RadioButton2=1", "CheckBox2=1", "Edit3=(W)", "ComboBox4=2"}},
        {"too close", {{5, 5}, {5, 5}, {9, 9}}, {}},
        {"a refused field", plain, {"Edit7=0"}},
        {"another refused field", plain, {"Edit8=180"}},
        {"non-numeric text", plain, {"Edit1=abc"}},
    };
    for (int marker = 0; marker < 12; ++marker) {
        const std::string m = std::to_string(marker);
        cases.push_back({"marker", plain, {"ComboBox1=" + m, "ComboBox2=" + m, "Edit1=1.5"}});
        cases.push_back({"marker, short line", {{0, 0}, {3, 0}, {5, 1}}, {"ComboBox1=" + m}});
    }
    for (int kind = 0; kind <= kTextKinds; ++kind) {
        cases.push_back({"text kind", scaled, {"ComboBox3=" + std::to_string(kind)}});
    }
    for (const Case& c : cases) {
        Dialog d(HostBytes(c.picks));
        for (const std::string& s : c.settings) ASSERT_TRUE(ApplySetting(d.form, s)) << s;
        ExpectPreviewIsTheAnswer(
            d, std::string(c.what) + " " + (c.settings.empty() ? "" : c.settings[0]));
    }
    // The host's current text kind a free size: the caption names it so.
    std::string host = HostBytes(plain);
    host.replace(host.find("cn1\r\n"), 5, "cn0 3.5 4 0.5 2\r\n");
    Dialog d(host);
    d.form.UpdatePreview();
    EXPECT_EQ(d.form.preview.Caption().kind, u"Free W3.5 H4");
    ExpectPreviewIsTheAnswer(d, "a free text size");
}

#ifdef TARVIK_CONFORMANCE_DIR
TEST(Preview, ShowsTheAnswerOfEveryDialogVector) {
    const std::filesystem::path runs = std::filesystem::path(TARVIK_CONFORMANCE_DIR) / "run";
    if (!std::filesystem::is_directory(runs)) GTEST_SKIP() << "no conformance vectors";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(runs)) {
        Dialog d(ReadBytes(entry.path() / "JWC_TEMP.TXT"));
        std::ifstream sets(entry.path() / "set.txt");
        for (std::string line; std::getline(sets, line);) {
            if (line.empty()) continue;
            ASSERT_TRUE(ApplySetting(d.form, line)) << line;
        }
        ExpectPreviewIsTheAnswer(d, entry.path().filename().string());
        ++seen;
    }
    EXPECT_GT(seen, 0);
}
#endif

TEST(Preview, SaysWhichFieldAndWhatItTakes) {
    struct Case {
        std::string setting;
        std::u16string message;
    };
    const Case cases[] = {
        {"Edit1=0", u"端点倍率には 0 より大きい数を入力してください"},
        {"Edit5=-1", u"計測点と寸法補助線の距離には 0 以上の数を入力してください"},
        {"Edit6=-0.5", u"寸法補助線のはみ出し距離には 0 以上の数を入力してください"},
        {"Edit7=1000.5", u"線矢印の長さには 0 より大きく 1000 以下の数を入力してください"},
        {"Edit8=179.99999999999999",
         u"線矢印の角度には 0 より大きく 180 未満の数を入力してください"},
        // A refused text that is no number is said to be one.
        {"Edit8=",
         u"「角度」の「」は数として読めません。\n"
         u"線矢印の角度には 0 より大きく 180 未満の数を入力してください"},
        {"Edit1=1e400",
         u"「端点倍率」の「1e400」は数として読めません。\n"
         u"端点倍率には 0 より大きい数を入力してください"},
        {"Edit7=1,5",
         u"「長さ」の「1,5」は数として読めません。\n"
         u"線矢印の長さには 0 より大きく 1000 以下の数を入力してください"},
    };
    for (const Case& c : cases) {
        Dialog d(HostBytes({{0, 0}, {100, 0}, {150, 20}}));
        ASSERT_TRUE(ApplySetting(d.form, c.setting));
        d.form.UpdatePreview();
        EXPECT_EQ(Plain(d.form.preview.Message()), c.message) << c.setting;
        EXPECT_TRUE(d.window.focused.empty()) << "the preview only looks";
        // The picked points still frame the view.
        EXPECT_EQ(d.form.preview.Picks().shapes.size(), 3u);
        EXPECT_FALSE(d.form.preview.Frame().Empty());
    }

    TempDir empty;  // no host file at all
    HeadlessWindow window(Utf8ToUtf16(empty.File("tarvik.exe")));
    TForm1 form(window, kDot);
    window.Attach(form);
    form.FormShow();
    form.UpdatePreview();
    EXPECT_EQ(form.preview.Message(), ReadFailedMessage(TJGdata::ReadOutcome::NoFile));
    EXPECT_TRUE(form.preview.Figure().shapes.empty());
    EXPECT_TRUE(window.message.empty());
    EXPECT_FALSE(std::filesystem::exists(empty.path() / "JWC_TEMP.TXT"));
}

TEST(Preview, GivenUpItSaysWhyAndOkStillAnswers) {
    Dialog d(HostBytes({{0, 0}, {100, 0}, {150, 20}}));
    d.form.UpdatePreview();
    d.form.preview.GiveUp(kPreviewOutOfMemoryMessage);
    ASSERT_TRUE(ApplySetting(d.form, "ComboBox1=3"));
    d.form.UpdatePreview();
    EXPECT_EQ(d.form.preview.Message(), kPreviewOutOfMemoryMessage);
    EXPECT_TRUE(d.form.preview.Figure().shapes.empty());
    EXPECT_TRUE(d.form.preview.Context().shapes.empty());
    EXPECT_FALSE(d.OkShapes().shapes.empty());
}

TEST(Preview, LooksWithoutChangingTheAnswer) {
    const std::string host = HostBytes({{12.5, -3}, {412.25, 180}, {300, 400}, 2, true});
    // One dialog at a time: the program folder is the process's own.
    auto answer = [&](bool look) {
        Dialog d(host);
        EXPECT_TRUE(ApplySetting(d.form, "Edit2=値 "));
        for (const char* s : {"ComboBox1=6", "Edit7=0", "ComboBox1=0", "Edit7=3"}) {
            if (!look) continue;
            EXPECT_TRUE(ApplySetting(d.form, s));
            d.form.UpdatePreview();
        }
        d.form.Button1Click();
        EXPECT_TRUE(d.window.closed);
        return ReadBytes(d.dir.File("JWC_TEMP.TXT"));
    };
    const std::string quiet = answer(false);
    EXPECT_NE(quiet, host);
    EXPECT_EQ(quiet, answer(true));
}

TEST(Preview, NamesEveryFieldThatIsNoNumberAndDrawsWithZero) {
    struct Case {
        std::string setting;
        std::u16string label;
    };
    // Each numeric field that OK does not refuse at 0 (and two that it
    // accepts as typed but cannot read).
    const Case cases[] = {
        {"Edit4=abc", u"寸法値と水平線との距離"},   {"Edit5=", u"計測点と寸法補助線の距離"},
        {"Edit6=1,5", u"寸法補助線のはみ出し距離"}, {"Edit6=1e400", u"寸法補助線のはみ出し距離"},
        {"Edit4=２", u"寸法値と水平線との距離"},
    };
    for (const Case& c : cases) {
        Dialog d(HostBytes({{0, 0}, {100, 0}, {150, 20}}));
        ASSERT_TRUE(ApplySetting(d.form, c.setting));
        d.form.UpdatePreview();
        const std::u16string text = Utf8ToUtf16(c.setting.substr(c.setting.find('=') + 1));
        ASSERT_EQ(d.form.preview.Notes().size(), 1u) << c.setting;
        EXPECT_EQ(
            Plain(d.form.preview.Notes()[0]),
            u"「" + c.label + u"」の「" + text + u"」は数として読めないため 0 として作図します")
            << c.setting;
        ExpectPreviewIsTheAnswer(d, c.setting);  // and OK still writes it with 0
    }
    // Numbers as typed give no note; every field at once gives one each.
    Dialog fine(HostBytes({{0, 0}, {100, 0}, {150, 20}}));
    for (const char* s : {"Edit4=-0.5", "Edit5=0", "Edit6=1e3", "Edit1= 2"}) {
        ASSERT_TRUE(ApplySetting(fine.form, s));
    }
    fine.form.UpdatePreview();
    EXPECT_TRUE(fine.form.preview.Notes().empty());
    Dialog all(HostBytes({{0, 0}, {100, 0}, {150, 20}}));
    for (const char* s : {"Edit4=a", "Edit5=b", "Edit6=c"}) ASSERT_TRUE(ApplySetting(all.form, s));
    all.form.UpdatePreview();
    EXPECT_EQ(all.form.preview.Notes().size(), 3u);
}

TEST(Preview, MessagesBreakBetweenPhrasesOnly) {
    // The pane's line at 96 and 144 DPI, with a Japanese character an em
    // wide and a Latin one about half.
    for (const double scale : {1.0, 1.5}) {
        const double em = 13 * scale, width = 296 * scale;
        const MeasureText measure = [em](std::u16string_view s) {
            double w = 0;
            for (const char16_t c : s) w += c < 0x2000 ? em * 0.55 : em;
            return w;
        };
        std::vector<std::u16string> messages;
        for (const char* s : {"Edit1=0", "Edit5=-1", "Edit6=-1", "Edit7=0", "Edit8=0", "Edit8=x",
                              "Edit7=1000000000000000"}) {
            Dialog d(HostBytes({{0, 0}, {100, 0}, {150, 20}}));
            ASSERT_TRUE(ApplySetting(d.form, s));
            d.form.UpdatePreview();
            messages.emplace_back(d.form.preview.Message());
        }
        Dialog note(HostBytes({{0, 0}, {100, 0}, {150, 20}}));
        ASSERT_TRUE(ApplySetting(note.form, "Edit6=abcdefghijklmnop"));
        note.form.UpdatePreview();
        messages.push_back(note.form.preview.Notes().at(0));
        for (const std::u16string& m : messages) {
            const std::vector<std::u16string> lines = WrapPhrases(m, width, measure);
            std::u16string joined;
            for (const std::u16string& line : lines) {
                SCOPED_TRACE(Utf16ToUtf8(line));
                EXPECT_LE(measure(line), width);
                for (const std::u16string_view qualifier :
                     {u"より", u"以上", u"以下", u"未満", u"として"}) {
                    EXPECT_NE(line.rfind(qualifier, 0), 0u) << "a line starts with a qualifier";
                }
                joined += line;
            }
            // Nothing lost but the breaks.
            std::u16string plain = Plain(m);
            std::erase(plain, u'\n');
            std::erase(plain, u' ');
            std::erase(joined, u' ');
            EXPECT_EQ(joined, plain);
        }
    }
}

TEST(TextWrap, BreaksAtSpacesAndMarksOnly) {
    const MeasureText chars = [](std::u16string_view s) { return static_cast<double>(s.size()); };
    using Lines = std::vector<std::u16string>;
    EXPECT_EQ(WrapPhrases(u"ab cd ef", 5, chars), (Lines{u"ab cd", u"ef"}));
    EXPECT_EQ(WrapPhrases(u"ab\u200Bcd\u200Bef", 4, chars), (Lines{u"abcd", u"ef"}));
    EXPECT_EQ(WrapPhrases(u"a\u00A0bcd ef", 4, chars), (Lines{u"a bc", u"d ef"}))
        << "a phrase wider than the line is broken only when it must be";
    EXPECT_EQ(WrapPhrases(u"a\u00A0b cd", 9, chars), (Lines{u"a b cd"}));
    EXPECT_EQ(WrapPhrases(u"ab\n\ncd", 9, chars), (Lines{u"ab", u"", u"cd"}));
    EXPECT_EQ(WrapPhrases(u"", 9, chars), Lines{});
}

namespace {

// A dense drawing: a mesh of short lines over a square, with a few long
// lines across it; far more than the pane paints.
std::string MeshHost() {
    std::string host = "lg0\nly0\nlc2\nlt1\ncn1\nhp1 0 0\nhp2 100 0\nhp3 150 20\n";
    for (int i = 0; i < 120; ++i) {
        for (int j = 0; j < 120; ++j) {
            const double x = -60 + i * 2.5, y = -120 + j * 2.5;
            host += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 1) +
                    " " + std::to_string(y + 0.5) + "\n";
        }
    }
    return host + "-60 -120 240 180\n-60 180 240 -120\n";
}

}  // namespace

TEST(Preview, ThinnedContextSpreadsOverTheView) {
    Dialog d(MeshHost());
    d.form.UpdatePreview();
    const Preview& p = d.form.preview;
    ShapeBox view;
    view.Add(-60, -120), view.Add(240, 180);
    std::vector<uint32_t> all, kept;
    ASSERT_EQ(p.ContextInView(view, 1u << 30, all), 0u);
    const size_t left = p.ContextInView(view, 500, kept);
    EXPECT_EQ(kept.size(), 500u);
    EXPECT_EQ(left, all.size() - 500);
    // Cells of the thinning's grid that hold a shape, and those a kept
    // shape is in.
    const int grid = ThinningGrid(500);
    auto cells = [&](const std::vector<uint32_t>& shapes) {
        std::set<int> in;
        for (const uint32_t k : shapes) {
            const ShapeBox b = Bounds(p.Context().shapes[k], p.Context());
            const double x = (b.minX + b.maxX) / 2, y = (b.minY + b.maxY) / 2;
            in.insert(std::min(static_cast<int>((y + 120) / 300 * grid), grid - 1) * grid +
                      std::min(static_cast<int>((x + 60) / 300 * grid), grid - 1));
        }
        return in;
    };
    EXPECT_GE(cells(kept).size() * 10, cells(all).size() * 9) << "most cells keep something";
    // The longest lines are kept first.
    const auto longest = static_cast<uint32_t>(p.Context().shapes.size() - 1);
    EXPECT_NE(std::find(kept.begin(), kept.end(), longest), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), longest - 1), kept.end());
    // Thinning never frames the view.
    EXPECT_LT(p.Frame().maxX, 200);
}

// A painter takes the selection a short unit at a time, whenever its clock
// says so: however the work is cut, the shapes it paints are the same.
TEST(Preview, ContextInStepsIsTheContextInView) {
    Dialog d(MeshHost());
    d.form.UpdatePreview();
    const Preview& p = d.form.preview;
    ShapeBox whole, part;
    whole.Add(-60, -120), whole.Add(240, 180);
    part.Add(-10, -20), part.Add(50, 5);
    for (const ShapeBox& view : {whole, part, p.Frame()}) {
        for (const size_t limit : {size_t{1}, size_t{500}, kMaxContextShapes, size_t{1} << 30}) {
            SCOPED_TRACE(testing::Message() << view.minX << " " << limit);
            std::vector<uint32_t> atOnce, inSteps;
            const size_t leftOut = p.ContextInView(view, limit, atOnce);
            p.BeginContext(view, limit);
            size_t steps = 1;
            while (!p.ContinueContext([] { return true; })) ++steps;
            EXPECT_EQ(p.ChooseContext(inSteps), leftOut);
            EXPECT_EQ(inSteps, atOnce);
            // The mesh's 14 402 shapes take several units to go through.
            EXPECT_GT(steps, 3u);
        }
    }
}

// The pane's look into the drawing: the wheel zooms about the pointer, a
// drag pans, and fitting comes back to the preview's own frame.
TEST(PreviewLook, ZoomKeepsThePointUnderThePointer) {
    const PixelRect rect{8, 8, 320, 299};
    struct Case {
        ShapeBox fitted;
        ShapePoint pixel;
        double notches;
        bool refused = false;  // no farther than the doubles reach
    };
    const auto box = [](double x0, double y0, double x1, double y1) {
        ShapeBox b;
        b.Add(x0, y0), b.Add(x1, y1);
        return b;
    };
    const Case cases[] = {
        {box(-10, -5, 130, 40), {168, 157}, 1},             // the middle, one notch nearer
        {box(-10, -5, 130, 40), {9, 300}, 3},               // a corner
        {box(-10, -5, 130, 40), {250, 20}, -2},             // farther
        {box(-10, -5, 130, 40), {100, 100}, 0.25},          // a fine wheel's part of a notch
        {box(1e7, 2e7, 1e7 + 3, 2e7 + 1), {40, 200}, 5},    // far from the origin
        {box(-8e307, -1e307, 8e307, 8e307), {300, 30}, 2},  // across the doubles
        {box(-8e307, -1e307, 8e307, 8e307), {300, 30}, -2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fitted.minX << " " << c.pixel.x << " " << c.notches);
        PreviewLook look;
        EXPECT_EQ(look.Frame(c.fitted), c.fitted);
        const View before = look.ViewOf(c.fitted, rect);
        const ShapePoint under = before.ToDrawing(c.pixel);
        look.Zoom(c.fitted, rect, c.pixel, c.notches);
        const View after = look.ViewOf(c.fitted, rect);
        EXPECT_NEAR(after.PixelsPerUnit() / before.PixelsPerUnit(),
                    c.refused ? 1 : std::pow(PreviewLook::kZoomPerNotch, c.notches), 1e-6);
        EXPECT_EQ(look.Held(), !c.refused);
        const ShapePoint back = after.ToPixel(under);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-6);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-6);
        // A drag moves the drawing with the pointer, by as many pixels.
        look.Pan(c.fitted, rect, 17, -9);
        const ShapePoint dragged = look.ViewOf(c.fitted, rect).ToPixel(under);
        EXPECT_NEAR(dragged.x, c.pixel.x + 17, 1e-6);
        EXPECT_NEAR(dragged.y, c.pixel.y - 9, 1e-6);
        look.Fit();
        EXPECT_FALSE(look.Held());
        EXPECT_EQ(look.Frame(c.fitted), c.fitted);
        EXPECT_EQ(look.ViewOf(c.fitted, rect).Shown(), before.Shown());
    }
}

TEST(PreviewLook, ZoomStaysWithinItsRange) {
    const PixelRect rect{0, 0, 300, 300};
    ShapeBox fitted;
    fitted.Add(0, 0), fitted.Add(100, 50);
    const double fit = View(fitted, 0, 0, 300, 300).PixelsPerUnit();
    PreviewLook look;
    for (int k = 0; k < 200; ++k) look.Zoom(fitted, rect, {150, 150}, 1);
    EXPECT_NEAR(look.ViewOf(fitted, rect).PixelsPerUnit() / fit, PreviewLook::kZoomRange, 1e-6);
    for (int k = 0; k < 400; ++k) look.Zoom(fitted, rect, {10, 290}, -1);
    EXPECT_NEAR(fit / look.ViewOf(fitted, rect).PixelsPerUnit(), PreviewLook::kZoomRange, 1e-6);

    // Near points too close for the doubles to tell apart, zooming stops
    // rather than letting the point under the pointer slide.
    ShapeBox far;
    far.Add(1e15, 1e15), far.Add(1e15 + 4, 1e15 + 2);
    PreviewLook near;
    const ShapePoint under = near.ViewOf(far, rect).ToDrawing({120, 80});
    for (int k = 0; k < 60; ++k) near.Zoom(far, rect, {120, 80}, 1);
    const ShapePoint back = near.ViewOf(far, rect).ToPixel(under);
    EXPECT_NEAR(back.x, 120, 1);
    EXPECT_NEAR(back.y, 80, 1);

    // Nothing to look at: the wheel and a drag change nothing.
    PreviewLook none;
    none.Zoom(ShapeBox{}, rect, {1, 1}, 1);
    none.Pan(ShapeBox{}, rect, 5, 5);
    EXPECT_FALSE(none.Held());
    EXPECT_TRUE(none.Frame(ShapeBox{}).Empty());
}

TEST(Markers, OneTableForTheListTheFlipAndTheDrawing) {
    HeadlessWindow window(u"/nowhere/tarvik.exe");
    TForm1 form(window, kDot);
    ASSERT_EQ(form.ComboBox1.Items.size(), kMarkerKinds.size());
    const std::u16string scales = u"hs 2 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
    for (int code = 1; code <= kMaxMarkerCode; ++code) {
        SCOPED_TRACE(code);
        const MarkerKind& kind = kMarkerKinds[static_cast<size_t>(code)];
        EXPECT_EQ(form.ComboBox1.Items[static_cast<size_t>(code)], kind.symbol);
        EXPECT_EQ(form.ComboBox2.Items[static_cast<size_t>(code)], kind.symbol);
        // The flip: markers of this code at both ends of a line, at scale 2
        // and a marker scale of 1.5, turn inward just when they do not fit.
        const double reach = kind.size * 1.5 * 2;
        for (const double length : {2 * reach * 0.999, 2 * reach * 1.001}) {
            TJGdata jg;
            jg.ReadTempText(scales + u"hp1 0 0\nhp2 " + FloatToText(length) + u" 0\nhp3 " +
                            FloatToText(length) + u" 5\n");
            ArcLeaderOptions o;
            o.marker1 = o.marker2 = code;
            o.markerScale = 1.5;
            const ArcLeaderFigure f = MakeArcLeader(jg, o, kDot);
            const bool flipped = std::fabs(f.marker1.angle - 270) < 1e-9;
            EXPECT_EQ(flipped, length < 2 * reach) << length;
        }
        // The drawing: as long along its angle as the table says, times the
        // marker scale and the layer group's scale.
        TJGdata mark;
        mark.ReadTempText(scales + u"lg0\npt 10 20 1.5 0 " + IntToText(code) + u"\n");
        ASSERT_EQ(mark.EntMarkN, 1);
        ShapeList shapes;
        AppendRecordShapes(mark, mark.LGrpScale, shapes);
        const ShapeBox b = Bounds(shapes);
        EXPECT_NEAR(b.maxX - b.minX, reach, 1e-9);
    }
}

TEST(Shapes, InkOnWhiteDarkensOnlyFaintColours) {
    const auto rgb = [](uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; };
    for (const uint32_t dark : {rgb(0, 0, 0), rgb(0, 0, 255), rgb(255, 0, 0), rgb(0, 128, 128)}) {
        EXPECT_EQ(InkOnWhite(dark), dark);
    }
    for (const Integer host : {1, 3, 4, 9, 105, 107, 115}) {
        const uint32_t c = LineColour(host), ink = InkOnWhite(c);
        SCOPED_TRACE(host);
        EXPECT_NE(ink, c);
        EXPECT_EQ(InkOnWhite(ink), ink) << "dark enough";
        // The same hue: each channel scaled alike, within rounding.
        const uint32_t top = std::max({c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF});
        const uint32_t topInk = std::max({ink & 0xFF, (ink >> 8) & 0xFF, (ink >> 16) & 0xFF});
        const double k = static_cast<double>(topInk) / top;
        for (int shift = 0; shift < 24; shift += 8) {
            EXPECT_NEAR((ink >> shift) & 0xFF, k * ((c >> shift) & 0xFF), 1.0);
        }
    }
}

TEST(View, FitsTheFrameKeepingItsShape) {
    ShapeBox frame;
    frame.Add(-10, 0), frame.Add(30, 10);  // four times as wide as high
    const View v(frame, 8, 8, 320, 320);
    EXPECT_DOUBLE_EQ(v.PixelsPerUnit(), 8);
    const ShapePoint lowLeft = v.ToPixel({-10, 0}), highRight = v.ToPixel({30, 10});
    EXPECT_DOUBLE_EQ(lowLeft.x, 8);
    EXPECT_DOUBLE_EQ(highRight.x, 328);
    EXPECT_DOUBLE_EQ(lowLeft.y, 168 + 40);  // centred, y down
    EXPECT_DOUBLE_EQ(highRight.y, 168 - 40);
    EXPECT_DOUBLE_EQ(v.Shown().minY, 5 - 20);
    EXPECT_DOUBLE_EQ(v.Shown().maxY, 5 + 20);

    ShapeBox point;
    point.Add(3, 4);
    const View p(point, 0, 0, 100, 100);
    EXPECT_NEAR(p.ToPixel({3, 4}).x, 50, 1e-3);  // one spot, in the middle
    EXPECT_NEAR(p.ToPixel({3, 4}).y, 50, 1e-3);
}

// Points far apart, whose figure OK still writes: the view takes it all in,
// and every point of it is a finite pixel.
TEST(Preview, DrawsFiguresThatReachAcrossTheDoubles) {
    for (const HostPicks& picks : {HostPicks{{-8e307, 0}, {8e307, 0}, {0, 8e307}},
                                   HostPicks{{-8e307, 0}, {8e307, 0}, {0, -1e307}},
                                   HostPicks{{0, -8e307}, {0, 8e307}, {-1e307, 0}}}) {
        Dialog d(HostBytes(picks));
        d.form.UpdatePreview();
        ASSERT_TRUE(d.form.preview.Message().empty());
        const ShapeBox frame = d.form.preview.Frame();
        ASSERT_FALSE(frame.Empty());
        const View view(frame, 8, 8, 320, 299);
        EXPECT_GT(view.PixelsPerUnit(), 0);
        const ShapeBox drawn = Bounds(d.form.preview.Figure());
        for (const ShapePoint corner :
             {ShapePoint{drawn.minX, drawn.minY}, ShapePoint{drawn.maxX, drawn.maxY}}) {
            const ShapePoint p = view.ToPixel(corner);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            EXPECT_GE(p.x, 8 - 1e-6);
            EXPECT_LE(p.x, 328 + 1e-6);
            EXPECT_GE(p.y, 8 - 1e-6);
            EXPECT_LE(p.y, 307 + 1e-6);
        }
        EXPECT_FALSE(d.OkShapes().shapes.empty()) << "OK writes it";
    }
    // A point far off the view comes within a painter's reach.
    ShapeBox unit;
    unit.Add(0, 0), unit.Add(1, 1);
    const View small(unit, 0, 0, 100, 100);
    const ShapePoint far = small.ToPixelNear({1e300, -1e300});
    EXPECT_EQ(far.x, View::kFarPixels);
    EXPECT_EQ(far.y, View::kFarPixels);
}

TEST(Preview, TheViewStaysWhileTheFigureFits) {
    Dialog d(HostBytes({{0, 0}, {100, 0}, {150, 20}}));
    d.form.UpdatePreview();
    const ShapeBox first = d.form.preview.Frame();
    auto frameAfter = [&](const char* setting) {
        EXPECT_TRUE(ApplySetting(d.form, setting));
        d.form.UpdatePreview();
        return d.form.preview.Frame();
    };
    EXPECT_EQ(frameAfter("Edit6=2.5"), first) << "a small change keeps the view";
    const ShapeBox grown = frameAfter("Edit6=80");  // the overshoots reach far out
    EXPECT_GT(grown.maxX, first.maxX);
    EXPECT_EQ(frameAfter("Edit6=2"), first) << "back to the figure's own view";
    EXPECT_EQ(frameAfter("Edit7=0"), first) << "the points alone still fill the view";
}
