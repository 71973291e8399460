/*
 * Drives a TJGdata exchange object through its output commands and compares what it would hand
 * back, as UTF-8 lines or as the bytes of the saved file. Most cases go through ExpectLines, which
 * reads an optional host text, calls S_Init, runs the steps on that one object and compares the
 * complete list of lines, so an extra line fails a test as surely as a missing one. The attribute
 * commands share a cache inside the object and write nothing when a value is already current, so
 * the order of the calls within a case is part of what it tests. The entity commands have no such
 * memory and are tried with degenerate shapes that must leave no line. The buffer tests work on
 * t_Mem and its line count t_MemN directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <functional>

#include "JwwGaibu.h"
#include "OutputLine.h"
#include "TestSupport.h"

using namespace tarvik;
using tarvik::test::Lines;
using tarvik::test::Read;
using tarvik::test::ReadBytes;
using tarvik::test::TempDir;
using tarvik::test::WriteBytes;
using Strings = std::vector<std::string>;

namespace {

// A fresh object after S_Init, driven by `steps`, gives exactly `want`.
void ExpectLines(const std::function<void(TJGdata&)>& steps, const Strings& want,
                 const std::string& hostText = "") {
    // The host text is read first, because several commands fall back on its values: with "lc5"
    // read, a colour of 0 can come out as lc5. An empty text stands for a host that names nothing.
    TJGdata jg;
    Read(jg, hostText);
    jg.S_Init();
    steps(jg);
    EXPECT_EQ(Lines(jg), want);
}

}  // namespace

TEST(OutputBuffer, LinesAndCapacity) {
    TJGdata jg;
    for (int i = 0; i < 1000; ++i) jg.SendMem(u"x");
    EXPECT_EQ(jg.t_Mem.Length(), 1000u);
    jg.SendMem(u"y");
    EXPECT_EQ(jg.t_Mem.Length(), 2000u);
    EXPECT_EQ(jg.t_MemN, 1001);
    jg.StopJwwGaibu();
    EXPECT_EQ(jg.t_MemN, 0);
    EXPECT_EQ(jg.t_Mem.Length(), 0u);
}

TEST(OutputBuffer, ACountSetBackRewritesFromThere) {
    // Lines of 100 bytes fill several chunks of the buffer; the count set
    // back into an earlier chunk drops every later line, those beyond ASCII
    // among them (in that chunk and in a later one).
    TJGdata jg;
    const std::string long100(98, 'a');
    const auto line = [&long100](int i) {
        return std::to_string(i) + (i == 13000 || i == 25000 ? "\u56F3" : long100);
    };
    std::string kept;
    for (int i = 0; i < 30000; ++i) {
        jg.SendMem(Utf8ToUtf16(line(i)));
        if (i < 12345) kept += line(i) + "\r\n";
    }
    // t_MemN is also the index of the next line to be written, so the two lines sent next land at
    // 12345 and 12346 and the count ends at 12347.
    jg.t_MemN = 12345;
    jg.SendMem(u"\u56F3");  // beyond ASCII: converted on the way out
    jg.SendMem(u"last");
    EXPECT_EQ(jg.t_MemN, 12347);
    EXPECT_EQ(jg.EncodeTempFile(), kept + "\x90\x7D\r\nlast\r\n");
    EXPECT_EQ(jg.t_Mem.Utf8(12344), "12344" + long100);
    jg.t_MemN = 2;  // fewer lines saved than held
    EXPECT_EQ(jg.EncodeTempFile(), "0" + long100 + "\r\n1" + long100 + "\r\n");
}

// A long answer's chunks stand in large pages, whose room after the last
// line is given back when a writer stops there (its end, or lines of another
// writer adopted after it): lines appended there later, and the adopted ones,
// are all kept.
TEST(OutputBuffer, RoomGivenBackTakesLinesAgain) {
    const std::string long100(96, 'b');
    std::string want;
    // Appends to `want` in the order of the calls, whichever object gets the line. The calls must
    // therefore run in the final order of the lines, or the comparison at the end fails.
    const auto send = [&](TJGdata& jg, int from, int to) {
        for (int i = from; i < to; ++i) {
            const std::string line = std::to_string(i) + long100;
            jg.SendMem(Utf8ToUtf16(line));
            want += line + "\r\n";
        }
    };
    TJGdata jg, later;
    send(jg, 0, 40000);  // 4 MB: the last chunks are large
    jg.t_Mem.ReleaseTail();
    send(jg, 40000, 40100);
    send(later, 40100, 70000);
    jg.t_Mem.Adopt(static_cast<size_t>(jg.t_MemN), std::move(later.t_Mem));
    // Adopt works on the buffer alone and the count lives beside it, so it is raised here: 40100
    // lines plus the 29900 adopted make 70000. Without this the next lines would be written over
    // the adopted ones.
    jg.t_MemN += later.t_MemN;
    jg.t_Mem.ReleaseTail();
    send(jg, 70000, 70010);
    EXPECT_EQ(jg.EncodeTempFile(), want);
}

// Two writers stand alike only when every value of their caches is alike:
// each field in turn set differently must make them differ.
TEST(WriterCache, EveryFieldTellsTwoWritersApart) {
    using Change = std::function<void(WriterCache&)>;
    // Each change must move its field off the default, or the first expectation below fails: the
    // flags go to false, the numbers to 3. A field added to the cache needs an entry of its own
    // here, since the loop sees just this list.
    const Change changes[] = {
        [](WriterCache& c) { c.w_FlgLGrp = false; }, [](WriterCache& c) { c.w_FlgLay = false; },
        [](WriterCache& c) { c.w_FlgCol = false; },  [](WriterCache& c) { c.w_FlgLtp = false; },
        [](WriterCache& c) { c.w_FlgWid = false; },  [](WriterCache& c) { c.w_FlgMjs = false; },
        [](WriterCache& c) { c.w_FlgMbs = false; },  [](WriterCache& c) { c.w_FlgFont = false; },
        [](WriterCache& c) { c.w_FlgPCol = false; }, [](WriterCache& c) { c.w_FlgSCol = false; },
        [](WriterCache& c) { c.w_LGrp = 3; },        [](WriterCache& c) { c.w_Lay = 3; },
        [](WriterCache& c) { c.w_Col = 3; },         [](WriterCache& c) { c.w_Ltp = 3; },
        [](WriterCache& c) { c.w_Wid = 3; },         [](WriterCache& c) { c.w_Mjs = 3; },
        [](WriterCache& c) { c.w_MjsW = 3; },        [](WriterCache& c) { c.w_MjsH = 3; },
        [](WriterCache& c) { c.w_MjsD = 3; },        [](WriterCache& c) { c.w_MjsC = 3; },
        [](WriterCache& c) { c.w_Mbs = 3; },         [](WriterCache& c) { c.w_Font = u"<x>"; },
        [](WriterCache& c) { c.w_PtCol = 3; },       [](WriterCache& c) { c.w_SlCol = 3; },
    };
    for (size_t k = 0; k < std::size(changes); ++k) {
        WriterCache changed;
        changes[k](changed);
        EXPECT_FALSE(changed == WriterCache{}) << "field " << k;
        // The same change made to a second cache must compare equal, so a comparison that always
        // says "different" cannot pass. The number in a failure message is the index in `changes`,
        // from 0.
        WriterCache same;
        changes[k](same);
        EXPECT_TRUE(changed == same) << "field " << k;
    }
}

TEST(OutputBuffer, CommentAreaAndInit) {
    ExpectLines([](TJGdata& jg) { jg.S_Comment(u""); }, {"h#"});
    ExpectLines([](TJGdata& jg) { jg.S_Comment(u"note"); }, {"h#note"});
    ExpectLines([](TJGdata& jg) { jg.S_Area(); }, {"hn 0 0 0 0"});
    ExpectLines([](TJGdata& jg) { jg.S_Area(); }, {"hn 1.5 -2 3 4E20"}, "hn 1.5 -2 3 4e20");
    // S_Init forgets the cache but keeps the lines already sent: lg1 appears a second time after
    // it, and the first one is still there. Calling it twice in a row adds nothing.
    ExpectLines(
        [](TJGdata& jg) {
            jg.S_LGrp(1);
            jg.S_Init();
            jg.S_Init();
            jg.S_LGrp(1);
        },
        {"lg1", "lg1"});
}

// A caller's text can never split its command into several lines.
TEST(OutputBuffer, LineBreaksInTextsBecomeSpaces) {
    // Each break character becomes one space, so "\r\n" gives two and "\n" gives one.
    ExpectLines(
        [](TJGdata& jg) {
            jg.SendMem(u"a\r\nb");
            jg.S_Comment(u"x\ny");
            jg.S_Font(u"F\rG");
            jg.S_Text(0, 0, 0, 1, 0, u"one\nci 0 0 5");
            // The length of 3 is given because a plain literal would end at the NUL, and the text
            // would be just "d".
            jg.S_Dim(0, 0, 1, 0, 0, 0, 1, 0, std::u16string(u"d\0e", 3));
            // SUB ends the file for many readers; other controls stay.
            jg.S_Text(0, 0, 0, 1, 0, u"s\x1At\x1Bu\tv\x19w");
        },
        {"a  b", "h#x y", "cn\"$F G", "ch 0 0 1 0 \"one ci 0 0 5", "msg", "0 0 1 0",
         "cs 0 0 1 0 \"d e", "ch 0 0 1 0 \"s t\x1Bu\tv\x19w"});
}

TEST(SaveTempFile, ExactBytesInBothEncodings) {
    TempDir dir;
    const std::string fn = dir.File("JWC_TEMP.TXT");
    TJGdata jg;
    // With no line in the buffer the file still gets one, hq. It disappears once something has
    // been sent.
    EXPECT_TRUE(jg.SaveTempFile(Utf8ToUtf16(fn)));
    EXPECT_EQ(ReadBytes(fn), "hq\r\n");
    jg.MojiCode = true;
    EXPECT_TRUE(jg.SaveTempFile(Utf8ToUtf16(fn)));
    EXPECT_EQ(ReadBytes(fn), "\xEF\xBB\xBFhq\r\n");

    jg.SendMem(u"ch 0 0 10 0 \"寸法\"");
    jg.SendMem(u"#");
    EXPECT_TRUE(jg.SaveTempFile(Utf8ToUtf16(fn)));
    EXPECT_EQ(ReadBytes(fn),
              "\xEF\xBB\xBF"
              "ch 0 0 10 0 \"\xE5\xAF\xB8\xE6\xB3\x95\"\r\n#\r\n");
    // MojiCode is looked at when saving, not when sending: the same two lines come out first as
    // UTF-8 with a byte order mark, then as Shift_JIS without one, where 寸 is 90 A1 instead of E5
    // AF B8.
    jg.MojiCode = false;
    EXPECT_TRUE(jg.SaveTempFile(Utf8ToUtf16(fn)));
    EXPECT_EQ(ReadBytes(fn), "ch 0 0 10 0 \"\x90\xA1\x96\x40\"\r\n#\r\n");
    EXPECT_TRUE(jg.SaveTempFile(Utf8ToUtf16(fn)));  // the buffer stays for a second call
    EXPECT_EQ(jg.t_MemN, 2);
}

TEST(SaveTempFile, FailureLeavesNoFile) {
    TempDir dir;
    TJGdata jg;
    jg.SendMem(u"lg0");
    // A missing folder is a failure and is not created on the way.
    EXPECT_FALSE(jg.SaveTempFile(dir.File16("missing/JWC_TEMP.TXT")));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
    EXPECT_FALSE(jg.SaveTempFile(dir.path().u16string()));  // a folder
#ifndef _WIN32
    if (geteuid() != 0) {  // root writes anywhere
        std::filesystem::create_directory(dir.path() / "ro");
        // Mode 0555 takes away the right to create files in the folder. It stays empty, so TempDir
        // can still remove it: that needs write permission on the parent alone.
        chmod(dir.File("ro").c_str(), 0555);
        EXPECT_FALSE(jg.SaveTempFile(dir.File16("ro/JWC_TEMP.TXT")));
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "ro" / "JWC_TEMP.TXT"));
    }
#endif
}

TEST(AttributeCommands, LayerGroupAndLayer) {
    ExpectLines(
        [](TJGdata& jg) {
            jg.S_LGrp(0), jg.S_LGrp(0);
            jg.S_LGrp(3), jg.S_Lay(2), jg.S_LGrp(3), jg.S_Lay(2);
            // Layer 2 is written again although it was the last layer, because a new group makes
            // the cached layer void. In the line before, group 3 was repeated, not changed, so
            // neither command wrote anything.
            jg.S_LGrp(4), jg.S_Lay(2);
            // Numbers are written as one hexadecimal digit: 10 is A and 15 is F.
            jg.S_LGrp(10), jg.S_Lay(15);
            // Outside 0 to 15: nothing, and the cache keeps the last one written.
            jg.S_Lay(-1), jg.S_LGrp(16), jg.S_LGrp(99), jg.S_Lay(16), jg.S_LGrp(-5);
            jg.S_LGrp(10), jg.S_Lay(15), jg.S_Lay(14);
        },
        {"lg0", "lg3", "ly2", "lg4", "ly2", "lgA", "lyF", "lyE"});
}

TEST(AttributeCommands, ColoursLineTypesAndWidths) {
    // With 1 as second argument, 0 means the host's colour (lc5) and 12 becomes 103; with 0 the
    // number is written as it is, so 0 gives lc0.
    ExpectLines([](TJGdata& jg) { jg.S_Col(12, 1), jg.S_Col(0, 1), jg.S_Col(0, 0); },
                {"lc103", "lc5", "lc0"}, "lc5");
    // The shift is not one fixed amount: 10 becomes 11, but 19 becomes 31. 0 again takes the
    // host's value.
    ExpectLines([](TJGdata& jg) { jg.S_Ltp(10, 1), jg.S_Ltp(19, 1), jg.S_Ltp(0, 1); },
                {"lt11", "lt31", "lt3"}, "lt3");
    // -1 takes the host's width and 30001 leaves no line. When the host names no width, as in the
    // next case, even a valid 3 is not written.
    ExpectLines([](TJGdata& jg) { jg.S_Wid(-1), jg.S_Wid(30001), jg.S_Wid(0); }, {"lw5", "lw0"},
                "lw5");
    ExpectLines([](TJGdata& jg) { jg.S_Wid(-1), jg.S_Wid(3); }, {});  // no width in the file
    ExpectLines([](TJGdata& jg) { jg.S_PCol(3, 0), jg.S_PCol(3, 0), jg.S_PCol(10, 1); },
                {"pn3", "pn101"});
}

TEST(AttributeCommands, TextKindAndFreeSize) {
    // Kind 0 carries its own sizes, so a height changed from 2.5 to 3 is a new line. Kind 3
    // ignores the sizes, so its second call is a repeat. Kind 11 falls back to the host's text
    // setting.
    ExpectLines(
        [](TJGdata& jg) {
            jg.S_Mjs(0, 2.5, 2.5, 0, 1, 0);
            jg.S_Mjs(0, 2.5, 2.5, 0, 1, 0);
            jg.S_Mjs(0, 2.5, 3, 0, 1, 0);
            jg.S_Mjs(3, 1, 1, 1, 1, 0);
            jg.S_Mjs(3, 9, 9, 9, 9, 0);
            jg.S_Mjs(11, 0, 0, 0, 0, 0);
        },
        {"cn0 2.5 2.5 0 1", "cn0 2.5 3 0 1", "cn3", "cn0 3.5 4 0.5 2"}, "cn0 3.5 4 0.5 2");
    ExpectLines([](TJGdata& jg) { jg.S_Mjs(0, 1, 1, 0, 12, 1); }, {"cn0 1 1 0 103"});
    ExpectLines([](TJGdata& jg) { jg.S_Mbs(9), jg.S_Mbs(0), jg.S_Mbs(5); }, {"cc0", "cc5"});
}

TEST(AttributeCommands, Fonts) {
    // "<>" and the empty name together give one line, with the host's font. If the host names
    // none, the empty name gives a line with nothing after the $.
    ExpectLines([](TJGdata& jg) { jg.S_Font(u"<>"), jg.S_Font(u""), jg.S_Font(u"Arial"); },
                {"cn\"$Host", "cn\"$Arial"}, "cn$Host");
    ExpectLines([](TJGdata& jg) { jg.S_Font(u""); }, {"cn\"$"});
}

TEST(AttributeCommands, SolidColoursShareTheColourCache) {
    // lc5 between the two solid colours makes the second "lc10 0" necessary. -5 is written as 0.
    ExpectLines([](TJGdata& jg) { jg.S_SCol(-5), jg.S_Col(5, 0), jg.S_SCol(0); },
                {"lc10 0", "lc5", "lc10 0"});
    ExpectLines([](TJGdata& jg) { jg.S_Col(10, 0), jg.S_SCol(0), jg.S_SCol(7); },
                {"lc10", "lc10 7"});
    ExpectLines(
        [](TJGdata& jg) {
            // Red is the lowest byte: 1 + 1 * 256 = 257. The three calls after it leave a single
            // line between them; 16777216 is 2^24, one more than three bytes can hold.
            jg.S_SColRGB(1, 1, 0);
            jg.S_SColRGB(256, 0, 0);
            jg.S_SColRGB(0, 0, 0);
            jg.S_SCol(16777216);
        },
        {"lc10 257", "lc10 0"});
}

TEST(AttributeCommands, AttributeBitsEveryTime) {
    // The bits 1, 2, 4, 8 and 16 stand for z1 to z5, and z5 displaces z4: 24 is 8 + 16 but gives
    // z5 alone. These lines are not cached, so 31 sent twice is written twice.
    ExpectLines([](TJGdata& jg) { jg.S_Attr(24), jg.S_Attr(8), jg.S_Attr(0); }, {"z5", "z4"});
    ExpectLines([](TJGdata& jg) { jg.S_Attr(31), jg.S_Attr(31); },
                {"z1", "z2", "z3", "z5", "z1", "z2", "z3", "z5"});
    ExpectLines([](TJGdata& jg) { jg.S_Attr(true, false, true, false, false); }, {"z1", "z3"});
    // Any value other than 0 sets its flag, as the 7 does.
    ExpectLines([](TJGdata& jg) { jg.S_Attr(0, 7, 0, 1, 0); }, {"z2", "z4"});
}

TEST(EntityCommands, LayoutsAndDegeneracies) {
    ExpectLines(
        [](TJGdata& jg) {
            jg.S_Line(0, 0, 0, 0);
            jg.S_Line(0, 0, 1, 0);
            // The length is about 7.1e-11, too short to be a line. A circle of radius 1e-10 is
            // dropped in the same way.
            jg.S_Line(0, 0, 5e-11, 5e-11);
            jg.S_Ten(1.5, -2);
            jg.S_Mark(1, 2, 0, 45, 12);
            jg.S_Mark(1, 2, 2, 45, -7);
            jg.S_Circle(0, 0, 1e-10);
            jg.S_Circle(0, 0, -1);
            jg.S_Circle(1, 2, 3);
            jg.S_Arc(0, 0, 5, 0, 90, -1, 0);
            jg.S_Arc(0, 0, 5, 0, 90, 0, 0);
        },
        {"0 0 1 0", "pt 1.5 -2", "pt 1 2 1 45 -3", "pt 1 2 2 45 -7", "ci 1 2 3",
         "ci 0 0 5 0 90 -1 0"});
}

TEST(EntityCommands, Texts) {
    ExpectLines(
        [](TJGdata& jg) {
            // The kinds 10 and -1 both give a plain ch. A direction of 0, 0 or a text of nothing
            // but blanks, the full-width one included, leaves no line, while a direction as short
            // as 1e-9 is kept and blanks around a text stay.
            jg.S_Text(10, 0, 0, 1, 0, u"a");
            jg.S_Text(-1, 0, 0, 1, 0, u"b");
            jg.S_Text(9, 0, 0, 1, 0, u" c ");
            jg.S_Text(1, 5, 5, 0, 0, u"none");
            jg.S_Text(2, 0, 0, 1, 0, u" \u3000\t");
            jg.S_Text(3, 0, 0, 0, 1e-9, u"寸");
        },
        {"ch 0 0 1 0 \"a", "ch 0 0 1 0 \"b", "c2 0 0 1 0 \" c ", "cr 0 0 0 1E-9 \"寸"});
}

TEST(EntityCommands, Dimensions) {
    ExpectLines(
        [](TJGdata& jg) {
            // A blank text is replaced by the measured distance: 3 and 4 give 5. In the last call
            // 1 and 1 give 1.4142135624, rounded to ten decimals. Coinciding points or a zero
            // direction drop all three lines of the dimension.
            jg.S_Dim(0, 0, 3, 4, 1, 1, 10, 0, u" ");
            jg.S_Dim(0, 0, 3, 4, 1, 1, 0, 0, u"x");
            jg.S_Dim(1, 1, 1, 1, 1, 1, 10, 0, u"x");
            jg.S_Dim(0, 0, 1, 1, 0, 0, 0, 10, u"√2");
            jg.S_Dim(0, 0, 1, 1, 0, 0, 0, 10, u"");
        },
        {"msg", "0 0 3 4", "cs 1 1 10 0 \"5", "msg", "0 0 1 1", "cs 0 0 0 10 \"√2", "msg",
         "0 0 1 1", "cs 0 0 0 10 \"1.4142135624"});
}

TEST(EntityCommands, Solids) {
    // The corners are taken in order round the shape. Two neighbours that coincide leave a
    // triangle, but two opposite corners that coincide leave nothing. Three of these calls reduce
    // to the very line S_Solid3 gives.
    ExpectLines(
        [](TJGdata& jg) {
            jg.S_Solid2(0, 0, 0, 0);
            jg.S_Solid2(0, 0, 1, 1);
            jg.S_Solid3(0, 0, 1, 0, 0, 0);
            jg.S_Solid3(0, 0, 1, 0, 1, 1);
            jg.S_Solid4(0, 0, 1, 0, 0, 0, 2, 2);  // P3 = P1: nothing
            jg.S_Solid4(0, 0, 0, 0, 1, 0, 1, 1);  // P2 = P1: P1 P3 P4
            jg.S_Solid4(0, 0, 1, 0, 1, 1, 1, 0);  // P4 = P2: nothing
            jg.S_Solid4(0, 0, 1, 0, 1, 1, 1, 1);  // P4 = P3: P1 P2 P3
            jg.S_Solid4(0, 0, 1, 0, 1, 0, 1, 1);  // P3 = P2: P1 P2 P4
            jg.S_Solid4(0, 0, 1, 0, 2, 0, 0, 0);  // P4 = P1: P1 P2 P3
            jg.S_Solid4(0, 0, 0, 0, 0, 0, 1, 1);  // three coincide: nothing
            jg.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
        },
        {"sl 0 0 1 1", "sl 0 0 1 0 1 1", "sl 0 0 1 0 1 1", "sl 0 0 1 0 1 1", "sl 0 0 1 0 1 1",
         "sl 0 0 1 0 2 0", "sl 0 0 1 0 1 1 0 1"});
}

TEST(EntityCommands, CircularSolids) {
    ExpectLines(
        [](TJGdata& jg) {
            jg.S_SolidC(0, 0, 5, 1, 0, 0, 90, 1);
            jg.S_SolidC(0, 0, 5, 1, 0, 0, 90, -1);
            jg.S_SolidC(0, 0, 5, 0, 0, 0, 90, 0);
            jg.S_SolidD(0, 0, 5, 1, 0, 0, 90, 5);
            jg.S_SolidD(0, 0, 5, 1, 0, 0, 90, 100);
            jg.S_SolidO(0, 0, 5, 1, 0, 0, 90, 5);
            jg.S_SolidO(0, 0, 5, 1, 0, 0, 90, 0);
            jg.S_SolidO(0, 0, 5, 1, 0, 0, 90, 2);
            // 4.99999999995 is 5e-11 short of the radius 5 and counts as equal to it, so no ring
            // is left. S_SolidO likewise writes nothing for 5 or 0, but does for 2.
            jg.S_SolidG(0, 0, 5, 1, 0, 0, 90, 4.99999999995);
            jg.S_SolidG(0, 0, 5, 0.5, 10, 20, 30, 1);
        },
        {"sc 0 0 5 1 0 0 90 -1", "se 0 0 5 1 0 0 90 100", "so 0 0 5 1 0 0 90 2",
         "sg 0 0 5 0.5 10 20 30 1"});
}

TEST(EntityCommands, PolylineBuffer) {
    // Writing does not empty the buffer; S_PLineReset does. One stored segment comes out as a bare
    // line, and from two on they stand between pl and #. The count is of stored segments: the two
    // of zero length still give pl and #, with nothing between.
    ExpectLines(
        [](TJGdata& jg) {
            jg.S_PLine();
            jg.S_PLineSet(0, 0, 1, 0);
            jg.S_PLine();
            jg.S_PLineSet(1, 0, 1, 1);
            jg.S_PLine();
            jg.S_PLine();
            jg.S_PLineReset();
            jg.S_PLine();
            jg.S_PLineSet(0, 0, 0, 0);
            jg.S_PLineSet(1, 1, 1, 1);
            jg.S_PLine();
            jg.S_PLineStart();
            jg.S_PLineEnd();
        },
        {"0 0 1 0", "pl", "0 0 1 0", "1 0 1 1", "#", "pl", "0 0 1 0", "1 0 1 1", "#", "pl", "#",
         "pl", "#"});
}
