/*
 * Checks how TJGdata collects entities through its A_ calls, writes stored ones back as command
 * lines, and treats numbers that are not finite. The re-emission tests read exchange text into the
 * object, call S_Init, run S_EntAll or S_EntAllp, then compare the buffered lines or the encoded
 * answer. The Esc probe and the split settings are set by free functions and live outside the
 * object, so a test that sets them puts them back after the run. Private attributes are seen
 * through AttrContextView.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>

#include "AttrContextView.h"
#include "JwwGaibu.h"
#include "Platform.h"
#include "ReemissionProbe.h"
#include "TestSupport.h"

using namespace tarvik;
using tarvik::test::Lines;
using tarvik::test::Read;
using Strings = std::vector<std::string>;

// Each case runs on its own object, so no setter sees what an earlier one left behind. The host
// lines are read first because some results depend on them: A_Col(0, 1) falls back to the host's
// 5, while A_Col(0, 0) stays 0.
TEST(Collection, AttributeSettersNormalise) {
    using V = AttrContextView;
    // The wanted values show the rules at their edges. In A_Attr, 8 is dropped when 16 is also set
    // (24 gives 16, 31 gives 23) but stands alone, and 32 is dropped (33 gives 1). In A_SColRGB a
    // channel of 300 counts as 0, leaving 1 + 65536 = 65537. A_SCol takes 0x1000000, one past 24
    // bits, as 0.
    struct Case {
        const char* call;
        void (*apply)(TJGdata&);
        Integer (V::*get)() const;
        Integer want;
    };
    // The host's current colour is 5 and its width 40000.
    const Case cases[] = {
        {"A_Col(10, 1)", [](TJGdata& g) { g.A_Col(10, 1); }, &V::Col, 101},
        {"A_Col(0, 1)", [](TJGdata& g) { g.A_Col(0, 1); }, &V::Col, 5},
        {"A_Col(0, 0)", [](TJGdata& g) { g.A_Col(0, 0); }, &V::Col, 0},
        {"A_Wid(-1)", [](TJGdata& g) { g.A_Wid(-1); }, &V::Wid, 0},
        {"A_Wid(30000)", [](TJGdata& g) { g.A_Wid(30000); }, &V::Wid, 30000},
        {"A_Wid(30001)", [](TJGdata& g) { g.A_Wid(30001); }, &V::Wid, 0},
        {"A_Ltp(19, 1)", [](TJGdata& g) { g.A_Ltp(19, 1); }, &V::Ltp, 31},
        {"A_Mbs(9)", [](TJGdata& g) { g.A_Mbs(9); }, &V::Mbs, 0},
        {"A_Attr(24)", [](TJGdata& g) { g.A_Attr(24); }, &V::Attr, 16},
        {"A_Attr(8)", [](TJGdata& g) { g.A_Attr(8); }, &V::Attr, 8},
        {"A_Attr(33)", [](TJGdata& g) { g.A_Attr(33); }, &V::Attr, 1},
        {"A_Attr(31)", [](TJGdata& g) { g.A_Attr(31); }, &V::Attr, 23},
        {"A_SColRGB(1, 300, 1)", [](TJGdata& g) { g.A_SColRGB(1, 300, 1); }, &V::SlCol, 65537},
        {"A_SCol(0x1000000)", [](TJGdata& g) { g.A_SCol(0x1000000); }, &V::SlCol, 0},
    };
    for (const Case& c : cases) {
        TJGdata jg;
        Read(jg, "lc5\nlw40000\n");
        c.apply(jg);
        // The view holds a reference to jg, so the getter sees the state after the setter ran.
        EXPECT_EQ((V{jg}.*c.get)(), c.want) << c.call;
    }
    TJGdata jg;
    jg.A_SColRGB(1, 300, 1);
    // The public aSCol must follow the private solid colour that the table checked for the same
    // call.
    EXPECT_EQ(jg.aSCol, 65537);
    jg.A_PCol(110, 0);
    // A_PCol leaves the mixed colour in aCol, red in the low byte: 192, 128, 64.
    EXPECT_EQ(jg.aCol, 192 + 256 * 128 + 65536 * 64);
    jg.A_Font(u"<>");
    // A name of nothing but the angle brackets counts as no font.
    EXPECT_EQ(V{jg}.Font(), u"");
}

// Numbers without a colour give 0, whether below the range (-1), past its end (117) or between
// (10). 116 is the last number checked that still has one.
TEST(Collection, DisplayColours) {
    EXPECT_EQ(TJGdata::GetColorDisp(10), 0);
    EXPECT_EQ(TJGdata::GetColorDisp(-1), 0);
    EXPECT_EQ(TJGdata::GetColorDisp(1), 192 * 256 + 192 * 65536);
    EXPECT_EQ(TJGdata::GetColorDisp(116), 128 + 128 * 256 + 128 * 65536);
    EXPECT_EQ(TJGdata::GetColorDisp(117), 0);
}

// Input meets one of two fates: it is dropped, leaving EntN at 0, or it is stored, if need be with
// a value put right. The second part of the test looks at the values put right.
TEST(Collection, CollectorsDropDegenerateInput) {
    struct Case {
        const char* call;
        void (*apply)(TJGdata&);
        Integer stored;  // the kind of the one record stored, 0 for none
    };
    // Each limit is tried close by. The ends 5e-11 apart both ways are about 7e-11 from each other
    // and are dropped, while 2e-10 is kept. A four-cornered solid whose corners 3 and 4 meet
    // becomes a triangle, but with corners 1 and 3 equal it is dropped.
    const Case cases[] = {
        {"A_Line, ends closer than the tolerance", [](TJGdata& g) { g.A_Line(0, 0, 5e-11, 5e-11); },
         0},
        {"A_Line", [](TJGdata& g) { g.A_Line(0, 0, 2e-10, 0); }, kEntLine},
        {"A_Circle, negative radius", [](TJGdata& g) { g.A_Circle(0, 0, -1); }, 0},
        {"A_Arc, negative radius", [](TJGdata& g) { g.A_Arc(0, 0, -1, 0, 90, 1, 0); }, 0},
        {"A_Arc, flatness 0", [](TJGdata& g) { g.A_Arc(0, 0, 1, 0, 90, 0, 0); }, kEntArc},
        {"A_Mark, unknown code", [](TJGdata& g) { g.A_Mark(0, 0, 0, 0, 12); }, kEntMark},
        {"A_Text, unknown kind", [](TJGdata& g) { g.A_Text(10, 0, 0, 1, 0, u" a "); }, kEntText},
        {"A_Text, blank", [](TJGdata& g) { g.A_Text(1, 0, 0, 1, 0, u"   "); }, 0},
        {"A_Text, no direction", [](TJGdata& g) { g.A_Text(1, 0, 0, 0, 0, u"a"); }, 0},
        {"A_SolidC, code 5", [](TJGdata& g) { g.A_SolidC(0, 0, 1, 1, 0, 0, 90, 5); }, kEntSldC},
        {"A_SolidD, code 5", [](TJGdata& g) { g.A_SolidD(0, 0, 1, 1, 0, 0, 90, 5); }, 0},
        {"A_SolidO, inner = outer", [](TJGdata& g) { g.A_SolidO(0, 0, 1, 1, 0, 0, 90, 1); }, 0},
        {"A_Solid4, corners 3 = 4", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 1, 1, 1); },
         kEntSld3},
        {"A_Solid4, corners 1 = 3", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 0, 0, 1, 1); }, 0},
    };
    for (const Case& c : cases) {
        TJGdata jg;
        c.apply(jg);
        // This must be an ASSERT: with a wrong count, EntNo[0] below might not be there to read.
        ASSERT_EQ(jg.EntN, c.stored ? 1 : 0) << c.call;
        if (c.stored) {
            EXPECT_EQ(jg.EntNo[0].yn, c.stored) << c.call;
        }
    }

    // What the stored records hold where the input was out of range.
    TJGdata jg;
    jg.A_Line(0, 0, 2e-10, 0);
    // The store grows to 1000 places on the first line, so its size says nothing of how many lines
    // it holds; EntLineN does.
    EXPECT_EQ(jg.EntLine.size(), 1000u);
    jg.A_Arc(0, 0, 1, 0, 90, 0, 0);
    // A flatness of 0 is stored as 1, a true circle, rather than costing the arc.
    EXPECT_EQ(jg.EntArc[0].he, 1.0);
    jg.A_Mark(0, 0, 0, 0, 12);
    // An unknown marker code becomes -3 and a size of 0 becomes 1; the next call shows that -7 is
    // a code kept as given.
    EXPECT_EQ(jg.EntMark[0].cod, -3);
    EXPECT_EQ(jg.EntMark[0].bai, 1);
    jg.A_Mark(0, 0, 2, 0, -7);
    EXPECT_EQ(jg.EntMark[1].cod, -7);
    jg.A_Text(10, 0, 0, 1, 0, u" a ");
    EXPECT_EQ(jg.EntText[0].no, 0);
    // The blanks around the letter stay: a text of blanks alone is dropped, but others are not
    // trimmed.
    EXPECT_EQ(jg.EntText[0].st, u" a ");
}

// The hcw and hcc lines give all ten text kinds width 5 and colour 4. Choosing kind 3 must make
// these win over the 9s passed to A_Mjs, which would show in the stored text if they were used.
TEST(Collection, TextsTakeTheHostTextKind) {
    TJGdata jg;
    Read(jg, "hcw 5 5 5 5 5 5 5 5 5 5\nhcc 4 4 4 4 4 4 4 4 4 4\n");
    jg.A_Mjs(3, 9, 9, 9, 9, 0);
    jg.A_Text(0, 0, 0, 1, 0, u"t");
    EXPECT_EQ(jg.EntText[0].mw, 5);
    EXPECT_EQ(jg.EntText[0].att.Col, 4);
    jg.A_Dim(0, 0, 100, 0, 50, 1, 10, 0, u"");
    const TJwwEntDim& d = jg.EntDim[0];
    // The text passed was empty, so the dimension writes its own measured length, from (0, 0) to
    // (100, 0).
    EXPECT_EQ(d.txt.st, u"100");
    EXPECT_EQ(d.txt.no, 2);
    EXPECT_EQ(d.lin.CrvNo, 0);
    jg.A_Dim(0, 0, 100, 0, 50, 1, 0, 0, u"");
    // The second call gives the text no direction (0, 0), so it is dropped and the count stays at
    // 1.
    EXPECT_EQ(jg.EntDimN, 1);
}

// An attribute record passed along replaces the current attributes, but not all of a dimension:
// its line takes colour 7 from the record while its text keeps the host's colour 4 for kind 3. A
// text collected on its own does take the 7.
TEST(Collection, FormsWithAnAttributeRecord) {
    TJGdata jg;
    Read(jg, "hcc 4 4 4 4 4 4 4 4 4 4\n");
    const TJwwEntAttr at{9, 1, 2, 7, 3, 5, 16};
    jg.A_Mjs(3, 0, 0, 0, 0, 0);
    jg.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u"d");
    EXPECT_EQ(jg.EntDim[0].att.IPNo, 9);
    EXPECT_EQ(jg.EntDim[0].lin.att.Col, 7);
    EXPECT_EQ(jg.EntDim[0].txt.att.Col, 4);
    jg.A_Text(at, 0, 0, 0, 1, 0, u"t");
    EXPECT_EQ(jg.EntText[0].att.Col, 7);
    jg.A_Ten(at, 1, 1);
    EXPECT_EQ(jg.EntPnt[0].att.Col, 7);
    jg.A_Line(at, 0, 0, 0, 0);  // rejected: nothing stored, nothing overwritten
    EXPECT_EQ(jg.EntLineN, 0);
    jg.A_SCol(255);
    jg.A_Solid2(at, 0, 0, 1, 1);
    // The fill colour comes from the A_SCol call before, the layer from the record.
    EXPECT_EQ(jg.EntSld2[0].Color, 255);
    EXPECT_EQ(jg.EntSld2[0].att.Lay, 2);
}

// S_EntAllp goes over the records twice: first those outside curves, in reading order, then curve
// by curve. That is why D comes out before C, and why the last line, moved into curve 1, is
// written next to C although F was read between them.
TEST(Reemission, WorkedOrderWithPolylines) {
    TJGdata jg;
    Read(jg,
         "0 0 1 0\n"                // A: single line
         "ci 0 0 5\n"               // B
         "pl\n0 0 2 2\n#\n"         // curve 1: C
         "ch 0 0 10 0 \"D\n"        // D
         "pl\n#\npl\n3 3 4 4\n#\n"  // curve 3 (curve 2 is empty): F
         "lc3\n1 1 0 1\n");         // another single line
    // The last single line joins curve 1, whose segments then stand apart.
    jg.EntLine[3].CrvNo = 1;
    jg.S_Init();
    // With -1 in every place, each record keeps its own attributes.
    jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    // An attribute line is written only when the value differs from the one written before: lc3
    // appears inside curve 1 and lc1 again before the next curve. The empty curve 2 leaves no pl
    // and # pair.
    const Strings want = {"lg0",
                          "ly0",
                          "lc1",
                          "lt1",
                          "0 0 1 0",
                          "ci 0 0 5",
                          "cn1",
                          "cc0",
                          "cn\"$<ＭＳ ゴシック>",
                          "ch 0 0 10 0 \"D",
                          "pl",
                          "0 0 2 2",
                          "lc3",
                          "1 1 0 1",
                          "#",
                          "lc1",
                          "pl",
                          "3 3 4 4",
                          "#"};
    EXPECT_EQ(Lines(jg), want);
}

// S_EntAll, unlike S_EntAllp, writes the segments of a polyline as single lines, without pl and #.
TEST(Reemission, SingleLinesAndOverrides) {
    TJGdata jg;
    Read(jg,
         "lg2\nly3\nlc4\nlt5\nlw6\npl\n0 0 1 0\n1 0 1 1\n#\n"
         "lc10 255\nsl 0 0 1 0 1 1\npt 5 5\n");
    jg.S_Init();
    // The 16 is no layer group to move to, so the records keep their group 2.
    jg.S_EntAll(16, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(Lines(jg), (Strings{"lg2", "ly3", "lc4", "lt5", "lw6", "0 0 1 0", "1 0 1 1",
                                  "lc10 255", "sl 0 0 1 0 1 1", "pn1", "pt 5 5"}));

    TJGdata over;
    Read(over, "lg2\nly3\nlc4\nlc10 255\nsl 0 0 1 0 1 1\nlc4\n0 0 1 0\n");
    over.S_Init();
    // Group 0, layer 7, colour 10, line type 2 and fill 65280 replace the records' own. The line
    // was read in colour 4 but now shares lc10 with the solid before it, so just lt2 stands
    // between them. The closing lg2 and ly3 lead back to the layers the overrides left.
    over.S_EntAll(0, 7, 10, 2, -1, -1, -1, 65280);
    EXPECT_EQ(Lines(over), (Strings{"lg0", "ly7", "lc10 65280", "sl 0 0 1 0 1 1", "lt2", "0 0 1 0",
                                    "lg2", "ly3"}));
}

TEST(Reemission, EscapeAbortsAndEmptiesTheBuffer) {
    TJGdata jg;
    Read(jg, "bz\nlg1\n0 0 1 0\n");
    jg.S_Init();
    jg.SendMem(u"before");
    // The probe answers yes from the first sample, so the entity is not written, and the line
    // already in the buffer must go too.
    SetEscapeProbe([] { return true; });
    jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    // A probe left in place would stop the runs of later tests as well.
    SetEscapeProbe({});
    // Only the closing layer lines that differ from the cache remain.
    EXPECT_EQ(Lines(jg), (Strings{"lg1", "ly0"}));

    TJGdata curves;
    Read(curves, "pl\n0 0 1 0\n1 0 1 1\n#\n");
    // Both lines belong to a curve, so the first pass finds nothing to write and the curve is left
    // to the second, where the stop falls.
    curves.S_Init();
    int calls = 0;
    SetEscapeProbe([&calls] { return ++calls > 1; });  // held down in the second pass
    curves.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    SetEscapeProbe({});
    EXPECT_EQ(Lines(curves), (Strings{"lg0", "ly0"}));
}

// A large store is written in two halves on two threads, the second from
// the writer's state guessed over a few entries before it: the answer is the
// one-thread answer whether the guess holds (attributes that change all
// along) or not (a text style and a layer set once, far before the half), a
// polyline and a dimension across the half, lines in the buffer before; the
// polylines, written after the rest, are split between curves the same way.
TEST(Reemission, TwoHalvesAnswerAsOne) {
    // Each text stresses the guess in its own way. In `changing` the colour runs through 1 to 3
    // and the width through 0 and 1, so a few entries show the current state. In `setOnce` the
    // style, group and layer stand only at the start, out of reach of a small window. `curves` is
    // one chain of 40 segments, and `manyCurves` puts a single line after each two-segment curve,
    // so both passes have work.
    std::string changing, setOnce = "ch 0 0 1 0 \"a\nlg3\nly5\n", curves = "pl\n", dims,
                          manyCurves;
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        changing += "lc" + std::to_string(1 + i % 3) + "\nlw" + std::to_string(i % 2) + "\n" + n +
                    " 0 " + n + " 1.123456789012345\n";
        setOnce += n + " 0 " + n + " 2\n";
        curves += n + " " + n + " " + std::to_string(i + 1) + " " + n + "\n";
        dims += "lc" + std::to_string(1 + i % 2) + "\ncn2\n";
        if (i % 3 == 0) dims += "cn1\n" + n + " 0 1 1\n";
        dims += "ci 0 0 " + std::to_string(i + 1) + "\nch 0 0 1 0 \"t" + n + "\n";
        manyCurves += "lc" + std::to_string(1 + i % 4) + "\npl\n" + n + " 0 " + n + " 1\n" + n +
                      " 1 " + n + " 2.5\n#\n" + n + " 5 " + n + " 6\n";
    }
    curves += "#\n";
    struct Case {
        const char* name;
        std::string text;
        bool polylines;
        bool linesBefore;
    };
    const Case cases[] = {
        {"attributes changing all along", changing, false, false},
        {"attributes set once, far before", setOnce, false, true},
        {"one polyline across the half", changing + curves + changing, true, false},
        {"texts, circles, a style set once", setOnce + dims, true, true},
        {"many polylines, colours changing, texts before", dims + manyCurves, true, false},
    };
    // A splitFrom of 0 keeps the run on one thread, which gives the answer to compare with. The
    // settings go back to 0 before the object is encoded, so no later run is split by accident.
    const auto answer = [](const Case& c, Integer splitFrom, Integer window) {
        TJGdata jg;
        Read(jg, c.text);
        jg.S_Init();
        if (c.linesBefore) jg.SendMem(u"before");
        SetReemissionSplit(splitFrom, window);
        if (c.polylines) {
            jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
        } else {
            // Layer 2 overrides the records' own, so the layer line that closes the answer depends
            // on the state left after the halves are joined.
            jg.S_EntAll(-1, 2, -1, -1, -1, -1, -1, -1);
        }
        SetReemissionSplit(0, 0);
        // Encoded bytes are compared, not just the lines, so the two answers must match in full.
        return jg.EncodeTempFile();
    };
    for (const Case& c : cases) {
        const std::string one = answer(c, 0, 0);
        // The windows go from a single entry to more than there are: of the 40 lines in
        // `changing`, just 20 come before the half, fewer than 100.
        for (const Integer window : {1, 2, 5, 100}) {
            EXPECT_EQ(answer(c, 2, window), one) << c.name << ", window " << window;
        }
    }

    // Esc held down in the second half (sampled at entry 200 of 280, after
    // the layer group changed; on two threads, the helper's only sample)
    // empties the buffer and leaves the writer as on one thread: the closing
    // layer lines tell.
    std::string longer;
    // Seven blocks of 40 make the 280 entries. lg1 comes before the fifth block, at entry 160:
    // past the middle at 140 and before the sample at 200, so just the second half holds the
    // change.
    for (int k = 0; k < 7; ++k) longer += (k == 4 ? "lg1\n" : "") + changing;
    const auto stopped = [&longer](Integer splitFrom, std::function<bool()> esc) {
        TJGdata jg;
        Read(jg, "lg2\n" + longer);
        jg.S_Init();
        SetReemissionSplit(splitFrom, 3);
        SetEscapeProbe(std::move(esc));
        jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
        SetEscapeProbe({});
        SetReemissionSplit(0, 0);
        return Lines(jg);
    };
    int calls = 0;
    // The third sample is the first to answer yes.
    const Strings one = stopped(0, [&calls] { return ++calls > 2; });
    EXPECT_EQ(one, (Strings{"lg2", "ly0"}));
    const std::thread::id caller = std::this_thread::get_id();
    // The probe answers yes only on a thread other than the caller's, so the first half is never
    // told to stop. Its lines must vanish all the same for the answer to equal the one-thread run.
    EXPECT_EQ(stopped(2, [caller] { return std::this_thread::get_id() != caller; }), one);
}

// Reading, re-emitting and reading the answer again keeps every entity.
TEST(Reemission, RoundTripKeepsEntitiesAndAttributes) {
    // The polyline stands last on purpose for the comparison by index below: S_EntAllp writes
    // curves after everything else, so a curve placed earlier would change the order of the
    // records.
    const std::string host =
        "hcw 3 3 3 3 3 3 3 3 3 3\nlw1\n"
        "lg1\nly2\nlc3\nlt4\nlw5\n0 0 1 1\nci 1 2 3\nci 1 2 3 10 20 1 0\n"
        "lgA\nlyB\npn6\npt 1 1\npt 2 2 1.5 30 4\ncn2\ncc3\ncn$Arial\nch 0 0 10 0 \"テキスト\n"
        "msg\n0 0 10 0\ncs 5 1 10 0 \"10\n"
        "lc10 255\nsl 0 0 1 0\nsl 0 0 1 0 1 1\nsl 0 0 1 0 1 1 0 1\n"
        "sc 0 0 5 1 0 0 90 5\nse 0 0 5 1 0 0 90 100\nso 0 0 5 1 0 0 90 2\nsg 0 0 5 1 0 0 90 2\n"
        "lc7\npl\n0 0 1 0\n1 0 1 1\n#\n";
    TJGdata first;
    Read(first, host);
    first.S_Init();
    first.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    // The answer is joined from the first t_MemN lines of the buffer and handed over as UTF-16
    // text, so this trip does not pass through the encoded file.
    std::u16string answer;
    for (Integer i = 0; i < first.t_MemN; ++i) answer += first.t_Mem[i] + u"\r\n";
    TJGdata second;
    second.ReadTempText(answer);

    // An ASSERT, since the loops below index the second object by the first one's counts.
    ASSERT_EQ(second.EntN, first.EntN);
    for (Integer i = 0; i < first.EntN; ++i) EXPECT_EQ(second.EntNo[i].yn, first.EntNo[i].yn) << i;
    auto sameAttr = [](const TJwwEntAttr& a, const TJwwEntAttr& b) {
        return a.LGrp == b.LGrp && a.Lay == b.Lay && a.Col == b.Col && a.Ltp == b.Ltp &&
               a.Wid == b.Wid;
    };
    for (Integer i = 0; i < first.EntLineN; ++i) {
        EXPECT_TRUE(sameAttr(first.EntLine[i].att, second.EntLine[i].att)) << i;
        EXPECT_EQ(first.EntLine[i].x2, second.EntLine[i].x2);
        // Only membership in a curve is compared, not the curve's number.
        EXPECT_EQ(first.EntLine[i].CrvNo > 0, second.EntLine[i].CrvNo > 0);
    }
    EXPECT_TRUE(sameAttr(first.EntArc[0].att, second.EntArc[0].att));
    // The plain circle before it is not in EntArc[0]; the arc from 10 to 20 degrees is.
    EXPECT_EQ(second.EntArc[0].ea, 20);
    // The colour 6 comes from pn6: points have a colour of their own, apart from the lc3 that the
    // lines use.
    EXPECT_EQ(second.EntPnt[0].att.Col, 6);
    EXPECT_EQ(second.EntMark[0].ang, 30);
    EXPECT_EQ(second.EntText[0].st, u"テキスト");
    EXPECT_EQ(second.EntText[0].fo, u"Arial");
    EXPECT_EQ(second.EntText[0].cc, 3);
    EXPECT_EQ(second.EntDim[0].txt.st, u"10");
    EXPECT_EQ(second.EntSld4[0].Color, 255);
    EXPECT_EQ(second.EntSldG[0].ri, 2);
}

// A number that is not finite in any place of an entity makes no entity: the
// command writes nothing and the collector stores nothing, as for a
// degenerate shape. The same numbers finite make one.
TEST(NonFiniteNumbers, NeitherWrittenNorStored) {
    using Call = std::function<void(TJGdata&, const std::vector<double>&)>;
    // Both calls get the same numbers, so writing and collecting are held to the same rule. Codes,
    // text kinds and strings are fixed inside the calls, as only doubles can fail to be finite.
    struct Shape {
        const char* name;
        std::vector<double> numbers;  // a shape that is drawn
        Call write, collect;
    };
    const Shape shapes[] = {
        {"line",
         {1, 2, 5, 7},
         [](TJGdata& g, const auto& v) { g.S_Line(v[0], v[1], v[2], v[3]); },
         [](TJGdata& g, const auto& v) { g.A_Line(v[0], v[1], v[2], v[3]); }},
        {"point",
         {1, 2},
         [](TJGdata& g, const auto& v) { g.S_Ten(v[0], v[1]); },
         [](TJGdata& g, const auto& v) { g.A_Ten(v[0], v[1]); }},
        {"marker",
         {1, 2, 1.5, 30},
         [](TJGdata& g, const auto& v) { g.S_Mark(v[0], v[1], v[2], v[3], 4); },
         [](TJGdata& g, const auto& v) { g.A_Mark(v[0], v[1], v[2], v[3], 4); }},
        {"circle",
         {1, 2, 3},
         [](TJGdata& g, const auto& v) { g.S_Circle(v[0], v[1], v[2]); },
         [](TJGdata& g, const auto& v) { g.A_Circle(v[0], v[1], v[2]); }},
        {"arc",
         {1, 2, 3, 10, 80, 1, 0},
         [](TJGdata& g, const auto& v) { g.S_Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6]); },
         [](TJGdata& g, const auto& v) { g.A_Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6]); }},
        {"text",
         {1, 2, 1, 0},
         [](TJGdata& g, const auto& v) { g.S_Text(1, v[0], v[1], v[2], v[3], u"abc"); },
         [](TJGdata& g, const auto& v) { g.A_Text(1, v[0], v[1], v[2], v[3], u"abc"); }},
        {"dimension",
         {0, 0, 10, 0, 5, 1, 1, 0},
         [](TJGdata& g, const auto& v) {
             g.S_Dim(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], u"");
         },
         [](TJGdata& g, const auto& v) {
             g.A_Dim(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], u"");
         }},
        {"solid of two",
         {0, 0, 1, 0},
         [](TJGdata& g, const auto& v) { g.S_Solid2(v[0], v[1], v[2], v[3]); },
         [](TJGdata& g, const auto& v) { g.A_Solid2(v[0], v[1], v[2], v[3]); }},
        {"solid of three",
         {0, 0, 1, 0, 1, 1},
         [](TJGdata& g, const auto& v) { g.S_Solid3(v[0], v[1], v[2], v[3], v[4], v[5]); },
         [](TJGdata& g, const auto& v) { g.A_Solid3(v[0], v[1], v[2], v[3], v[4], v[5]); }},
        {"solid of four",
         {0, 0, 1, 0, 1, 1, 0, 1},
         [](TJGdata& g, const auto& v) {
             g.S_Solid4(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
         },
         [](TJGdata& g, const auto& v) {
             g.A_Solid4(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
         }},
        {"circular solid",
         {0, 0, 5, 1, 0, 0, 90},
         [](TJGdata& g, const auto& v) { g.S_SolidC(v[0], v[1], v[2], v[3], v[4], v[5], v[6], 0); },
         [](TJGdata& g, const auto& v) {
             g.A_SolidC(v[0], v[1], v[2], v[3], v[4], v[5], v[6], 0);
         }},
        {"circular band",
         {0, 0, 5, 1, 0, 0, 90},
         [](TJGdata& g, const auto& v) { g.S_SolidD(v[0], v[1], v[2], v[3], v[4], v[5], v[6], 0); },
         [](TJGdata& g, const auto& v) {
             g.A_SolidD(v[0], v[1], v[2], v[3], v[4], v[5], v[6], 0);
         }},
        {"ring",
         {0, 0, 5, 1, 0, 0, 90, 2},
         [](TJGdata& g, const auto& v) {
             g.S_SolidO(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
         },
         [](TJGdata& g, const auto& v) {
             g.A_SolidG(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
         }},
    };
    const double bad[] = {std::nan(""), HUGE_VAL, -HUGE_VAL};
    for (const Shape& s : shapes) {
        // The step past the last number leaves the shape intact and must succeed; without it,
        // calls that refused everything would pass.
        for (size_t at = 0; at <= s.numbers.size(); ++at) {
            for (const double v : bad) {
                std::vector<double> numbers = s.numbers;
                if (at < numbers.size()) numbers[at] = v;  // at the end: all finite
                SCOPED_TRACE(std::string(s.name) + " number " + std::to_string(at) + " " +
                             std::to_string(v));
                const bool drawn = at == numbers.size();
                // A fresh object for each number keeps both counts at 0 before the calls, so
                // whatever appears comes from this shape.
                TJGdata jg;
                jg.S_Init();
                s.write(jg, numbers);
                // Just whether something was written is checked, not how many lines a shape takes.
                EXPECT_EQ(jg.t_MemN > 0, drawn);
                s.collect(jg, numbers);
                EXPECT_EQ(jg.EntN, drawn ? 1 : 0);
            }
        }
    }
    // A free text size that is not finite is no size either.
    TJGdata jg;
    jg.S_Init();
    // Kind 0 means a free size, taken from the numbers passed. With a NaN among them, no style
    // line may reach the buffer.
    jg.S_Mjs(0, std::nan(""), 2, 0, 1, 0);
    EXPECT_EQ(jg.t_MemN, 0);
}
