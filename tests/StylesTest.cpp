// Named styles: kept in their own file beside the program, picked to set every
// value at once, overwritten and deleted only when the user says yes; a file
// that cannot be used never stops the dialog. And the tooltips that say what
// each field sets and what OK accepts there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "DialogFixture.h"
#include "DialogValues.h"

using namespace tarvik;
using tarvik::test::Dialog;
using tarvik::test::ReadBytes;
using tarvik::test::WriteBytes;
#ifdef TARVIK_HOST_PATH
using tarvik::test::RunHost;
#endif

namespace {

constexpr const char* kHost = "hp1 0 0\nhp2 100 0\nhp3 150 20\n";
constexpr const char* kStyles = "tarvik-styles.dat";
constexpr const char16_t* kDamaged = u"tarvik-styles.dat は壊れていて使えません";

using Values = std::vector<std::pair<std::string, std::u16string>>;

// Every value a style keeps, none as designed.
const Values kPlan = {
    {"ComboBox1", u"2"},    {"ComboBox2", u"11"}, {"ComboBox3", u"4"}, {"ComboBox4", u"5"},
    {"Edit1", u"1.5"},      {"Edit2", u"寸法="},  {"Edit3", u" mm"},   {"Edit4", u"0.8"},
    {"Edit5", u"1"},        {"Edit6", u"3"},      {"Edit7", u"4"},     {"Edit8", u"20"},
    {"RadioButton1", u"0"}, {"CheckBox1", u"1"},  {"CheckBox2", u"1"},
};

const std::string kPlanLines =
    "ComboBox1=2\r\nComboBox2=11\r\nComboBox3=4\r\nComboBox4=5\r\nEdit1=1.5\r\n"
    "Edit2=寸法=\r\nEdit3= mm\r\nEdit4=0.8\r\nEdit5=1\r\nEdit6=3\r\nEdit7=4\r\nEdit8=20\r\n"
    "RadioButton1=0\r\nCheckBox1=1\r\nCheckBox2=1\r\n";
const std::string kHeader = "\xEF\xBB\xBFtarvik-styles 1\r\n";

Values ValuesOf(const TForm1& form) {
    Values values;
    for (const DialogValue& v : DialogValues(form)) values.emplace_back(v.name, v.text);
    return values;
}

void Set(TForm1& form, const Values& values) {
    for (const auto& [name, text] : values) ASSERT_TRUE(SetDialogValue(form, name, text)) << name;
}

// A dialog shown with the plan's values kept under `name`.
void SavePlan(Dialog& d, std::u16string name) {
    Set(*d.form, kPlan);
    d.form->StyleName.Text = std::move(name);
    d.form->StyleSaveClick();
}

}  // namespace

TEST(Styles, SavedThenPickedInTheNextRunSetsEveryValue) {
    Dialog d;
    d.Host(kHost);
    d.Show();
    EXPECT_TRUE(d.form->StyleBox.Items.empty());
    EXPECT_TRUE(d.form->LabelM.Caption.empty());  // no file is no style yet, silently
    SavePlan(d, u"  平面図 ");
    EXPECT_EQ(ReadBytes(d.dir.File(kStyles)), kHeader + "[平面図]\r\n" + kPlanLines);
    EXPECT_EQ(d.window.paintedLabel, u"「平面図」を保存しました");
    EXPECT_EQ(d.form->StyleBox.Items, std::vector<std::u16string>{u"平面図"});
    EXPECT_EQ(d.form->StyleBox.ItemIndex, 0);
    d.form->Button2Click();  // the style is kept whatever closes the dialog
    EXPECT_FALSE(std::filesystem::exists(d.dir.path() / "tarvik.dat"));

    d.Show();
    EXPECT_EQ(d.form->Edit7.Text, u"3");  // as designed, until a style is picked
    EXPECT_EQ(d.form->StyleBox.Items, std::vector<std::u16string>{u"平面図"});
    d.form->StyleBox.Select(0);
    d.form->StyleBoxChange();
    EXPECT_EQ(ValuesOf(*d.form), kPlan);
    EXPECT_EQ(d.form->StyleName.Text, u"平面図");
    EXPECT_EQ(d.window.paintedLabel, u"スタイル「平面図」の値にしました");
    EXPECT_TRUE(d.form->RadioButton2.Checked);
}

TEST(Styles, OverwritingAndDeletingAskFirst) {
    Dialog d;
    d.Host(kHost);
    d.Show();
    SavePlan(d, u"詳細");
    SavePlan(d, u"平面");
    const std::string both = ReadBytes(d.dir.File(kStyles));
    EXPECT_TRUE(d.window.asked.empty());  // new names need no question

    d.form->Edit7.Text = u"9";
    d.form->StyleName.Text = u"詳細";
    d.window.answer = false;
    d.form->StyleSaveClick();
    EXPECT_EQ(d.window.asked, u"スタイル「詳細」を今の値で上書きしますか");
    EXPECT_EQ(ReadBytes(d.dir.File(kStyles)), both);
    d.form->StyleDeleteClick();
    EXPECT_EQ(d.window.asked, u"スタイル「詳細」を削除しますか");
    EXPECT_EQ(ReadBytes(d.dir.File(kStyles)), both);

    d.window.answer = true;
    d.form->StyleSaveClick();
    EXPECT_EQ(d.window.paintedLabel, u"「詳細」を上書きしました");
    std::string replaced = kPlanLines;
    replaced.replace(replaced.find("Edit7=4"), 7, "Edit7=9");
    // In its place, before the later one.
    EXPECT_EQ(ReadBytes(d.dir.File(kStyles)),
              kHeader + "[詳細]\r\n" + replaced + "[平面]\r\n" + kPlanLines);

    d.form->StyleDeleteClick();
    EXPECT_EQ(d.window.paintedLabel, u"「詳細」を削除しました");
    EXPECT_EQ(d.form->StyleBox.Items, std::vector<std::u16string>{u"平面"});
    EXPECT_EQ(d.form->StyleBox.ItemIndex, -1);
    EXPECT_TRUE(d.form->StyleName.Text.empty());
    d.form->StyleName.Text = u"平面";
    d.form->StyleDeleteClick();
    EXPECT_EQ(ReadBytes(d.dir.File(kStyles)), kHeader);  // none left
    EXPECT_EQ(d.form->Edit7.Text, u"9");                 // the values stay as they are
}

TEST(Styles, ANameIsNeededAndDeletingOneOfNoneSaysSo) {
    Dialog d;
    d.Host(kHost);
    d.Show();
    SavePlan(d, u" \u3000 ");
    EXPECT_EQ(d.window.paintedLabel, u"スタイルの名前を入力してください");
    EXPECT_FALSE(std::filesystem::exists(d.dir.path() / kStyles));
    d.form->StyleDeleteClick();
    EXPECT_EQ(d.window.paintedLabel, u"スタイルの名前を入力してください");
    d.form->StyleName.Text = u"ない";
    d.form->StyleDeleteClick();
    EXPECT_EQ(d.window.paintedLabel, u"「ない」という名前のスタイルはありません");
    EXPECT_TRUE(d.window.asked.empty());
    // A name with line breaks pasted in is kept on one line.
    SavePlan(d, u"a\r\nb");
    EXPECT_EQ(d.form->StyleBox.Items, std::vector<std::u16string>{u"a  b"});
}

// What the reader takes, and what makes a whole file unusable: the dialog
// then opens without styles, says so in its status line (no message box to
// dismiss) and answers as ever.
TEST(Styles, ADamagedFileOpensWithoutStylesAndSaysSoOnce) {
    const std::string plan = "[p]\r\n" + kPlanLines;
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::u16string> names;  // none: damaged
    };
    std::string cut = kHeader + plan;
    cut.resize(cut.size() - 13);  // the last value cut off
    std::string bare = "tarvik-styles 1\n\n[p]\n" + kPlanLines + "\n[q]\n" + kPlanLines;
    std::erase(bare, '\r');
    const Case cases[] = {
        {"two styles, no mark, LF, blank lines", bare, {u"p", u"q"}},
        {"no styles", kHeader, {}},
        {"empty, as cut short", "", {}},
        {"no header", plan, {}},
        {"a later version", "\xEF\xBB\xBFtarvik-styles 2\r\n" + plan, {}},
        {"a value before any name", kHeader + kPlanLines, {}},
        {"a value missing", cut, {}},
        {"an unknown value", kHeader + plan + "Edit9=1\r\n", {}},
        {"a value twice", kHeader + plan + "Edit1=2\r\n", {}},
        {"a list entry that is no number", kHeader + "[p]\r\nComboBox1=x\r\n" + kPlanLines, {}},
        {"a flag other than 0 or 1", kHeader + "[p]\r\nCheckBox1=2\r\n", {}},
        {"a name twice", kHeader + plan + plan, {}},
        {"a blank name", kHeader + "[ ]\r\n" + kPlanLines, {}},
        {"a line that is none", kHeader + plan + "junk\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog d;
        d.Host(kHost);
        WriteBytes(d.dir.File(kStyles), c.file);
        d.Show();
        EXPECT_EQ(d.form->StyleBox.Items, c.names);
        const bool damaged = c.names.empty() && c.file != kHeader;
        EXPECT_EQ(d.form->LabelM.Caption, damaged ? kDamaged : u"") << c.file;
        EXPECT_TRUE(d.window.message.empty());
        d.form->Button1Click();
        EXPECT_TRUE(d.window.closed);
    }
}

// A damaged file is the user's to mend: the first save keeps it beside the
// new one, and one too damaged to be read is not replaced at all.
TEST(Styles, ASaveNeverLosesADamagedFile) {
    const std::string damaged = kHeader + "[p]\r\njunk\r\n";
    {
        Dialog d;
        d.Host(kHost);
        WriteBytes(d.dir.File(kStyles), damaged);
        d.Show();
        SavePlan(d, u"q");
        EXPECT_TRUE(d.window.message.empty());
        EXPECT_EQ(
            d.form->LabelM.Caption,
            u"「q」を保存しました（壊れていたファイルは tarvik-styles.dat.damaged に残しました）");
        EXPECT_EQ(ReadBytes(d.dir.File("tarvik-styles.dat.damaged")), damaged);
        EXPECT_EQ(ReadBytes(d.dir.File(kStyles)), kHeader + "[q]\r\n" + kPlanLines);
        SavePlan(d, u"r");  // the copy is made once
        EXPECT_EQ(ReadBytes(d.dir.File("tarvik-styles.dat.damaged")), damaged);
    }
    {
        Dialog d;
        d.Host(kHost);
        const std::string huge(2 * 1024 * 1024, 'x');
        WriteBytes(d.dir.File(kStyles), huge);
        d.Show();
        EXPECT_EQ(d.form->LabelM.Caption, kDamaged);
        SavePlan(d, u"q");
        EXPECT_EQ(d.window.message, u"tarvik-styles.dat は読めないので上書きしません");
        EXPECT_EQ(ReadBytes(d.dir.File(kStyles)), huge);
        EXPECT_TRUE(d.form->StyleBox.Items.empty());
    }
}

// No file of styles there, and none can be written: saving says why.
TEST(Styles, AFolderInPlaceOfTheFileIsLeftAlone) {
    Dialog d;
    d.Host(kHost);
    std::filesystem::create_directory(d.dir.path() / kStyles);
    d.Show();
    EXPECT_TRUE(d.form->LabelM.Caption.empty());
    SavePlan(d, u"p");
    EXPECT_EQ(d.window.message,
              u"tarvik-styles.dat に書き込めませんでした：書き込みに失敗しました");
    EXPECT_TRUE(d.form->StyleBox.Items.empty());  // the book is as it was
    EXPECT_TRUE(std::filesystem::is_directory(d.dir.path() / kStyles));
}

#ifdef TARVIK_HOST_PATH
// The stand-in host takes a style as the dialog does when one is picked,
// and the --set values after it, as a user changes a field after picking.
TEST(Styles, RunTakesTheStyleThenTheSets) {
    Dialog d;
    d.Host(kHost);
    d.Show();
    SavePlan(d, u"平面図");
    d.form->Edit8.Text = u"30";
    d.form->Button1Click();
    const std::string picked = d.Answer();
    ASSERT_FALSE(picked.empty());

    Dialog ref;
    ref.Host(kHost);
    std::filesystem::copy_file(d.dir.path() / kStyles, ref.dir.path() / kStyles);
    const std::string dir = "'" + ref.dir.path().string() + "'";
    EXPECT_EQ(RunHost("run " + dir + " --set Edit8=30 --style 平面図"), 0);
    EXPECT_EQ(ref.Answer(), picked);
    EXPECT_EQ(ref.Settings(), d.Settings());
    EXPECT_EQ(RunHost("run " + dir + " --style 立面図 2>/dev/null"), 1);
    EXPECT_EQ(RunHost("run " + dir + " --style 平面図 --style 平面図 2>/dev/null"), 2);
    EXPECT_EQ(RunHost("run " + dir + " --style 2>/dev/null"), 2);
}
#endif

// Each field's and list's tooltip says what it sets and in which unit.
TEST(Tooltips, EveryFieldAndListSaysWhatItSets) {
    Dialog d;
    d.Host(kHost);
    d.Show();
    TForm1& f = *d.form;
    struct Case {
        std::u16string tip;
        const char16_t* says;
    };
    const Case cases[] = {
        {f.Tooltip(f.ComboBox1), u"1 点目（始点）の端に付ける印：線矢印か、作図先の点マーカ"},
        {f.Tooltip(f.ComboBox2), u"△ は 1 番と 11 番の 2 つ"},
        {f.Tooltip(f.ComboBox3), u"寸法値の文字種"},
        {f.Tooltip(f.ComboBox4), u"小数点以下の桁数"},
        {f.Tooltip(f.StyleBox), u"「保存」"},
        {f.Tooltip(f.Edit1), u"点マーカの大きさの倍率（線矢印には効きません）\n"},
        {f.Tooltip(f.Edit2), u"寸法値の前に付ける文字\n32 文字まで"},
        {f.Tooltip(f.Edit3), u"寸法値の後ろに付ける文字\n32 文字まで"},
        {f.Tooltip(f.Edit4), u"（単位 図寸mm）\nどの数も受け付けます（負の数も）"},
        {f.Tooltip(f.Edit5), u"（単位 図寸mm）\n"},
        {f.Tooltip(f.Edit6), u"（単位 図寸mm）\n"},
        {f.Tooltip(f.Edit7), u"線矢印の 2 本の線の長さ（単位 図寸mm）\n"},
        {f.Tooltip(f.Edit8), u"（単位 °）\n"},
        {f.Tooltip(f.RadioButton1), u"mm で"},
        {f.Tooltip(f.RadioButton2), u"ｍ で"},
        {f.Tooltip(f.CheckBox1), u"カンマ"},
        {f.Tooltip(f.CheckBox2), u"単位"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(c.tip.find(c.says), std::u16string::npos)
            << Utf16ToUtf8(c.tip) << " / " << Utf16ToUtf8(c.says);
    }
    TEdit stranger{"Edit1", u"1", 16};  // a control of no dialog
    EXPECT_TRUE(f.Tooltip(stranger).empty());
}

// The range a tooltip tells is the one OK checks: at and beside each bound.
TEST(Tooltips, TheRangeToldIsTheOneOkChecks) {
    struct Probe {
        const char16_t* text;
        bool accepted;
    };
    struct Case {
        TEdit TForm1::*field;
        const char16_t* range;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {&TForm1::Edit1, u"\nOK が受け付けるのは 0 より大きい数", {{u"0", false}, {u"1e-9", true}}},
        {&TForm1::Edit5, u"\nOK が受け付けるのは 0 以上の数", {{u"0", true}, {u"-1e-9", false}}},
        {&TForm1::Edit6, u"\nOK が受け付けるのは 0 以上の数", {{u"0", true}, {u"-1e-9", false}}},
        {&TForm1::Edit7,
         u"\nOK が受け付けるのは 0 より大きく 1000 以下の数",
         {{u"0", false}, {u"0.001", true}, {u"1000", true}, {u"1000.001", false}}},
        {&TForm1::Edit8,
         u"\nOK が受け付けるのは 0 より大きく 180 未満の数",
         {{u"0", false}, {u"0.001", true}, {u"179.999", true}, {u"180", false}}},
    };
    for (const Case& c : cases) {
        Dialog d;
        d.Host(kHost);
        d.Show();
        TEdit& field = (*d.form).*c.field;
        SCOPED_TRACE(field.Name);
        const std::u16string tip = d.form->Tooltip(field);
        EXPECT_TRUE(tip.ends_with(c.range)) << Utf16ToUtf8(tip);
        for (const Probe& p : c.probes) {
            field.Text = p.text;
            EXPECT_EQ(d.form->CheckForOk().field != &field, p.accepted) << Utf16ToUtf8(p.text);
        }
    }
}
