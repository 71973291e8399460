// The checker of answers and selections: every line any writer writes
// passes, and a line the host would ignore or misread is named with why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "LineCheck.h"
#include "Platform.h"
#include "TestSupport.h"
#include "Unicode.h"

namespace tarvik {
namespace {

// Turns the UTF-8 literal of a test into the UTF-16 the checker reads, so cases can be written as
// plain strings. An empty result means the line is accepted, and any other text is the reason for
// refusing it.
std::string Why(const std::string& line, Place place = kInAnswer) {
    return CheckLine(Utf8ToUtf16(line), place);
}

// Every problem of the decoded answer, as "LINE: what".
std::vector<std::string> Problems(std::u16string_view text, Place place = kInAnswer) {
    // Collected as strings, not as a count, so that a failed comparison prints each refused line.
    // The line's own text follows the reason after " | ", and an empty vector means the whole text
    // passes.
    std::vector<std::string> out;
    for (const LineProblem& p : CheckLines(text, place)) {
        out.push_back(std::to_string(p.line) + ": " + p.what + " | " + p.text);
    }
    return out;
}

// Checks the encoded bytes, not the lines held in memory, so the line ends and everything the
// encoder itself adds are checked too. The bytes are decoded as UTF-8 first.
std::vector<std::string> AnswerProblems(const TJGdata& jg) {
    return Problems(Utf8ToUtf16(jg.EncodeTempFile()));
}

// Calls the writers with values on and just past the edges of their ranges. Whatever a writer
// makes of a value out of range, what ends up in the answer must be a line the checker takes. A
// new writer, or a new form of line, needs a call here, or nothing holds the writer and the
// checker together.
TEST(LineCheck, TakesEveryLineTheWritersWrite) {
    TJGdata jg;
    // The writers start from an object that has read a selection, not from a fresh one. The
    // untouched object is checked separately below.
    test::Read(jg, "lw1\nlc3\nlt2\ncn\"$Arial\ncn0 2 2 0 1\n");
    jg.S_Init();
    jg.S_Comment(u"made by a test, with spaces");
    jg.S_Area();
    // 9 and 10 lie on both sides of the step from digit to letter, and 15 is the last value. The
    // checker takes one digit 0 to F, so 10 has to be written as a letter; as "lg10" it would be
    // refused.
    for (Integer v : {0, 9, 10, 15}) jg.S_LGrp(v), jg.S_Lay(v);
    for (Integer mode : {0, 1}) {
        for (Integer v : {0, 1, 9, 10, 12, 19, 200}) {
            jg.S_Col(v, mode), jg.S_Ltp(v, mode), jg.S_PCol(v, mode);
        }
    }
    // 30000 is the greatest width the checker takes after "lw"; 30001 and the negative values are
    // there to show that none of them reaches the answer as a number out of range.
    for (Integer w : {-1, 0, 30000, 30001, -5}) jg.S_Wid(w);
    for (Integer k : {0, 1, 10, 11, -1})
        jg.S_Mjs(k, 2.5, 3, 0.5, 4, 0), jg.S_Mjs(k, 1, 1, 0, 12, 1);
    for (Integer m : {-1, 0, 8, 9}) jg.S_Mbs(m);
    for (std::u16string_view f : {u"", u"<>", u"ＭＳ 明朝", u"a \"quoted\" = font"}) jg.S_Font(f);
    // 16777215 is 255 + 256 * 255 + 65536 * 255, the greatest solid colour the checker takes, and
    // 16777216 is one past it. An ordinary colour is chosen after each, so the change back from a
    // solid colour is written as well.
    for (Integer c : {-5, 0, 257, 16777215, 16777216}) jg.S_SCol(c), jg.S_Col(5, 0);
    jg.S_SColRGB(1, 1, 0), jg.S_SColRGB(256, 255, -1), jg.S_Col(10, 0);
    for (Integer a : {0, 1, 8, 24, 31, 255}) jg.S_Attr(a);
    jg.S_Attr(true, true, true, true, true), jg.S_Attr(1, 0, 1, 0, 1);
    // Neither number suits plain fixed notation: FloatToText gives 1E20 and -1.5E-7, so a checker
    // that refused exponents would fail on such coordinates.
    jg.S_Line(0, 0, 1e20, -1.5e-7);
    // The first two segments meet at (1, 0) and the third has no length, as it starts and ends at
    // (1, 1). After the reset a new run begins, so nothing of the first may spoil the second.
    jg.S_PLineSet(0, 0, 1, 0), jg.S_PLineSet(1, 0, 1, 1), jg.S_PLineSet(1, 1, 1, 1);
    jg.S_PLine(), jg.S_PLineReset(), jg.S_PLineSet(0, 0, 2, 2), jg.S_PLine();
    jg.S_PLineStart(), jg.S_Line(0, 0, 3, 3), jg.S_PLineEnd();
    jg.S_Ten(-1, 2);
    // -8 and 12 lie one step outside the codes -7 to 11 that the checker takes. Each code is tried
    // with a third argument of zero and with one of 1.5, since a point line may have 2 operands or
    // 5.
    for (Integer cod : {-8, -7, 0, 11, 12})
        jg.S_Mark(1, 2, 0, 45, cod), jg.S_Mark(1, 2, 1.5, 0, cod);
    jg.S_Circle(0, 0, 5), jg.S_Arc(0, 0, 5, 0, 90, -1, 30);
    // The text has blanks at both ends and inside, quotes and an equals sign. It must still count
    // as the single fifth operand of its line, although blanks separate operands elsewhere.
    for (Integer no = -1; no <= 10; ++no) jg.S_Text(no, 0, 0, 10, 0, u" a  text \"with\" = signs ");
    jg.S_Dim(0, 0, 5, 0, 1, 1, 10, 0, u""), jg.S_Dim(0, 0, 5, 0, 1, 1, 10, 0, u"１２,345.6 mm");
    jg.S_Solid2(0, 0, 1, 1), jg.S_Solid3(0, 0, 1, 0, 1, 1);
    // In the second call the first two corners coincide, so the four corners span no more than a
    // triangle.
    jg.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1), jg.S_Solid4(0, 0, 0, 0, 1, 1, 0, 1);
    // These are the four codes the checker takes for "sc"; the next loop has the two it takes for
    // "se".
    for (Integer cod : {-1, 0, 5, 100}) jg.S_SolidC(0, 0, 5, 1, 0, 0, 90, cod);
    for (Integer cod : {0, 100}) jg.S_SolidD(0, 0, 5, 0.5, 30, 0, 90, cod);
    jg.S_SolidO(0, 0, 5, 1, 0, 0, 90, 2), jg.S_SolidG(0, 0, 5, 1, 0, 0, 90, 2);
    // Without this, writers that wrote nothing would pass, because no lines give no problems.
    ASSERT_GT(jg.t_MemN, 140);
    EXPECT_EQ(AnswerProblems(jg), std::vector<std::string>{});

    // The empty answer, and every kind written back with its own attributes
    // and with imposed ones, collected records among them.
    TJGdata empty;
    // An object that was never written to must still encode to something the checker takes. A
    // stray blank line would show here, as an empty line is itself a problem.
    EXPECT_EQ(AnswerProblems(empty), std::vector<std::string>{});
    // One fixture is written back in four ways: by each of the two re-emission methods, with -1 to
    // keep the entities' own attributes and with 3 to impose one.
    const std::string every = test::ReadBytes(TARVIK_FIXTURES_DIR "/every-kind.txt");
    for (const bool polylines : {false, true}) {
        for (const Integer a : {-1, 3}) {
            TJGdata back;
            back.ReadTempText(Utf8ToUtf16(every));
            // These two records come from calls, not from the text read, and are added before
            // S_Init so that they are there when the entities are written back.
            back.A_Circle(1, 1, 2), back.A_Text(7, 0, 0, 1, 1, u"collected");
            back.S_Init();
            polylines ? back.S_EntAllp(a, a, a, a, a, -1, -1, -1)
                      : back.S_EntAll(a, a, a, a, a, -1, -1, -1);
            ASSERT_GT(back.t_MemN, 20);
            EXPECT_EQ(AnswerProblems(back), std::vector<std::string>{}) << polylines << " " << a;
        }
    }
}

#ifdef TARVIK_CONFORMANCE_DIR
// The answers the vectors expect: the command's and the re-emission's.
TEST(LineCheck, TakesEveryAnswerOfTheVectors) {
    namespace fs = std::filesystem;
    // The two folders differ in layout: "reemit" holds its answers side by side as .out files,
    // while "run" has an entry for each case, with the answer in its expected.txt. A case without
    // that file is skipped.
    const fs::path root(TARVIK_CONFORMANCE_DIR);
    std::vector<fs::path> answers;
    for (const auto& e : fs::directory_iterator(root / "reemit")) {
        if (e.path().extension() == ".out") answers.push_back(e.path());
    }
    for (const auto& e : fs::directory_iterator(root / "run")) {
        if (fs::exists(e.path() / "expected.txt")) answers.push_back(e.path() / "expected.txt");
    }
    // Guards against an empty or nearly empty folder, with which the loop below would check next
    // to nothing and pass.
    ASSERT_GT(answers.size(), 40u);
    for (const fs::path& answer : answers) {
        const TextFile file = ReadTextFile(Utf8ToUtf16(answer.string()), size_t{1} << 30);
        // A file that could not be read must stop the test here, since its text could not tell a
        // good answer from a failed read.
        ASSERT_TRUE(file.ok) << answer;
        EXPECT_EQ(Problems(file.text), std::vector<std::string>{}) << answer;
    }
}
#endif

// The place stands last and has a default, so a case for an answer needs just the line and the
// reason.
struct BadLine {
    const char* line;
    const char* why;  // a piece of the reason
    Place place = kInAnswer;
};

// Each case breaks one rule, and the comments beside some of them say how the line would be read
// if it got through. The same line can be judged by its place: "BL" is refused in an answer but
// taken in a selection, and with "hq" it is the selection that refuses.
TEST(LineCheck, NamesWhatTheHostWouldIgnoreOrMisread) {
    const BadLine cases[] = {
        // Unknown keywords, and lines of the host's own file.
        {"qq 1 2", "unknown keyword \"qq\""},
        {"PT 1 2", "unknown keyword \"PT\""},
        {"ptx 1 2", "unknown keyword \"ptx\""},
        {"pl2", "unknown keyword \"pl2\""},
        {"hp1 0 0", "\"hp\" is not read in an answer"},
        {"hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "\"hs\" is not read in an answer"},
        {"lgn walls", "\"lgn\" is not read in an answer"},
        {"BL 5 5 block", "\"BL\" is not read in an answer"},
        {"hhp2", "\"hhp\" is not read in an answer"},
        {"hq", "\"hq\" does not belong in a selection", kInSelection},
        {"h#note", "\"h#\" does not belong in a selection", kInSelection},
        {"hn 0 0 1 1", "\"hn\" does not belong in a selection", kInSelection},
        {"", "an empty line"},
        {" \t ", "an empty line"},
        // Operand counts; a point with one operand too many reads as a line.
        {"pt 1 2 3", "\"pt\" takes 2 or 5 operands, not 3"},
        {"pt 1", "\"pt\" takes 2 or 5 operands, not 1"},
        {"ci 0 0 5 ", "\"ci\" takes 3 or 7 operands, not 4"},
        {"sl 0 0 1 1 2", "\"sl\" takes 4, 6 or 8 operands, not 5"},
        {"sc 0 0 5 1 0 0 90", "\"sc\" takes 8 operands, not 7"},
        {"ch 0 0 1 0", "\"ch\" takes 5 operands, not 4"},
        {"cs 0 0 1 0 two words", "\"cs\" takes 5 operands, not 6"},
        {"msg 1", "\"msg\" takes 0 operands, not 1"},
        {"lc5 3", "\"lc5\" takes 0 operands, not 1"},
        {"cn3 2 2 0 1", "\"cn3\" takes 0 operands, not 4"},
        {"cn0 2 2", "\"cn0\" takes 0 or 4 operands, not 2"},
        {"z1 1", "\"z1\" takes 0 operands, not 1"},
        {"0 0 1", "a line segment takes 4 numbers, not 3"},
        {"0 0 1 1 2", "a line segment takes 4 numbers, not 5"},
        // Numbers that are none.
        {"0 0 x 1", "number 3: \"x\" is not a number"},
        {"1,5 0 1 1", "number 1: \"1,5\" is not a number"},
        {"pt 1 2e400", "operand 2: \"2e400\" is not a number"},
        {"ci 0 0 nan", "operand 3: \"nan\" is not a number"},
        {"pt 1 2 1 0 5.0", "operand 5: \"5.0\" is not a whole number"},
        {"cn0 2 2 0 1.5", "operand 4: \"1.5\" is not a whole number"},
        {"lcx", "\"lc\" takes a whole number, not \"x\""},
        {"lt", "\"lt\" takes a whole number, not \"\""},
        {"pn2.5", "\"pn\" takes a whole number, not \"2.5\""},
        // Codes out of range.
        {"pt 1 2 1 0 12", "marker code 12 is out of -7 to 11"},
        {"pt 1 2 1 0 -8", "marker code -8 is out of -7 to 11"},
        {"sc 0 0 5 1 0 0 90 1", "solid code 1 is not 0, 5, 100 or -1"},
        {"se 0 0 5 1 0 0 90 5", "solid code 5 is not 0 or 100"},
        {"lc10 16777216", "solid colour 16777216 is out of 0 to 16777215"},
        {"lc10 -1", "solid colour -1 is out of 0 to 16777215"},
        {"lw30001", "\"lw\" takes 0 to 30000, not 30001"},
        {"lw-1", "\"lw\" takes 0 to 30000, not -1"},
        {"cn11", "\"cn\" takes 0 to 10, not 11"},
        {"cc9", "\"cc\" takes 0 to 8, not 9"},
        {"cc12", "\"cc\" takes 0 to 8, not 12"},  // read as style 1
        {"z6", "\"z\" takes 1 to 5, not 6"},
        {"z0", "\"z\" takes 1 to 5, not 0"},
        // Layer groups and layers beyond F.
        {"lg10", "\"lg\" takes one digit 0 to F, not \"10\""},  // read as group 1
        {"lyFFFFFFFF", "\"ly\" takes one digit 0 to F, not \"FFFFFFFF\""},
        {"lgG", "\"lg\" takes one digit 0 to F, not \"G\""},
        {"ly", "\"ly\" takes one digit 0 to F, not \"\""},
        {"lg10", "\"lg\" takes one digit 0 to F", kInSelection},
    };
    for (const BadLine& c : cases) {
        const std::string why = Why(c.line, c.place);
        // A search for a piece lets the full reason say more than the case quotes. A line that is
        // accepted by mistake fails too, since its reason is empty and contains none of the
        // pieces.
        EXPECT_NE(why.find(c.why), std::string::npos)
            << "\"" << c.line << "\" gives \"" << why << "\", not \"" << c.why << "\"";
    }
}

// The counterpart of the refusals above, so that a stricter checker does not start to refuse good
// selections. Among the number forms are a plus sign, a missing leading zero, an exponent, and
// tabs or several blanks as separators. A text without its opening quote passes when it is a
// single word, as in the "c2" line.
TEST(LineCheck, TakesTheLinesTheHostWritesInASelection) {
    const char* lines[] = {
        "lg0",
        "lyF",
        "lya",
        "lg3 2",
        "lc5",
        "lc10",
        "lc10 65280",
        "lt31",
        "lw0",
        "cn0 2.5 2.5 0 1",
        "cn10",
        "cn\"$ＭＳ ゴシック",
        "cc8",
        "z5",
        "pn7",
        "pl",
        "msg",
        "#",
        "hhp2",
        "hhp2ln",
        "0 0 100 0",
        "-1.5 +2 .5 1E-5",
        "\t0  0 1\t1",
        "ci 50 50 20",
        "ci 50 50 30 0 270 1 0",
        "ch 0 -10 10 0 \"text with \"quotes\" = signs",
        "c2 0 0 1 0 word",
        "cv 0 0 1 0 \"",
        "pt 10 10",
        "pt 20 20 1 0 -7",
        "BL 5 5 block",
        "sl 0 0 1 0",
        "sl 0 0 1 0 1 1",
        "sl 0 0 1 0 1 1 0 1",
        "sc 0 0 5 1 0 0 90 -1",
        "se 0 0 5 0.5 30 0 90 100",
        "so 0 0 5 1 0 0 90 2",
        "sg 0 0 5 1 0 0 90 2",
    };
    for (const char* line : lines) EXPECT_EQ(Why(line, kInSelection), "") << line;
}

TEST(LineCheck, NumbersEachLineAsTheReaderSplitsThem) {
    // CR LF, a lone CR and a lone LF each end a line; the end ends the last.
    EXPECT_EQ(Problems(u"lg0\r\nqq\rpt 1\nci 0 0 5\r\nlg10"),
              (std::vector<std::string>{"2: unknown keyword \"qq\" | qq",
                                        "3: \"pt\" takes 2 or 5 operands, not 1 | pt 1",
                                        "5: \"lg\" takes one digit 0 to F, not \"10\" | lg10"}));
    // A long line is cut to its first 72 characters with "..." after them, so 100 letters show as
    // 72. With an empty text the colon before it is left out too, as the next check shows.
    const LineProblem shown{7, "why", std::string(100, 'x')};
    EXPECT_EQ(ProblemText("a.txt", shown), "a.txt:7: why: " + std::string(72, 'x') + "...");
    EXPECT_EQ(ProblemText("a.txt", {3, "an empty line", ""}), "a.txt:3: an empty line");
}

}  // namespace
}  // namespace tarvik
