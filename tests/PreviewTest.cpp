#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DialogInput.h"
#include "HeadlessWindow.h"
#include "HostFile.h"
#include "Platform.h"
#include "Preview.h"
#include "RecordShapes.h"
#include "TestSupport.h"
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
    // it, or nothing when OK refused.
    ShapeList OkShapes() {
        form.Button1Click();
        ShapeList shapes;
        if (!window.closed) return shapes;
        TJGdata h, answer;
        h.ReadTempBytes(host);
        answer.Mojisyu = h.Mojisyu;
        answer.ReadTempBytes(ReadBytes(dir.File("JWC_TEMP.TXT")));
        AppendRecordShapes(answer, h.LGrpScale, shapes);
        return shapes;
    }
};

// The preview for the dialog's values now, then OK: the two must agree.
void ExpectPreviewIsTheAnswer(Dialog& d, const std::string& what) {
    SCOPED_TRACE(what);
    d.form.UpdatePreview();
    const ShapeList preview = d.form.preview.Figure();
    const std::u16string message(d.form.preview.Message());
    const ShapeList answer = d.OkShapes();
    if (!d.window.closed) {
        EXPECT_TRUE(preview.shapes.empty());
        EXPECT_FALSE(message.empty());
        return;
    }
    EXPECT_TRUE(message.empty());
    EXPECT_FALSE(preview.shapes.empty());
    EXPECT_TRUE(preview == answer);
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
        {"between the points, below", between, {"Edit5=0", "Edit6=0"}},
        {"text kind entries", plain, {"ComboBox3=10", "ComboBox4=8"}},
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
        {"Edit8=", u"線矢印の角度には 0 より大きく 180 未満の数を入力してください"},
    };
    for (const Case& c : cases) {
        Dialog d(HostBytes({{0, 0}, {100, 0}, {150, 20}}));
        ASSERT_TRUE(ApplySetting(d.form, c.setting));
        d.form.UpdatePreview();
        EXPECT_EQ(d.form.preview.Message(), c.message) << c.setting;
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
    EXPECT_EQ(form.preview.Message(), kTooShortMessage);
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

TEST(Preview, ContextNearestFirstWithinTheView) {
    // A selection of lines, one per unit further from the picked points.
    std::string host = "lg0\nly0\nlc2\nlt1\ncn1\nhp1 0 0\nhp2 10 0\nhp3 15 2\n";
    for (int k = 40; k >= 1; --k) {
        host += std::to_string(100 + k) + " 0 " + std::to_string(100 + k) + " 1\n";
    }
    host += "-5000 0 -5001 0\n";  // far off
    Dialog d(host);
    d.form.UpdatePreview();
    const Preview& p = d.form.preview;
    ASSERT_EQ(p.Context().shapes.size(), 41u);
    const ShapeBox frameBefore = p.Frame();
    ASSERT_FALSE(p.Figure().shapes.empty());

    ShapeBox view;
    view.Add(-50, -50), view.Add(200, 50);
    std::vector<uint32_t> shown;
    EXPECT_EQ(p.ContextInView(view, 5, shown), 35u);
    ASSERT_EQ(shown.size(), 5u);
    for (size_t k = 0; k < shown.size(); ++k) {
        // The nearest five: the lines at x = 101 to 105, read in from 140 down.
        EXPECT_EQ(p.Context().shapes[shown[k]].segment.a.x, static_cast<double>(101 + k));
    }
    EXPECT_EQ(p.ContextInView(view, 1000, shown), 0u);
    EXPECT_EQ(shown.size(), 40u);
    EXPECT_LT(frameBefore.maxX, 100) << "the context never frames the view";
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
