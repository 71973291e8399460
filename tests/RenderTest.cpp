/*
 * Renders read-in objects with RenderSvg and searches the SVG text for the elements expected. The
 * main test goes the full way: host text is read, BuildArcLeader leaves its answer as lines in the
 * host, and these are read into a second object that is drawn over the first.
 */
#include <gtest/gtest.h>

#include "ArcLeader.h"
#include "Render.h"
#include "TestSupport.h"
#include "WorkedExample.h"

using namespace tarvik;
using tarvik::test::Read;

namespace {

// The search resumes one character after each hit, so overlapping matches count separately.
size_t Count(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(Render, TheWorkedAnswerOverItsHostFile) {
    TJGdata host;
    Read(host, tarvik::test::kWorkedHost);
    TJGdata answer;
    // Texts take their sizes from this table, which the answer's lines do not bring along.
    answer.Mojisyu = host.Mojisyu;
    host.S_Init();
    BuildArcLeader(host, ArcLeaderOptions{}, {u".", u","});
    std::u16string text;
    // The stored lines have no break of their own here; the reader needs one to tell them apart.
    for (Integer i = 0; i < host.t_MemN; ++i) text += host.t_Mem[i] + u"\n";
    answer.ReadTempText(text);

    const std::string svg =
        RenderSvg({{&host, &host.LGrpScale, true}, {&answer, &host.LGrpScale, false}});
    // Two quarter circles counter-clockwise (sweep flag 0 with y flipped).
    EXPECT_EQ(Count(svg, " A150 150 0 0 0 "), 1u);
    EXPECT_EQ(Count(svg, " A50 50 0 0 0 "), 1u);
    EXPECT_NE(svg.find(">100.000</text>"), std::string::npos);
    // Reading upward: the text is turned by -90 in SVG's y-down frame.
    EXPECT_TRUE(svg.find("rotate(-90)\">100.000") != std::string::npos ||
                svg.find("rotate(-89.9999999999999)\">100.000") != std::string::npos);
    // Dimension line, two overshoots and four arrow strokes.
    EXPECT_EQ(Count(svg, "<line class=\"s\""), 7u);
    // The three picked points as crosses with their numbers.
    EXPECT_EQ(Count(svg, "class=\"pick\""), 6u);
    EXPECT_NE(svg.find(">3</text>"), std::string::npos);
}

TEST(Render, AnEmptyAnswerIsAnEmptySheet) {
    TJGdata empty;
    Read(empty, "hq\n");
    // A null scale table is accepted.
    const std::string svg = RenderSvg({{&empty, nullptr, true}});
    EXPECT_NE(svg.find("<rect"), std::string::npos);
    EXPECT_EQ(svg.find("<line"), std::string::npos);
    EXPECT_EQ(svg.find("<path"), std::string::npos);
}

TEST(Render, TextsAreEscaped) {
    TJGdata jg;
    Read(jg, "ch 0 0 10 0 \"<a & \"b\">\n");
    const std::string svg = RenderSvg({{&jg, nullptr, false}});
    EXPECT_NE(svg.find("&lt;a &amp; &quot;b&quot;&gt;"), std::string::npos);
}
