// The pane's words as laid out: the caption, the messages and the notes, in
// widths and character sizes of the pane at four screen scales.
#include <gtest/gtest.h>

#include <algorithm>

#include "CaptionLayout.h"
#include "Preview.h"
#include "TextWrap.h"
#include "Unicode.h"
#include "Unit1.h"

using namespace tarvik;

namespace {

constexpr int kDpis[] = {96, 120, 144, 192};

int At(int pixels, int dpi) { return (pixels * dpi + 48) / 96; }

// The pane's text at a DPI: the dialog's 13-pixel text, a Japanese
// character an em wide and a Latin one about half, as Tahoma's are.
MeasureText PaneFont(int dpi) {
    const double em = At(13, dpi);
    return [em](std::u16string_view s) {
        double w = 0;
        for (const char16_t c : s) w += c < 0x2000 ? em * 0.55 : em;
        return w;
    };
}

// The room of the pane's words: its 336-pixel square, the sheet's margin
// and the texts' padding.
double PaneWidth(int dpi) { return At(336, dpi) - 2 * At(8, dpi) - 2 * At(4, dpi); }

std::u16string Joined(const CaptionLayout& c) {
    std::u16string all;
    for (const CaptionRow& r : c.rows) all += r.text;
    return all;
}

// `part` is `whole`, or a start of it marked as cut.
bool CutFrom(std::u16string_view part, std::u16string_view whole) {
    return part == whole ||
           (part.ends_with(u'…') && whole.starts_with(part.substr(0, part.size() - 1)));
}

}  // namespace

TEST(PaneText, TheCaptionShowsTheWholeNumber) {
    struct Case {
        std::u16string prefix, number, suffix;
        size_t rows;
        bool shortened;  // at every DPI
    };
    const std::u16string kLong = u"外壁芯から柱芯までの寸法（既存）＝";
    const Case cases[] = {
        {u"寸法=", u"100.00mm", u" mm", 1, false},
        {u"", u"12,345.68", u"", 1, false},
        // Too long beside the kind: the kind above, or two rows.
        {kLong, u"12,345.68", u"", 2, false},
        {u"", u"12,345.68", u"（外壁芯から柱芯まで、既存の寸法）", 2, false},
        {u"柱芯から柱芯まで＝", u"1,234,567.891m", u"（既存）", 2, false},
        // Too long for two rows: prefix and suffix shortened, the number whole.
        {kLong + kLong, u"12,345.68", kLong, 2, true},
        {kLong + kLong + kLong, u"12,345.68", u"", 2, true},
        {u"", u"12,345.68", kLong + kLong + kLong, 2, true},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXY"
         u"Z",
         u"1,234,567,890.12345678", u"", 2, true},
    };
    const std::u16string kind = u"No10 W2.5 H2.5";
    for (const int dpi : kDpis) {
        const MeasureText measure = PaneFont(dpi);
        const double width = PaneWidth(dpi), gap = 2 * At(4, dpi);
        for (const Case& c : cases) {
            const PreviewCaption caption{c.prefix + c.number + c.suffix, kind, c.prefix.size(),
                                         c.number.size()};
            SCOPED_TRACE(Utf16ToUtf8(caption.text) + " at " + std::to_string(dpi));
            const CaptionLayout laid = LayCaption(caption, width, gap, measure);
            ASSERT_EQ(laid.rows.size(), c.rows);
            EXPECT_EQ(Joined(laid), laid.shown);
            EXPECT_EQ(std::count_if(laid.rows.begin(), laid.rows.end(),
                                    [](const CaptionRow& r) { return r.kind; }),
                      1);
            bool whole = false;
            for (const CaptionRow& r : laid.rows) {
                EXPECT_LE(measure(r.text) + (r.kind ? gap + measure(kind) : 0), width)
                    << Utf16ToUtf8(r.text);
                whole = whole || r.text.find(c.number) != r.text.npos;
                if (!r.text.empty()) {
                    EXPECT_FALSE(NoLineStart(r.text.front()));
                }
            }
            EXPECT_TRUE(whole) << "the number on one row, whole";
            if (c.shortened) {
                // What is left of prefix and suffix is theirs, marked as cut.
                const size_t at = laid.shown.find(c.number);
                const std::u16string before = laid.shown.substr(0, at);
                const std::u16string after = laid.shown.substr(at + c.number.size());
                EXPECT_NE(laid.shown.find(u'…'), laid.shown.npos);
                EXPECT_TRUE(CutFrom(before, c.prefix)) << Utf16ToUtf8(before);
                EXPECT_TRUE(CutFrom(after, c.suffix)) << Utf16ToUtf8(after);
            } else {
                EXPECT_EQ(laid.shown, caption.text);
            }
        }
    }
}

TEST(PaneText, EveryMessageBreaksBetweenPhrases) {
    // Every message and note, with a field's text short and long; at the
    // width of the pane's message and of its notes.
    for (const int dpi : kDpis) {
        const MeasureText measure = PaneFont(dpi);
        for (const std::u16string_view typed : {u"x", u"abcdefghijklmnop", u"１２３４５６７８"}) {
            for (const std::u16string& text : EveryPreviewText(typed)) {
                for (const double width : {PaneWidth(dpi) - 2 * At(4, dpi), PaneWidth(dpi)}) {
                    const auto lines = WrapPhrases(text, width, measure);
                    EXPECT_EQ(WrapFault(text, lines, width, measure), u"")
                        << Utf16ToUtf8(PlainText(text)) << " at " << dpi;
                }
            }
        }
    }
}

TEST(PaneText, LinesBreakWhereAJapaneseReaderBreaksThem) {
    const MeasureText chars = [](std::u16string_view s) { return static_cast<double>(s.size()); };
    using Lines = std::vector<std::u16string>;
    struct Case {
        std::u16string text;
        double width;
        Lines lines;
    };
    const Case cases[] = {
        // A mark between a bracket and what it holds is no break.
        {u"あいう\u200B「えお」\u200Bかき", 5, {u"あいう", u"「えお」", u"かき"}},
        {u"あいう\u200B」えお", 4, {u"あいう」", u"えお"}},
        {u"あいう「\u200Bえお", 4, {u"あいう", u"「えお"}},
        // Inside a phrase wider than the line: not before a small kana or
        // a closing mark, not after an opening bracket.
        {u"あいうっえお", 3, {u"あい", u"うっえ", u"お"}},
        {u"あい「うえお", 3, {u"あい", u"「うえ", u"お"}},
        {u"あいう。えお", 3, {u"あい", u"う。え", u"お"}},
        // Where the rules leave no break, a break all the same.
        {u"っっっっ", 2, {u"っっ", u"っっ"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapPhrases(c.text, c.width, chars), c.lines) << Utf16ToUtf8(c.text);
    }
}

TEST(PaneText, TheCheckOfBreaksFindsEachFault) {
    const MeasureText chars = [](std::u16string_view s) { return static_cast<double>(s.size()); };
    const std::u16string text = u"ファイルが\u200B見つかりません";
    struct Case {
        std::vector<std::u16string> lines;
        bool fault;
    };
    const Case cases[] = {
        {{u"ファイルが", u"見つかりません"}, false},
        {{u"ファイルが見つか", u"りません"}, true},  // inside a phrase that fits a line
        {{u"ファイルが"}, true},                     // the rest lost
        {{u"ファイルが", u"見つかりませ"}, true},
        {{u"ファイルが見つかりません"}, true},  // wider than the line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!WrapFault(text, c.lines, 8, chars).empty(), c.fault) << Utf16ToUtf8(c.lines[0]);
    }
    // A phrase wider than a line may break inside, by the rules.
    EXPECT_EQ(WrapFault(u"あいうえおかき", {u"あいう", u"えおか", u"き"}, 3, chars), u"");
    EXPECT_NE(WrapFault(u"あいうっえお", {u"あいう", u"っえお"}, 3, chars), u"");
}

TEST(PaneText, TheLeftOutCountTakesTheLocalesSeparator) {
    EXPECT_EQ(LeftOutNote(1001520, {u".", u","}), u"ほか 1,001,520 個の図形は省略");
    EXPECT_EQ(LeftOutNote(1001520, {u",", u"."}), u"ほか 1.001.520 個の図形は省略");
    EXPECT_EQ(LeftOutNote(999, {u".", u","}), u"ほか 999 個の図形は省略");
}
