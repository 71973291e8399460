// Whatever the program is given: broken host files, broken settings, full
// disks, Japanese folder names and decimal-comma locales.
#include <gtest/gtest.h>

#include <functional>

#include "DialogFixture.h"
#include "HeadlessWindow.h"
#include "JwwGaibu.h"
#include "Platform.h"
#include "TestSupport.h"
#include "TextWrap.h"

#ifndef _WIN32
#include <locale.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace tarvik;
using namespace std::string_literals;
using tarvik::test::ReadBytes;
using tarvik::test::Reemitted;
#ifdef TARVIK_HOST_PATH
using tarvik::test::RunHost;
#endif
using tarvik::test::TempDir;
using tarvik::test::WriteBytes;

TEST(BadHostFiles, GiveDefaultsOrWhatTheLinesSay) {
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(const TJGdata&)> check;
        Integer answered = 0;  // entities the answer carries back
    };
    const std::string tenMegabytes(10 << 20, 'x');
    std::string manyTokens = "hp1 1 2";
    for (int k = 0; k < 100000; ++k) manyTokens += " 9";
    const Case cases[] = {
        {"empty", "", [](const TJGdata& g) { EXPECT_EQ(g.EntN + g.IPointN, 0); }},
        {"mark alone", "\xEF\xBB\xBF", [](const TJGdata& g) { EXPECT_TRUE(g.MojiCode); }},
        {"UTF-16 mark alone", "\xFF\xFE", [](const TJGdata& g) { EXPECT_FALSE(g.MojiCode); }},
        {"invalid UTF-8", "\xEF\xBB\xBFhp1 1 2\xFF\r\nhp2 3 4\xC3",
         [](const TJGdata& g) {
             EXPECT_EQ(g.IPoints[1].y, 0);  // "2" plus a broken byte is no number
             EXPECT_EQ(g.IPoints[2].y, 0);
             EXPECT_EQ(g.IPointN, 2);
         }},
        {"bytes that are no CP932 character", "ch 0 0 1 0 \"\x80\xA0\xFD\x81\x20\x85\x40 \x81",
         [](const TJGdata& g) {
             // Read as the host reads them, on every platform.
             ASSERT_EQ(g.EntTextN, 1);
             EXPECT_EQ(g.EntText[0].st, u"\u0080\uF8F0\uF8F1\u30FB\u30FB \u30FB");
         },
         1},
        {"odd UTF-16", "\xFF\xFEh\0p\0001\0 \0005\0 \0006\0\n"s,
         [](const TJGdata& g) { EXPECT_EQ(g.IPoints[1].y, 6); }},
        {"lone surrogates",
         "\xFF\xFE"
         "c\0h\0 \0"
         "0\0 \0"
         "0\0 \0"
         "1\0 \0"
         "0\0 \0\"\0\x00\xD8x\0"s,
         [](const TJGdata& g) {
             ASSERT_EQ(g.EntTextN, 1);
             EXPECT_EQ(g.EntText[0].st, u"\xD800x");
         },
         1},
        {"NUL ends the text", "hp1 1 1\r\nhp2 2 2\0hp3 3 3"s,
         [](const TJGdata& g) { EXPECT_EQ(g.IPointN, 2); }},
        {"CR only and mixed", "hp1 1 1\rhp2 2 2\n\rhp3 3 3\r\r\nhp4 4 4",
         [](const TJGdata& g) { EXPECT_EQ(g.IPointN, 4); }},
        {"a 10 MB line", "ch 0 0 1 0 \"" + tenMegabytes,
         [](const TJGdata& g) { EXPECT_EQ(g.EntText[0].st.size(), 10u << 20); }, 1},
        {"100,000 tokens", manyTokens, [](const TJGdata& g) { EXPECT_EQ(g.IPoints[1].y, 2); }},
        {"numbers out of range",
         "hp1 1e999 -1e999\nhp99999999999 1 1\nlc99999999999\nlt-2147483649\nlw$FFFFFFFF\n"
         "cn2147483648 1 1 1 1\nhs 1e400 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nci 0 0 1e-400\n",
         [](const TJGdata& g) {
             EXPECT_EQ(g.IPoints[1].x, 0);
             EXPECT_EQ(g.IPointN, 1);
             EXPECT_EQ(g.CurCol, 0);
             EXPECT_EQ(g.CurLtp, 0);
             EXPECT_EQ(g.CurWid, -1);
             EXPECT_EQ(g.CurMjs, 0);
             EXPECT_EQ(g.LGrpScale[0], 0);
             EXPECT_EQ(g.EntCirc[0].cr, 0);  // read, but too small to answer
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata jg;
        jg.ReadTempBytes(c.bytes);
        c.check(jg);
        // Whatever was read, the answer re-emitted from it reads back with
        // its entities, and answers the same again: nothing in it is mangled.
        TJGdata back;
        back.ReadTempBytes(Reemitted(jg));
        EXPECT_EQ(back.EntN, c.answered);
        const std::string answer = Reemitted(back);
        TJGdata again;
        again.ReadTempBytes(answer);
        EXPECT_EQ(Reemitted(again), answer);
    }
}

TEST(BadSettings, LineBreaksInTextsDoNotShiftTheLines) {
    TempDir dir;
    WriteBytes(dir.File("JWC_TEMP.TXT"), "hp1 0 0\nhp2 100 0\nhp3 150 20\n");
    {
        HeadlessWindow window(dir.File16("tarvik.exe"));
        TForm1 form(window);
        window.Attach(form);
        form.FormShow();
        form.Edit2.Text = u"a\r\nb\x1A";  // pasted with its line break; SUB ends a file
        form.Edit3.Text = u"c\nd\re";
        form.Edit3.Text.push_back(u'\0');
        form.CheckBox2.Checked = true;
        form.Button1Click();
        ASSERT_TRUE(window.closed);
    }
    HeadlessWindow window(dir.File16("tarvik.exe"));
    TForm1 form(window);
    window.Attach(form);
    form.FormShow();
    EXPECT_EQ(form.Edit2.Text, u"a  b ");
    EXPECT_EQ(form.Edit3.Text, u"c d e ");
    EXPECT_EQ(form.Edit4.Text, u"0.5");  // the lines after them stay in place
    EXPECT_TRUE(form.CheckBox2.Checked);
}

// A character cut short at the end of a line (a lead byte of the legacy code
// page, a UTF-8 sequence) decodes as a replacement and keeps the line break:
// the settings' lines and the host file's lines stay where they are.
TEST(BadSettings, ACharacterCutShortKeepsTheLineBreak) {
    struct Case {
        const char* name;
        std::string mark, cut;
        size_t decoded;  // "pre" and the replacements
    };
    const Case cases[] = {
        {"legacy lead byte", "", "pre\x81", 4},
        {"UTF-8 sequence", "\xEF\xBB\xBF", "pre\xE5\x9B", 5},  // one for each byte, as always
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteBytes(dir.File("JWC_TEMP.TXT"),
                   c.mark + "hp1 0 0\nch 0 0 1 0 \"" + c.cut + "\nhp2 100 0\r\nhp3 150 20\n");
        WriteBytes(dir.File("tarvik.dat"), c.mark + "10\n20\n1\n2\n3\n4\n2\n" + c.cut +
                                               "\nsuf\n0.5\n2\n2\n3\n15\nmm\n1\n1\n");
        HeadlessWindow window(dir.File16("tarvik.exe"));
        TForm1 form(window);
        window.Attach(form);
        form.FormShow();
        EXPECT_EQ(form.Edit2.Text.substr(0, 3), u"pre");
        EXPECT_EQ(form.Edit2.Text.size(), c.decoded);
        EXPECT_EQ(form.Edit3.Text, u"suf");
        EXPECT_EQ(form.Edit8.Text, u"15");
        ASSERT_EQ(form.JG->EntTextN, 1);
        EXPECT_EQ(form.JG->EntText[0].st.substr(0, 3), u"pre");
        EXPECT_EQ(form.JG->IPoints[2].x, 100);
        form.Button1Click();
        EXPECT_TRUE(window.closed) << window.focused;
    }
}

// Points so far apart, or a scale so large, that a number of the figure
// would not be finite: OK is refused with its own message and nothing is
// written. A distance that is large but finite is measured and drawn.
TEST(BadHostFiles, FiguresTooLargeToDrawAreRefused) {
    struct Case {
        const char* host;
        bool refused;
    };
    const Case cases[] = {
        {"hp1 -1e308 0\nhp2 1e308 0\nhp3 0 5\n", true},          // the distance overflows
        {"hp1 1e308 0\nhp2 1e308 1e100\nhp3 -1e308 0\n", true},  // a leader's radius does
        {"hs 1e308 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nhp1 0 0\nhp2 10 0\nhp3 0 5\n",
         true},  // the scale does
        {"hp1 0 0\nhp2 1e200 0\nhp3 0 5\n", false},
        {"hp1 0 0\nhp2 1e150 1e150\nhp3 0 5\n", false},  // the squares overflow, the distance not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        TempDir dir;
        WriteBytes(dir.File("JWC_TEMP.TXT"), c.host);
        HeadlessWindow window(dir.File16("tarvik.exe"));
        TForm1 form(window);
        window.Attach(form);
        form.FormShow();
        form.Button1Click();
        EXPECT_EQ(window.closed, !c.refused);
        EXPECT_EQ(window.message, c.refused ? PlainText(kTooLargeMessage) : u"");
        if (c.refused) {
            EXPECT_EQ(ReadBytes(dir.File("JWC_TEMP.TXT")), c.host);
            continue;
        }
        form.FormClose();
        TJGdata answer;
        answer.OpenTempFile(dir.File16("JWC_TEMP.TXT"));
        EXPECT_GE(answer.EntArcN, 1);
        EXPECT_EQ(answer.EntDimN, 1);
    }
}

TEST(BadSettings, HugeAndNegativeValues) {
    TempDir dir;
    WriteBytes(dir.File("JWC_TEMP.TXT"), "hp1 0 0\nhp2 100 0\nhp3 150 20\n");
    WriteBytes(dir.File("tarvik.dat"),
               "-2147483648\n99999999999\n99999\n-5\n11\n-1\n\n\n\n\n\n\n\n\n\n-1\n2147483647\n");
    HeadlessWindow window(dir.File16("tarvik.exe"));
    TForm1 form(window);
    window.Attach(form);
    form.FormShow();
    EXPECT_EQ(window.Left(), INT32_MIN);
    EXPECT_EQ(window.Top(), 0);
    EXPECT_EQ(form.ComboBox1.ItemIndex, -1);
    EXPECT_EQ(form.ComboBox2.ItemIndex, -1);
    EXPECT_EQ(form.ComboBox3.ItemIndex, -1);
    EXPECT_EQ(form.ComboBox4.ItemIndex, -1);
    EXPECT_TRUE(form.CheckBox1.Checked);
    EXPECT_TRUE(form.CheckBox2.Checked);
    form.Edit1.Text = u"1";  // the stored empty fields would fail the checks
    form.Edit5.Text = form.Edit6.Text = u"2";
    form.Edit7.Text = u"3";
    form.Edit8.Text = u"15";
    form.Button1Click();
    ASSERT_TRUE(window.closed);
    const std::string answer = ReadBytes(dir.File("JWC_TEMP.TXT"));
    // Metres with grouping and unit; the list without a selection: three decimals.
    EXPECT_NE(answer.find("\"0.100\x82\x8D\r\n"), std::string::npos) << answer;
}

#ifndef _WIN32
namespace {

// Runs `work` in a child process whose files may not grow beyond `limit`
// bytes, as on a full disk; returns the child's exit status.
int WithFileSizeLimit(rlim_t limit, const std::function<int()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        _exit(work());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

enum Fault { kFullDisk, kReadOnlyFolder, kFolderGone };
struct DiskFault {
    const char* name;
    Fault fault;
    const char16_t* reason;  // as the user is told
};
constexpr DiskFault kDiskFaults[] = {
    {"full disk", kFullDisk, u"ディスクの空きが足りません"},
    {"read-only folder", kReadOnlyFolder, u"このフォルダーに書き込む権限がありません"},
    {"folder gone", kFolderGone, u"フォルダーが見つかりません"},
};

// Shows the dialog of the program in `folder` and runs `save` on it with the
// fault struck, in a child process: a full disk, the folder read-only (and
// the program run as nobody, since the superuser writes anywhere), or the
// folder removed after the dialog was shown. 0 when `save` found what it
// wanted.
int SaveUnder(Fault fault, const std::filesystem::path& folder,
              const std::function<bool(TForm1&, HeadlessWindow&)>& save) {
    if (fault == kReadOnlyFolder) chmod(folder.c_str(), 0555);
    const int status = WithFileSizeLimit(fault == kFullDisk ? 30 : RLIM_INFINITY, [&] {
        if (fault == kReadOnlyFolder && geteuid() == 0 &&
            (setgid(65534) != 0 || setuid(65534) != 0)) {
            return 2;
        }
        HeadlessWindow window(Utf8ToUtf16((folder / "tarvik.exe").string()));
        TForm1 form(window);
        window.Attach(form);
        form.FormShow();
        if (fault == kFolderGone) std::filesystem::remove_all(folder);
        return save(form, window) ? 0 : 1;
    });
    chmod(folder.c_str(), 0755);
    return status;
}

size_t FilesIn(const std::filesystem::path& folder) {
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
    }
    return files;
}

const std::string kFaultHost = "hp1 0 0\nhp2 100 0\nhp3 150 20\n";

// A folder of its own in `top` for the program, with the host's file.
std::filesystem::path CommandFolder(const TempDir& top) {
    const std::filesystem::path folder = top.path() / "cmd";
    std::filesystem::create_directory(folder);
    WriteBytes((folder / "JWC_TEMP.TXT").string(), kFaultHost);
    return folder;
}

}  // namespace

// OK when the answer cannot be written: on a full disk, in a folder the user
// may not write to, in a folder that is gone. Nothing half-written remains,
// the host's file stays as the host wrote it (a failed save removes only
// what it made), the settings stay as they were, the user is told why, and
// the program ends normally.
TEST(FailingDisks, AFailedSaveKeepsTheSettingsAndSaysWhy) {
    const std::string settings =
        "\xEF\xBB\xBF"
        "10\r\n20\r\n1\r\n2\r\n3\r\n4\r\n2\r\n"
        "pre\r\nsuf\r\n0.5\r\n2\r\n2\r\n3\r\n15\r\nmm\r\n1\r\n1\r\n";
    for (const DiskFault& c : kDiskFaults) {
        SCOPED_TRACE(c.name);
        TempDir top;
        const std::filesystem::path folder = CommandFolder(top);
        WriteBytes((folder / "tarvik.dat").string(), settings);
        const int status = SaveUnder(c.fault, folder, [&](TForm1& form, HeadlessWindow& window) {
            form.ComboBox4.Select(1);  // a setting changed, that cannot be kept
            form.Button1Click();
            const std::u16string want =
                u"JWC_TEMP.TXT に作図結果を書き込めませんでした：" + std::u16string(c.reason);
            return window.closed && window.message == want;
        });
        EXPECT_EQ(status, 0);  // closed normally, having said why
        if (c.fault == kFolderGone) {
            EXPECT_FALSE(std::filesystem::exists(folder));
            continue;
        }
        EXPECT_EQ(ReadBytes((folder / "JWC_TEMP.TXT").string()), kFaultHost);
        EXPECT_EQ(ReadBytes((folder / "tarvik.dat").string()), settings);
        EXPECT_EQ(FilesIn(folder), 2u);  // no new file left beside them
    }
}

// A style saved where it cannot be written: the styles file and the styles
// the dialog offers stay as they were, nothing is left beside them, the user
// is told why, and the dialog goes on.
TEST(FailingDisks, AFailedStyleSaveKeepsTheStylesAndSaysWhy) {
    for (const DiskFault& c : kDiskFaults) {
        SCOPED_TRACE(c.name);
        TempDir top;
        const std::filesystem::path folder = CommandFolder(top);
        std::string styles;
        {
            HeadlessWindow window(Utf8ToUtf16((folder / "tarvik.exe").string()));
            TForm1 form(window);
            window.Attach(form);
            form.FormShow();
            form.StyleName.Text = u"平面図";
            form.StyleSaveClick();
            form.Button2Click();
            styles = ReadBytes((folder / "tarvik-styles.dat").string());
            ASSERT_GT(styles.size(), 30u);  // beyond the full disk's room
        }
        const int status = SaveUnder(c.fault, folder, [&](TForm1& form, HeadlessWindow& window) {
            form.StyleName.Text = u"詳細";
            form.StyleSaveClick();
            const std::u16string want =
                u"tarvik-styles.dat に書き込めませんでした：" + std::u16string(c.reason);
            const bool kept = form.StyleBox.Items == std::vector<std::u16string>{u"平面図"};
            return !window.closed && window.message == want && kept;
        });
        EXPECT_EQ(status, 0);
        if (c.fault == kFolderGone) continue;
        EXPECT_EQ(ReadBytes((folder / "tarvik-styles.dat").string()), styles);
        EXPECT_EQ(FilesIn(folder), 2u);
    }
}

// A writer killed halfway leaves the old file whole; one destroyed without
// Close leaves it too, and nothing beside it: not even the killed writer's
// new file, which it swept.
TEST(FailingDisks, AnUnfinishedWriteLeavesTheOldFile) {
    TempDir dir;
    const std::string name = dir.File("JWC_TEMP.TXT");
    WriteBytes(name, "old");
    const pid_t pid = fork();
    if (pid == 0) {
        FileWriter file(Utf8ToUtf16(name));
        file.Write(std::string(size_t{3} << 20, 'n'));
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadBytes(name), "old");
    {
        FileWriter file(Utf8ToUtf16(name));
        file.Write("new");
    }
    EXPECT_EQ(ReadBytes(name), "old");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        if (entry.path().filename() != "JWC_TEMP.TXT") ++files;
    }
    EXPECT_EQ(files, 0u);
}

// Things that are no settings or host file of ours: a folder, a pipe
// (reading would wait for a writer), endless devices, a file far too large
// to hold; and how reading the host file names each.
struct Oddity {
    const char* name;
    void (*make)(const std::string& path);
    TJGdata::ReadOutcome read;
    ReadError what;
};
const Oddity kOddities[] = {
    {"folder", [](const std::string& p) { ASSERT_TRUE(std::filesystem::create_directory(p)); },
     TJGdata::ReadOutcome::Unreadable, ReadError::Folder},
    {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
     TJGdata::ReadOutcome::Unreadable, ReadError::Fifo},
    {"link to /dev/zero",
     [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
     TJGdata::ReadOutcome::Unreadable, ReadError::Device},
    {"link to /dev/full",
     [](const std::string& p) { ASSERT_EQ(symlink("/dev/full", p.c_str()), 0); },
     TJGdata::ReadOutcome::Unreadable, ReadError::Device},
    {"sparse 1 TB",
     [](const std::string& p) {
         WriteBytes(p, "");
         std::filesystem::resize_file(p, std::uintmax_t{1} << 40);
     },
     TJGdata::ReadOutcome::TooLarge, ReadError::TooLarge},
};

TEST(BadSettings, OddThingsInPlaceOfTheSettingsFile) {
    for (const Oddity& odd : kOddities) {
        SCOPED_TRACE(odd.name);
        TempDir dir;
        WriteBytes(dir.File("JWC_TEMP.TXT"), "hp1 0 0\nhp2 100 0\nhp3 150 20\n");
        odd.make(dir.File("tarvik.dat"));
        const auto kind = std::filesystem::symlink_status(dir.File("tarvik.dat")).type();
        HeadlessWindow window(dir.File16("tarvik.exe"));
        TForm1 form(window);
        window.Attach(form);
        form.FormShow();  // the defaults, silently
        EXPECT_EQ(window.Left(), 50);
        EXPECT_EQ(form.Edit1.Text, u"1");
        form.Button1Click();
        EXPECT_TRUE(window.closed);
        EXPECT_NE(ReadBytes(dir.File("JWC_TEMP.TXT")).find("\"100\r\n"), std::string::npos);
        // Saving replaces a regular file only; anything else stays as it was.
        if (kind != std::filesystem::file_type::regular) {
            EXPECT_EQ(std::filesystem::symlink_status(dir.File("tarvik.dat")).type(), kind);
        }
    }
}

// Never waited on nor read whole; what is no regular file is no styles file
// and is left in place, while a file too large to be one is said.
TEST(BadSettings, OddThingsInPlaceOfTheStylesFile) {
    for (const Oddity& odd : kOddities) {
        SCOPED_TRACE(odd.name);
        tarvik::test::Dialog d;
        d.Host(kFaultHost);
        const std::string styles = d.dir.File("tarvik-styles.dat");
        odd.make(styles);
        const auto kind = std::filesystem::symlink_status(styles).type();
        d.Show();
        EXPECT_TRUE(d.form->StyleBox.Items.empty());
        const bool regular = kind == std::filesystem::file_type::regular;
        EXPECT_EQ(d.form->LabelM.Caption.empty(), !regular);
        d.form->StyleName.Text = u"p";
        d.form->StyleSaveClick();
        if (!regular) {
            EXPECT_EQ(std::filesystem::symlink_status(styles).type(), kind);
        }
        d.form->Button1Click();
        EXPECT_TRUE(d.window.closed);
    }
}

// Read as none, and said so: the dialog stays open for the user to cancel.
TEST(BadHostFiles, OddThingsInPlaceOfTheHostFileCountAsNone) {
    for (const Oddity& odd : kOddities) {
        SCOPED_TRACE(odd.name);
        TempDir dir;
        odd.make(dir.File("JWC_TEMP.TXT"));
        HeadlessWindow window(dir.File16("tarvik.exe"));
        TForm1 form(window);
        window.Attach(form);
        form.FormShow();
        EXPECT_EQ(form.JG->IPointN, 0);
        form.Button1Click();
        EXPECT_FALSE(window.closed);
        EXPECT_EQ(form.JG->LastRead(), odd.read);
        EXPECT_EQ(form.JG->LastReadWhy(), odd.what);
        EXPECT_EQ(window.message, PlainText(ReadFailedMessage(odd.read, odd.what)));
    }
    EXPECT_EQ(PlainText(ReadFailedMessage(TJGdata::ReadOutcome::TooLarge)),
              u"JWC_TEMP.TXT を読み込めませんでした：ファイルが大きすぎます");
    // What stands there is said, not "not found".
    EXPECT_EQ(PlainText(ReadFailedMessage(TJGdata::ReadOutcome::Unreadable, ReadError::Folder)),
              u"JWC_TEMP.TXT を読み込めませんでした：ファイルではなくフォルダーです");
    EXPECT_EQ(PlainText(ReadFailedMessage(TJGdata::ReadOutcome::Unreadable, ReadError::Fifo)),
              u"JWC_TEMP.TXT を読み込めませんでした：ファイルではなく名前付きパイプです");
    EXPECT_EQ(
        PlainText(ReadFailedMessage(TJGdata::ReadOutcome::Unreadable, ReadError::NoPermission)),
        u"JWC_TEMP.TXT を読み込めませんでした：読み取る権限がありません");
    EXPECT_EQ(ReadFailedMessage(TJGdata::ReadOutcome::Read), u"");
}

TEST(Locales, DecimalCommaForTheValueTextOnly) {
    locale_t de = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    if (de == static_cast<locale_t>(0)) GTEST_SKIP() << "de_DE.UTF-8 is not generated here";
    freelocale(de);
#ifdef TARVIK_HOST_PATH
    TempDir dir;
    const std::string d = "'" + dir.path().string() + "'";
    ASSERT_EQ(RunHost("pick " + d + " --p1 0,0 --p2 1234.5678,0 --p3 1300,20"), 0);
    ASSERT_EQ(RunHost("run " + d + " --set CheckBox1=1 --set ComboBox4=3", "LC_ALL=de_DE.UTF-8"),
              0);
    const std::string answer = ReadBytes(dir.File("JWC_TEMP.TXT"));
    EXPECT_NE(answer.find("\"1.234,568\r\n"), std::string::npos) << answer;
    EXPECT_NE(answer.find("ci 1300 2 1300 90 180 1 0\r\n"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("1300,"), std::string::npos);
#endif
}

#ifdef TARVIK_HOST_PATH
TEST(Paths, JapaneseFolderWithSpaces) {
    TempDir dir;
    const std::string folder = dir.File("図面 フォルダ 1");
    ASSERT_EQ(RunHost("pick '" + folder + "' --p1 0,0 --p2 100,0 --p3 150,20 --utf8"), 0);
    ASSERT_EQ(RunHost("run '" + folder + "' --set ComboBox4=3"), 0);
    const std::string answer = ReadBytes(folder + "/JWC_TEMP.TXT");
    EXPECT_EQ(answer.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(answer.find("\"100.000\r\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Utf8ToUtf16(folder)) / "tarvik.dat"));
}
#endif
#endif
