/*
 * Checks arc leader construction from the geometry up to the finished program. The Construction
 * tests feed exchange file text through a TJGdata into BuildArcLeader and compare the lines that
 * come out, while the ValueText tests call MakeValueText directly. The Dialog and Settings tests
 * put files in a folder, call Show, change fields, press a button and then look at the window, the
 * answer and tarvik.dat. The StandInHost tests run a separate program through the shell and judge
 * it by exit status, stderr and files, and they are built only when TARVIK_HOST_PATH is defined.
 * Many expected values are exact strings, so a change in number format or line order fails as
 * surely as one in geometry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "ArcLeader.h"
#include "DialogFixture.h"
#include "HeadlessWindow.h"
#include "Platform.h"
#include "TestSupport.h"
#include "Unit1.h"
#include "WorkedExample.h"

using namespace tarvik;
using tarvik::test::Dialog;
using tarvik::test::Lines;
using tarvik::test::Read;
using tarvik::test::ReadBytes;
#ifdef TARVIK_HOST_PATH
using tarvik::test::RunHost;
#endif
using tarvik::test::kWorkedAnswer;
using tarvik::test::kWorkedHost;
using tarvik::test::TempDir;
using tarvik::test::WriteBytes;
using Strings = std::vector<std::string>;

namespace {

// Decimal point first, grouping sign second: 1234.5678 grouped to three decimals reads 1,234.568.
// Passing the format in keeps the expected texts independent of the machine's locale.
const NumberFormat kDot{u".", u","};

// The lines of a listing that start with `prefix`, in order.
Strings Starting(const Strings& lines, std::string_view prefix) {
    // A line shorter than the prefix compares unequal and is skipped. Callers end a prefix with a
    // blank where a longer word or number could match too, as in "ci " or "10 12 ".
    Strings out;
    for (const auto& l : lines) {
        if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    }
    return out;
}

// Runs the construction without a dialog: parse the host text, call S_Init, build, then return the
// output as lines without line ends. The steps work on one TJGdata, so the order matters: the
// builder takes its points and scale from what Read stored.
Strings Construct(const std::string& host, const ArcLeaderOptions& o) {
    TJGdata jg;
    Read(jg, host);
    jg.S_Init();
    BuildArcLeader(jg, o, kDot);
    return Lines(jg);
}

}  // namespace

TEST(Construction, WorkedExampleBeyondP2) {
    EXPECT_EQ(Construct(kWorkedHost, ArcLeaderOptions{}), kWorkedAnswer);
}

// P3 = (40, -20) lies 40 along from P1 and 60 from P2, so the centre moves to x = 0 and stands 2
// below the measured line, at (0, -2). The remaining radius is 100, which puts the far end at (0,
// -102). The text is 10.5 long and centred on y = -52, hence its start at -52 - 5.25 = -57.25. A
// marker stroke 3 long at 15 degrees reaches 3 cos 15 = 2.898 along and 3 sin 15 = 0.776 across,
// giving -4.898 and 0.776.
TEST(Construction, WorkedExampleBetweenThePointsBelow) {
    // P3 between the points and nearer P1: the leaders start at P1, the
    // first of radius 0 writes its attribute line only.
    const Strings want = {"lg0",
                          "ly0",
                          "lc1",
                          "pn1",
                          "lt1",
                          "cn\"$",
                          "z3",
                          "z3",
                          "ci 0 -2 100 270 0 1 0",
                          "z3",
                          "0 -2 -2 -2",
                          "z3",
                          "0 -102 -2 -102",
                          "cn1",
                          "msg",
                          "0 -2 0 -102",
                          "cs -0.500000000000019 -57.25 2.05963378428265E-14 10 \"100.000",
                          "z3",
                          "0 -2 0.776457135307569 -4.8977774788672",
                          "z3",
                          "0 -2 -0.776457135307557 -4.89777747886721",
                          "z3",
                          "z3",
                          "0 -102 -0.776457135307555 -99.1022225211328",
                          "z3",
                          "0 -102 0.776457135307567 -99.1022225211328"};
    EXPECT_EQ(Construct("hp1 0 0\nhp2 100 0\nhp3 40 -20\n", ArcLeaderOptions{}), want);
}

// Two choices set the quarter turn: the side of the line on which P3 lies, and whether it lies
// before P1 or beyond P2. Above the line that gives 0 to 90 before P1 and 90 to 180 beyond P2;
// below it, 270 to 0 and 180 to 270.
TEST(Construction, SidePositionAndBeforeStart) {
    struct Case {
        const char* p3;
        Strings arcs;
    };
    // The radii are the distances along the line from P3 to P1 and P2: x = -30 gives 30 and 130, x
    // = 130 gives 130 and 30. In the last case x = 50 is exactly halfway, and the tie goes to P2.
    const Case cases[] = {
        {"150 0", {"ci 150 2 150 90 180 1 0", "ci 150 2 50 90 180 1 0"}},   // on the line: above
        {"0 5", {"ci 0 2 100 0 90 1 0"}},                                   // at P1: r1 = 0
        {"-30 5", {"ci -30 2 30 0 90 1 0", "ci -30 2 130 0 90 1 0"}},       // before P1, above
        {"-30 -5", {"ci -30 -2 30 270 0 1 0", "ci -30 -2 130 270 0 1 0"}},  // before P1, below
        {"130 -5", {"ci 130 -2 130 180 270 1 0", "ci 130 -2 30 180 270 1 0"}},  // beyond P2
        {"50 7", {"ci 100 2 100 90 180 1 0"}},  // between, nearer P2: moved to P2, r2 = 0
    };
    for (const Case& c : cases) {
        const Strings got =
            Construct(std::string("hp1 0 0\nhp2 100 0\nhp3 ") + c.p3 + "\n", ArcLeaderOptions{});
        // Comparing the whole list also proves that an arc of radius 0 is left out, since an extra
        // "ci" line would make the lists differ.
        EXPECT_EQ(Starting(got, "ci "), c.arcs) << c.p3;
        EXPECT_EQ(Starting(got, "z3").size(), 9u) << c.p3;  // a dropped arc keeps its "z3"
    }
}

// At direction 300 the quarter turn for "beyond and below", 180 to 270, becomes 480 to 570. The
// sums are written as they are, not brought back under 360, so a reader of the answer has to
// accept angles above a full turn.
TEST(Construction, AnglesArePassedUnreduced) {
    // Measured direction 300, P3 below and beyond P2.
    const double a = 300 * myfunc::kPiOver180;
    const double x2 = 100 * std::cos(a), y2 = 100 * std::sin(a);
    // P3 goes 150 along the direction (cos a, sin a) and then 20 along (sin a, -cos a), the normal
    // to its right, which is the lower side for a line drawn from P1 to P2.
    const double x3 = 150 * std::cos(a) + 20 * std::sin(a),
                 y3 = 150 * std::sin(a) - 20 * std::cos(a);
    // std::to_string keeps six decimals, so the points are slightly rounded before they are
    // parsed. That is why the angles below are compared within 1e-4 and not exactly.
    const Strings got =
        Construct("hp1 0 0\nhp2 " + std::to_string(x2) + " " + std::to_string(y2) + "\nhp3 " +
                      std::to_string(x3) + " " + std::to_string(y3) + "\n",
                  ArcLeaderOptions{});
    TJGdata jg;
    // The arc line is parsed back with the same reader that takes host files, so the angles are
    // checked as numbers and not as text. at(0) throws if no arc was written, which fails the test
    // instead of reading past the end.
    Read(jg, Starting(got, "ci ").at(0));
    ASSERT_EQ(jg.EntArcN, 1);
    EXPECT_NEAR(jg.EntArc[0].sa, 480, 1e-4);
    EXPECT_NEAR(jg.EntArc[0].ea, 570, 1e-4);
}

TEST(Construction, OvershootZeroWritesNoLines) {
    Strings want = kWorkedAnswer;
    // The overshoot at the first end starts at (150, 152), the centre height 2 plus the radius
    // 150. Stepping back one line includes the "z3" in front of it, so the four erased lines are
    // two pairs of attribute and line.
    const auto first = std::find(want.begin(), want.end(), "150 152 152 152") - 1;
    want.erase(first, first + 4);  // both overshoots with their "z3"
    EXPECT_EQ(Construct(kWorkedHost, ArcLeaderOptions{.overshoot = 0}), want);
}

// The radii are 10 and 6, so the ends lie only 4 apart, while two strokes 3 long at 15 degrees
// would take about 5.8 along the line. The markers therefore turn round and point inwards from
// outside.
TEST(Construction, MarkersFlipWhenTheyDoNotFit) {
    const Strings got = Construct("cn1\nhp1 0 0\nhp2 4 0\nhp3 10 5\n", ArcLeaderOptions{});
    // The strokes at E1 = (10, 12), drawn after the text, point away from
    // E2 = (10, 8): the tip is inside.
    const auto text = std::find_if(got.begin(), got.end(),
                                   [](const std::string& l) { return l.starts_with("cs "); });
    const Strings strokes = Starting(Strings(text, got.end()), "10 12 ");
    ASSERT_EQ(strokes.size(), 2u);
    for (const auto& stroke : strokes) {
        TJGdata jg;
        Read(jg, stroke);
        ASSERT_EQ(jg.EntLineN, 1);
        // E2 lies lower, at y = 8, so a stroke end above 12 is on the outer side of E1.
        EXPECT_GT(jg.EntLine[0].y2, 12.0) << stroke;
    }
}

// Scale 100 multiplies the paper measures but not the drawing's own lengths. The offset and
// overshoot of 2 become 200 each, so the centre is at y = 200 and the overshoot ends at 15200,
// while the radii stay 15000 and 5000.
TEST(Construction, HostMarkersAndScale) {
    const ArcLeaderOptions o{.marker1 = 1, .marker2 = 7, .markerScale = 2};
    const Strings got = Construct(
        "hs 100 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nhp1 0 0\nhp2 10000 0\nhp3 15000 2000\n", o);
    EXPECT_EQ(Starting(got, "ci "),
              (Strings{"ci 15000 200 15000 90 180 1 0", "ci 15000 200 5000 90 180 1 0"}));
    EXPECT_EQ(Starting(got, "15000 15200 "),
              (Strings{"15000 15200 15200 15200", "15000 15200 15000 5200"}));
    // The markers go to the host with the marker scale unscaled.
    EXPECT_EQ(Starting(got, "pt "),
              (Strings{"pt 15000 15200 2 90.0000000000001 1", "pt 15000 5200 2 270 7"}));
    // The text is centred by its paper length (9 half cells of 3) times the scale.
    EXPECT_EQ(Starting(got, "cs "), Strings{"cs 14950 9525 2.05963378428265E-14 10 \"10000.000"});
}

TEST(Construction, ListsWithoutASelectionCountAsTheFirstEntry) {
    Dialog d;
    d.Host(kWorkedHost);
    d.Show();
    // -1 is no selection, and 99 is past the end of ComboBox3, which holds eleven entries.
    // Pressing the button must still produce a full answer and close the window.
    d.form->ComboBox1.Select(-1);
    d.form->ComboBox3.Select(99);
    d.form->ComboBox4.Select(-1);
    d.form->Button1Click();
    ASSERT_TRUE(d.window.closed);
    EXPECT_NE(d.Answer().find("\"100.000\r\n"), std::string::npos);             // three decimals
    EXPECT_NE(d.Answer().find("150 152 150.776457135308"), std::string::npos);  // line arrow
}

// Length counts half cells, each half the text width: 3 / 2 = 1.5 here. "100.000" has 7, so 10.5;
// "1,234.568mm" has 11, so 16.5. A full-width character counts as two, so "1.235" with the
// full-width m makes 7 and 10.5 again.
TEST(ValueText, ExamplesOfTextAndLength) {
    struct Case {
        double distance;
        ArcLeaderOptions o;
        const char16_t* text;
        double len;
    };
    using O = ArcLeaderOptions;
    // The last three cases fix the edges: 1234.5 without decimals rounds up to 1235, a prefix of
    // blanks alone is dropped, and a blank in front of a real prefix is kept and counted.
    const Case cases[] = {
        {100, O{.decimals = 3}, u"100.000", 10.5},
        {1234.5678, O{.grouping = true, .appendUnit = true, .decimals = 3}, u"1,234.568mm", 16.5},
        {1234.5678, O{.appendUnit = true, .metres = true, .unitMillimetres = false, .decimals = 3},
         u"1.235\uFF4D", 10.5},
        {10, O{.prefix = u"L=", .grouping = true, .appendUnit = true, .decimals = 1}, u"L=10.0mm",
         12},
        {1234.5, O{.decimals = 0}, u"1235", 6},
        {5, O{.prefix = u"   ", .decimals = 0}, u"5", 1.5},
        {5, O{.prefix = u" A", .decimals = 0}, u" A5", 4.5},
    };
    TJGdata jg;  // text kind 1: W 3, D 0
    for (const Case& c : cases) {
        const ValueText v = MakeValueText(jg, {0, 0}, {c.distance, 0}, 1, 0.5, c.o, kDot);
        EXPECT_EQ(v.text, c.text);
        // The text is centred on the measured line, so twice the distance from the middle to the
        // start is its length. For 100 the start is at 44.75 and (50 - 44.75) x 2 = 10.5.
        EXPECT_NEAR((c.distance / 2 - v.start.x) * 2, c.len, 1e-9) << c.distance;
        // The 0.5 passed in is the gap between the line and the text, and at direction 0 it shows
        // up as the height alone.
        EXPECT_NEAR(v.start.y, 0.5, 1e-12);
    }
    const ArcLeaderOptions o{.grouping = true, .decimals = 2};
    // With the two signs exchanged, 1234.5 becomes 1.234,50: the format decides both the grouping
    // sign and the decimal sign.
    const ValueText comma = MakeValueText(jg, {0, 0}, {1234.5, 0}, 1, 0.5, o, {u",", u"."});
    EXPECT_EQ(comma.text, u"1.234,50");
}

// A direction that would read upside down is turned by 180, so the result lies above -90 and up to
// 90 inclusive. 135 becomes -45, listed as 315; 270 becomes 90, so vertical text reads upwards.
TEST(ValueText, NeverUpsideDown) {
    struct Case {
        double degrees;
        double theta;
    };
    const Case cases[] = {{0, 0}, {180, 0}, {90, 90}, {270, 90}, {135, 315}, {225, 45}};
    TJGdata jg;
    for (const Case& c : cases) {
        const double a = c.degrees * myfunc::kPiOver180;
        const ValueText v =
            MakeValueText(jg, {0, 0}, {100 * std::cos(a), 100 * std::sin(a)}, 1, 0, {}, kDot);
        const double theta = std::atan2(v.direction.y, v.direction.x) / myfunc::kPiOver180;
        // atan2 answers between -180 and 180, so 360 is added before the remainder is taken: -45
        // becomes 315. A value a rounding error below 0 also comes back as 0 and not as nearly
        // 360.
        EXPECT_NEAR(std::fmod(theta + 360, 360), c.theta, 1e-9) << c.degrees;
    }
}

// Entry 0 means the host's current text kind, and entries from 1 name a kind directly. Widths and
// colours are both filled with 1 to 10, so the number that comes back tells which kind was used.
TEST(ValueText, TextKindChoice) {
    TJGdata jg;
    Read(jg, "hcw 1 2 3 4 5 6 7 8 9 10\nhcc 1 2 3 4 5 6 7 8 9 10\n");
    ArcLeaderOptions o;
    o.textKindEntry = 4;
    EXPECT_EQ(MakeValueText(jg, {0, 0}, {1, 0}, 1, 0, o, kDot).width, 4);
    o.textKindEntry = 0;
    // A current kind outside the ten, such as 12 or -1, falls back to kind 1, while 7 is taken as
    // it is.
    for (const auto& [cur, kind] : {std::pair{12, 1}, {-1, 1}, {7, 7}}) {
        jg.CurMjs = cur;
        const ValueText v = MakeValueText(jg, {0, 0}, {1, 0}, 1, 0, o, kDot);
        EXPECT_EQ(v.kind, kind);
        EXPECT_EQ(v.colour, kind);
    }
    // Current kind 0 is the free size, which has no place in the tables; its width comes from
    // CurMjsW.
    jg.CurMjs = 0;
    jg.CurMjsW = 2.5;
    const ValueText free = MakeValueText(jg, {0, 0}, {1, 0}, 1, 0, o, kDot);
    EXPECT_EQ(free.kind, 0);
    EXPECT_EQ(free.width, 2.5);
}

// The list has eleven entries, the current kind and the ten numbered ones. Only widths are given
// in the host text, so height 3 and spacing 0 show the values used when the exchange file is
// silent. The window position of 50 likewise applies because there is no settings file yet.
TEST(Dialog, ShowFillsTheListsFromTheExchangeFile) {
    Dialog d;
    d.Host("cn0 2 2 0 1\nhcw 2.5 3 3 3 3 3 3 3 3 3\n");
    d.Show();
    EXPECT_EQ(AppDir, d.dir.path().u16string() + PathSeparator());
    EXPECT_EQ(d.form->DatFile, Utf8ToUtf16(d.dir.File("tarvik.dat")));
    ASSERT_EQ(d.form->ComboBox3.Items.size(), 11u);
    EXPECT_EQ(d.form->ComboBox3.Items[0], u"現在の文字種(Free)");
    EXPECT_EQ(d.form->ComboBox3.Items[1], u"No1: W2.5 H3 D0");
    EXPECT_EQ(d.form->ComboBox3.Items[10], u"No10: W3 H3 D0");
    EXPECT_EQ(d.form->ComboBox4.ItemIndex, 0);
    EXPECT_EQ(d.window.Left(), 50);
    EXPECT_TRUE(d.form->LabelM.Caption.empty());
}

// Each case changes one field from its accepted starting value, so the focus can only come from
// that field. The pairs mark the limits: Edit5 and Edit6 refuse negatives, Edit7 takes values
// above 0 up to 1000 inclusive, and Edit8 must lie strictly between 0 and 180. Text that is no
// number is refused in Edit1 but passes in Edit5.
TEST(Dialog, ChecksRunInOrderAndMoveTheFocus) {
    struct Case {
        const char* edit;
        const char16_t* text;
        const char* focus;  // empty: accepted
    };
    const Case cases[] = {
        {"Edit1", u"abc", "Edit1"}, {"Edit1", u"0", "Edit1"},
        {"Edit5", u"abc", ""},      {"Edit5", u"-1", "Edit5"},
        {"Edit6", u"0", ""},        {"Edit6", u"-0.1", "Edit6"},
        {"Edit7", u"1000", ""},     {"Edit7", u"1000.01", "Edit7"},
        {"Edit7", u"0", "Edit7"},   {"Edit8", u"180", "Edit8"},
        {"Edit8", u"0", "Edit8"},   {"Edit8", u"179.9", ""},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case, because an accepted one has closed and written its files.
        Dialog d;
        d.Host(kWorkedHost);
        d.Show();
        TEdit* edits[] = {&d.form->Edit1, &d.form->Edit5, &d.form->Edit6, &d.form->Edit7,
                          &d.form->Edit8};
        // The field is found by its Name, the same string the window reports as focused, so one
        // table can drive all five edits.
        for (TEdit* e : edits) {
            if (std::string(e->Name) == c.edit) e->Text = c.text;
        }
        d.form->Button1Click();
        EXPECT_EQ(d.window.focused, c.focus) << c.edit << " " << Utf16ToUtf8(c.text);
        EXPECT_EQ(d.window.closed, std::string(c.focus).empty());
    }
    // The first failing field wins.
    Dialog d;
    d.Host(kWorkedHost);
    d.Show();
    // Edit8 is spoiled before Edit6, so the result shows that the order of the checks decides and
    // not the order of the changes.
    d.form->Edit8.Text = u"0";
    d.form->Edit6.Text = u"-1";
    d.form->Button1Click();
    EXPECT_EQ(d.window.focused, "Edit6");
}

// Without it there are no picked points; the user hears why, not that they
// lie too close, and can only cancel.
TEST(Dialog, NoExchangeFileIsSaid) {
    Dialog d;
    d.Show();
    EXPECT_EQ(d.form->ComboBox3.Items[0], u"現在の文字種(No1)");
    EXPECT_EQ(d.form->ComboBox3.Items[1], u"No1: W3 H3 D0");
    // The field checks come before the look at the exchange data. Only when Edit8 is good again
    // does the missing file get its message, and the dialog stays open after either refusal.
    d.form->Edit8.Text = u"180";  // a refused field is still named first
    d.form->Button1Click();
    EXPECT_EQ(d.window.focused, "Edit8");
    d.form->Edit8.Text = u"15";
    d.form->Button1Click();
    EXPECT_EQ(d.window.message, u"JWC_TEMP.TXT を読み込めませんでした：ファイルが見つかりません");
    EXPECT_FALSE(d.window.closed);
    d.window.CloseWindow();  // the close box
    // Closing by the box counts as a cancel: no data object is left, and neither the settings nor
    // an exchange file is created.
    EXPECT_FALSE(d.form->JG);
    EXPECT_FALSE(std::filesystem::exists(d.dir.path() / "tarvik.dat"));
    EXPECT_FALSE(std::filesystem::exists(d.dir.path() / "JWC_TEMP.TXT"));
}

// The exchange file must stay byte for byte what the host wrote, and the changed field must not
// reach tarvik.dat.
TEST(Dialog, CancelWritesNothing) {
    Dialog d;
    d.Host(kWorkedHost);
    d.Show();
    d.form->Edit2.Text = u"changed";
    d.form->Button2Click();
    EXPECT_TRUE(d.window.closed);
    EXPECT_FALSE(d.form->JG);
    EXPECT_EQ(d.Answer(), kWorkedHost);
    EXPECT_FALSE(std::filesystem::exists(d.dir.path() / "tarvik.dat"));
}

// The file starts with a UTF-8 mark and ends its lines with CR LF. Its 18 lines are the window's
// left and top, four list indices, Edit1 to Edit8, the unit, two check boxes and the preview flag.
// The empty Edit2 and Edit3 still take a line each, or all later values would move up.
TEST(Settings, FirstRunWritesTheDesignedValues) {
    Dialog d;
    d.Host(kWorkedHost);
    d.Show();
    d.form->Button1Click();
    ASSERT_TRUE(d.window.closed);
    // The label is recorded as it was painted, which shows that the user saw the message while the
    // answer was being made.
    EXPECT_EQ(d.window.paintedLabel, u"ファイル生成中です");
    EXPECT_EQ(d.Settings(),
              "\xEF\xBB\xBF"
              "50\r\n50\r\n0\r\n0\r\n0\r\n0\r\n1\r\n\r\n\r\n0.5\r\n2\r\n2\r\n3\r\n15\r\n"
              "mm\r\n0\r\n0\r\n1\r\n");  // a first run shows the preview
}

// The second Show has to restore what the first run stored, including a position off the screen
// and the blank at the end of the prefix.
TEST(Settings, RoundTripThroughTheNextRun) {
    Dialog d;
    d.Host(kWorkedHost);
    d.Show();
    d.window.MoveTo(-300, 2000);  // positions are stored as they are
    d.form->ComboBox1.Select(5);
    d.form->ComboBox4.Select(8);
    d.form->Edit2.Text = u"寸法 ";
    d.form->RadioButton1.Checked = false;
    d.form->RadioButton2.Checked = true;
    d.form->CheckBox1.Checked = true;
    d.form->PreviewShown = false;
    d.form->Button1Click();
    ASSERT_TRUE(d.window.closed);

    // The first run replaced the exchange file with its answer, so the host text has to be written
    // again before the next Show.
    d.Host(kWorkedHost);
    d.Show();
    EXPECT_EQ(d.window.Left(), -300);
    EXPECT_EQ(d.window.Top(), 2000);
    EXPECT_EQ(d.form->ComboBox1.ItemIndex, 5);
    EXPECT_EQ(d.form->ComboBox4.ItemIndex, 8);
    EXPECT_EQ(d.form->Edit2.Text, u"寸法 ");
    EXPECT_TRUE(d.form->RadioButton2.Checked);
    EXPECT_FALSE(d.form->RadioButton1.Checked);
    EXPECT_TRUE(d.form->CheckBox1.Checked);
    EXPECT_FALSE(d.form->CheckBox2.Checked);
    EXPECT_FALSE(d.form->PreviewShown);
}

#ifndef _WIN32
// A use that changes no setting leaves the file as it stands, not replaced by
// a new file of the same bytes; a use that changes one writes it anew.
TEST(Settings, UnchangedSettingsAreNotWrittenAgain) {
    Dialog d;
    // One complete use of the dialog; a negative argument leaves the settings alone. It returns
    // the inode, since file contents cannot tell an untouched file from one replaced by equal
    // bytes.
    const auto use = [&d](int combo) {
        d.Host(kWorkedHost);
        d.Show();
        if (combo >= 0) d.form->ComboBox4.Select(combo);
        d.form->Button1Click();
        EXPECT_TRUE(d.window.closed);
        struct stat st {};
        EXPECT_EQ(stat(d.dir.File("tarvik.dat").c_str(), &st), 0);
        return st.st_ino;
    };
    const ino_t first = use(-1);
    const std::string bytes = d.Settings();
    EXPECT_EQ(use(-1), first);
    EXPECT_EQ(d.Settings(), bytes);
    // A changed entry gives other bytes and another inode: the settings are put in place as a new
    // file and not rewritten within the old one.
    EXPECT_NE(use(3), first);
    EXPECT_NE(d.Settings(), bytes);
}
#endif

// Every line of the settings file holds its own value: a line left out, or
// two swapped, moves values into the wrong places.
TEST(Settings, EveryLineInItsPlace) {
    // SettingsBytes and ReadSettings are called directly, without the button, because texts such
    // as "e1" would not pass the field checks. The numbers and the edit texts all differ, so a
    // value in a wrong place shows.
    Dialog d;
    d.Host(kWorkedHost);
    d.Show();
    TForm1& f = *d.form;
    f.Fmx = 11, f.Fmy = 12;
    f.ComboBox1.Select(3), f.ComboBox2.Select(4), f.ComboBox3.Select(5), f.ComboBox4.Select(6);
    TEdit* const edits[] = {&f.Edit1, &f.Edit2, &f.Edit3, &f.Edit4,
                            &f.Edit5, &f.Edit6, &f.Edit7, &f.Edit8};
    for (size_t k = 0; k < std::size(edits); ++k) edits[k]->Text = u"e" + IntToText(int(k) + 1);
    f.RadioButton1.Checked = false, f.RadioButton2.Checked = true;
    f.CheckBox1.Checked = true, f.CheckBox2.Checked = false, f.PreviewShown = false;
    // The three bytes of the unit line are the full-width m in UTF-8, which stands for
    // RadioButton2; the other unit is stored as plain "mm".
    const std::string file =
        "\xEF\xBB\xBF"
        "11\r\n12\r\n3\r\n4\r\n5\r\n6\r\ne1\r\ne2\r\ne3\r\ne4\r\ne5\r\ne6\r\ne7\r\ne8\r\n"
        "\xEF\xBD\x8D\r\n1\r\n0\r\n0\r\n";
    EXPECT_EQ(f.SettingsBytes(), file);

    // A second form, never shown, reads the bytes, so nothing can be left over from the form that
    // wrote them. Without Show the list indices are looked up in cb1 to cb4 and not in the lists.
    TForm1 read(d.window);
    read.ReadSettings(file);
    EXPECT_EQ(read.Fmx, 11);
    EXPECT_EQ(read.Fmy, 12);
    EXPECT_EQ(read.cb1, 3);
    EXPECT_EQ(read.cb2, 4);
    EXPECT_EQ(read.cb3, 5);
    EXPECT_EQ(read.cb4, 6);
    const TEdit* const readEdits[] = {&read.Edit1, &read.Edit2, &read.Edit3, &read.Edit4,
                                      &read.Edit5, &read.Edit6, &read.Edit7, &read.Edit8};
    for (size_t k = 0; k < std::size(readEdits); ++k) {
        EXPECT_EQ(readEdits[k]->Text, u"e" + IntToText(int(k) + 1));
    }
    EXPECT_TRUE(read.RadioButton2.Checked);
    EXPECT_FALSE(read.RadioButton1.Checked);
    EXPECT_TRUE(read.CheckBox1.Checked);
    EXPECT_FALSE(read.CheckBox2.Checked);
    EXPECT_FALSE(read.PreviewShown);
}

// Reading takes what it can: lines may end in LF alone, missing lines keep their starting values,
// and a bad number becomes 0. No exchange file is written here, so the settings are loaded even
// when there is nothing to draw.
TEST(Settings, MalformedAndShortFiles) {
    struct Case {
        std::string file;
        std::function<void(const TForm1&)> check;
    };
    // The six leading lines: window position 1 and 2, then the four list indices, of which -1
    // means no selection. Each case that uses it goes on with Edit1.
    const std::string head = "1\n2\n-1\n0\n0\n0\n";
    const Case cases[] = {
        {"\xEF\xBB\xBF" + head + "1\n\n\n0.5\n2\n2\n3\n15\n\xEF\xBD\x8D\n2\nabc\n",
         [](const TForm1& f) {
             EXPECT_EQ(f.ComboBox1.ItemIndex, -1);
             EXPECT_TRUE(f.RadioButton2.Checked);
             EXPECT_TRUE(f.CheckBox1.Checked);
             EXPECT_FALSE(f.CheckBox2.Checked);
             EXPECT_FALSE(f.PreviewShown);  // written before there was a preview
         }},
        {head + "1\n\n\n0.5\n2\n2\n3\n15\nmm\n0\n0\n1\n",
         [](const TForm1& f) { EXPECT_TRUE(f.PreviewShown); }},
        {head + "1\n\n\n0.5\n2\n2\n3\n15\nmm\n0\n0\n0\n",
         [](const TForm1& f) { EXPECT_FALSE(f.PreviewShown); }},
        {head + "1\n\n\n0.5\n2\n2\n3\n15\n mm \n",
         [](const TForm1& f) { EXPECT_TRUE(f.RadioButton1.Checked); }},
        {head + "1\n\n\n0.5\n2\n2\n3\n15\nMM\n",
         [](const TForm1& f) { EXPECT_TRUE(f.RadioButton2.Checked); }},
        {head + "1\n\n\n0.5\n2\n2\n3\n15\n\n",
         [](const TForm1& f) { EXPECT_TRUE(f.RadioButton2.Checked); }},
        {"7\n8\n3\n4\n5\n",
         [](const TForm1& f) {
             EXPECT_EQ(f.Fmx, 7);
             EXPECT_EQ(f.ComboBox3.ItemIndex, 5);
             EXPECT_EQ(f.ComboBox4.ItemIndex, 0);
             EXPECT_EQ(f.Edit7.Text, u"3");
         }},
        {"x\n\n\n\n\n\n" + std::string(100, '9') + "\n",
         [](const TForm1& f) {
             EXPECT_EQ(f.Fmx, 0);
             EXPECT_EQ(f.Edit1.Text, std::u16string(100, u'9'));
         }},
        {head + "\x90\x7D\n",  // CP932 without a mark
         [](const TForm1& f) { EXPECT_EQ(f.Edit1.Text, u"\u56F3"); }},
    };
    for (const Case& c : cases) {
        Dialog d;
        WriteBytes(d.dir.File("tarvik.dat"), c.file);
        d.Show();
        c.check(*d.form);
    }
}

TEST(Settings, AFailedWriteLeavesNoFile) {
    Dialog d;
    d.Host(kWorkedHost);
    // A folder under the name of the settings file makes the write fail even for the superuser,
    // whom file permissions would not stop. The dialog must still finish, since the settings are
    // not part of the answer.
    std::filesystem::create_directory(d.dir.path() / "tarvik.dat");  // cannot be written
    d.Show();
    d.form->Button1Click();
    EXPECT_TRUE(d.window.closed);
    EXPECT_TRUE(std::filesystem::is_directory(d.dir.path() / "tarvik.dat"));
}

#ifdef TARVIK_HOST_PATH
// "pick" writes the exchange file and "run" answers it in place, so both need the same folder and
// this order. The comparison is by bytes, with CR LF and the font name in CP932.
TEST(StandInHost, PickThenRunWritesTheAnswer) {
    TempDir dir;
    const std::string d = "'" + dir.path().string() + "'";
    ASSERT_EQ(RunHost("pick " + d + " --p1 0,0 --p2 100,0 --p3 150,20"), 0);
    ASSERT_EQ(RunHost("run " + d + " --set ComboBox4=3"), 0);
    // The worked answer, with the width and the font that `pick` names.
    std::string want;
    for (const std::string& line : kWorkedAnswer) {
        if (line == "cn\"$") {
            want += "lw1\r\ncn\"$\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e\r\n";
        } else {
            want += line + "\r\n";
        }
    }
    EXPECT_EQ(ReadBytes(dir.File("JWC_TEMP.TXT")), want);
}

// Every path the host is given is its bytes: a folder named in CP932 (as
// a Japanese Windows names it, no UTF-8) is that folder, on every road.
TEST(StandInHost, PathsAreTheBytesGiven) {
    TempDir dir;
    const std::string folder = dir.path().string() + "/\x83\x65\x83\x58\x83\x67";
    // The quotes are for the shell. Text put right after the closing quote, as in the selection
    // file's name below, still belongs to the same word.
    const std::string q = "'" + folder + "'";
    const auto read = [](const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::ofstream(folder + "-sel\xE9.txt", std::ios::binary) << "0 0 10 0\r\n";
    ASSERT_EQ(
        RunHost("pick " + q + " --p1 0,0 --p2 100,0 --p3 150,20 --selection " + q + "-sel\xE9.txt"),
        0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // Exactly these two names may exist. A host that converted the bytes to another encoding would
    // have made a second folder beside them.
    EXPECT_EQ(names, (std::vector<std::string>{"\x83\x65\x83\x58\x83\x67",
                                               "\x83\x65\x83\x58\x83\x67-sel\xE9.txt"}));
    const std::string host = folder + "/JWC_TEMP.TXT";
    EXPECT_NE(read(host).find("0 0 10 0\r\n"), std::string::npos);
    const std::string out = dir.path().string() + "/out-\xE9.txt";
    const std::string dump = dir.path().string() + "/dump-\xE9.json";
    EXPECT_EQ(RunHost("dump '" + host + "' >'" + dump + "'"), 0);
    EXPECT_NE(read(dump).find("\"EntNo\":[{\"yn\":1,\"no\":0}]"), std::string::npos);
    EXPECT_EQ(RunHost("reemit '" + host + "' '" + out + "'"), 0);
    EXPECT_EQ(read(out), "lg0\r\nly0\r\nlc2\r\nlt1\r\nlw1\r\n0 0 10 0\r\n");
    EXPECT_EQ(RunHost("check '" + out + "'"), 0);
    EXPECT_EQ(RunHost("render '" + out + "' " + q + "/p.svg --host '" + host + "'"), 0);
    EXPECT_NE(read(folder + "/p.svg").find("<svg"), std::string::npos);
    // This comes last because it overwrites JWC_TEMP.TXT with the answer, and the commands before
    // it need the host's version.
    ASSERT_EQ(RunHost("run " + q), 0);
    EXPECT_NE(read(host).find("ci 150 2 150 90 180 1 0"), std::string::npos)
        << "the answer, in the same folder";
}

// Exit 3 means the dialog refused and stayed open, here for equal points or a field out of range.
// Exit 2 means the command line itself was wrong, such as an unknown field, a list index that is
// no number or half a point. A cancel is a normal end and gives 0.
TEST(StandInHost, RefusalsAndCancelLeaveTheFiles) {
    TempDir dir;
    const std::string d = "'" + dir.path().string() + "'";
    ASSERT_EQ(RunHost("pick " + d + " --p1 5,5 --p2 5,5 --p3 1,1 --utf8"), 0);
    const std::string before = ReadBytes(dir.File("JWC_TEMP.TXT"));
    EXPECT_EQ(before.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(RunHost("run " + d + " 2>/dev/null"), 3);
    EXPECT_EQ(RunHost("run " + d + " --set Edit7=0 2>/dev/null"), 3);
    EXPECT_EQ(RunHost("run " + d + " --cancel"), 0);
    EXPECT_EQ(ReadBytes(dir.File("JWC_TEMP.TXT")), before);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "tarvik.dat"));
    EXPECT_EQ(RunHost("run " + d + " --set Nothing=1 2>/dev/null"), 2);
    EXPECT_EQ(RunHost("run " + d + " --set ComboBox1=x 2>/dev/null"), 2);
    EXPECT_EQ(RunHost("pick " + d + " --p1 5 2>/dev/null"), 2);
}
// Every road of the stand-in host reports an input it cannot read, an
// output it cannot write and a lack of memory as a failure: one line on
// stderr and exit 1, never a crash nor an answer as if nothing were wrong.
TEST(StandInHost, FailuresAreReportedAsFailures) {
    TempDir dir;
    const std::string d = "'" + dir.path().string() + "'";
    ASSERT_EQ(RunHost("pick " + d + " --p1 0,0 --p2 100,0 --p3 150,20"), 0);
    const std::string in = "'" + dir.File("JWC_TEMP.TXT") + "'";
    const std::string err = dir.File("err.txt");
    // A drawing that reaches past what a picture's numbers hold.
    WriteBytes(dir.File("vast.txt"), "-1.7e308 -1.7e308 1.7e308 1.7e308\n");
    // Opening a FIFO to read waits until somebody writes to it. The host has to recognise it
    // first, or these cases would hang the test.
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    WriteBytes(dir.File("closed.txt"), "hp1 0 0\n");
    chmod(dir.File("closed.txt").c_str(), 0);
    // The superuser reads a file that is closed to everybody.
    const std::string closed = geteuid() == 0 ? "a folder" : "no permission";
    const std::string closedPath = geteuid() == 0 ? "/" : d + "/closed.txt";
    // Converters of pictures that fail, one way and another.
    std::filesystem::create_directories(dir.path() / "failing" / "bin");
    std::filesystem::create_directories(dir.path() / "killed" / "bin");
    // This fake creates an empty output file before it fails, which is what the check for p.png
    // further down depends on. It also writes a line to stderr that must not appear as a second
    // line of the host's report.
    WriteBytes(dir.File("failing/bin/rsvg-convert"),
               "#!/bin/sh\n: > \"$2\"\necho 'cannot load more elements' >&2\nexit 1\n");
    WriteBytes(dir.File("killed/bin/rsvg-convert"), "#!/bin/sh\nkill -9 $$\n");
    for (const char* fake : {"failing", "killed"}) {
        chmod(dir.File(std::string(fake) + "/bin/rsvg-convert").c_str(), 0755);
    }
    // The folder of the fake goes in front of the real PATH, so it is found before an installed
    // converter while sh and the other tools still work.
    const auto converter = [&](const char* fake) {
        return "PATH='" + dir.File(std::string(fake) + "/bin") + "':\"$PATH\"";
    };
    struct Case {
        std::string args;
        std::string said;
        std::string env = {};
    };
    const Case cases[] = {
        {"--version >/dev/full", "cannot write to standard output"},
        {"demo " + d + "/demo >/dev/full", "cannot write to standard output"},
        {"render " + in + " /dev/full", "cannot write /dev/full"},
        {"render " + d + "/vast.txt " + d + "/vast.svg", "beyond what a picture can show"},
        {"render " + in + " " + d + "/p.svg", "rsvg-convert failed (exit 1)", converter("failing")},
        {"render " + in + " " + d + "/p.svg", "rsvg-convert was killed", converter("killed")},
        {"dump /", "cannot read /: a folder"},
        {"dump /dev/zero", "cannot read /dev/zero: a device"},
        {"dump " + d + "/fifo", "fifo: a FIFO"},  // not waited on
        {"check " + d + "/fifo", "fifo: a FIFO"},
        {"pick " + d + "/p --p1 0,0 --p2 1,0 --p3 2,2 --selection " + d + "/fifo", "a FIFO"},
        {"dump " + closedPath, closed},
        {"render / " + d + "/p.svg", "cannot read /: a folder"},
        {"run " + d + "/empty", "JWC_TEMP.TXT を読み込めませんでした：ファイルが見つかりません"},
        {"reemit " + in + " " + d, "cannot write"},
        {"reemit " + in + " " + d + "/no/such/folder/out.txt", "no such folder"},
        {"reemit " + d + "/none.txt " + d + "/out.txt", "cannot read"},
        {"dump " + d + "/none.txt", "cannot read"},
        {"dump " + in + " >/dev/full", "cannot write the dump"},
        {"render " + d + "/none.txt " + d + "/p.svg", "cannot read"},
        {"reemit " + in + " " + d + "/out.txt", ""},  // the same, right: no failure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const int status = RunHost(c.args + " 2>'" + err + "'", c.env);
        const std::string said = ReadBytes(err);
        if (c.said.empty()) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_EQ(status, 1);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // Exactly one line end: a failure reported twice, or mixed with another program's message,
        // fails here.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "p.png")) << "no empty picture is left";

    // Points a host could not have picked are refused.
    for (const char* points : {"--p1 nan,0 --p2 1,0 --p3 2,2", "--p1 0,0 --p2 inf,0 --p3 2,2",
                               "--p1 0,0 --p2 1,0 --p3 2,2 --scale infinity"}) {
        EXPECT_EQ(RunHost("pick " + d + "/odd " + points + " 2>/dev/null"), 2) << points;
    }
}

// Out of memory, the host says so and exits 1 (run where the address space
// can be limited).
TEST(StandInHost, NotEnoughMemoryIsSaid) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than the limit";
#endif
    TempDir dir;
    std::string big;
    // 200000 separate lines, about 3.5 million bytes of text, which become many objects once
    // parsed.
    for (int k = 0; k < 200000; ++k) big += std::to_string(k) + " 0 1 " + std::to_string(k) + "\n";
    WriteBytes(dir.File("big.txt"), big);
    const std::string err = dir.File("err.txt");
    // The memory for the program and its libraries, and too little for the drawing.
    const int status = RunHost("dump '" + dir.File("big.txt") + "' >/dev/null 2>'" + err + "'",
                               "prlimit --as=40000000");
    // If prlimit is missing or cannot set the limit, its own message lands in the error file.
    // Nothing was tested then, so the case is skipped and not failed.
    if (ReadBytes(err).find("prlimit") != std::string::npos) GTEST_SKIP() << ReadBytes(err);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ReadBytes(err), "tarvik-host: not enough memory\n");
}
#endif
