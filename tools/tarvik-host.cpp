// tarvik-host: a stand-in for the CAD host. It writes host files, runs the
// command headless, shows what the library reads, and re-emits drawings.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DialogInput.h"
#include "HeadlessWindow.h"
#include "HostCheck.h"
#include "HostFile.h"
#include "HostSystem.h"
#include "HostUsage.h"
#include "JsonDump.h"
#include "JwwGaibu.h"
#include "Platform.h"
#include "Render.h"
#include "StrictNumbers.h"
#include "TextLines.h"
#include "Unicode.h"
#include "Unit1.h"

using namespace tarvik;

namespace {

constexpr int kOk = 0;
// The exit status tells a script what happened: a wrong command line gives 2, while 3 means that
// the dialog was still open after OK, with a field to correct or a message.
constexpr int kFailed = 1;  // an input could not be read, or an output written
constexpr int kUsage = 2;
constexpr int kRefused = 3;

// Returns the exit status, so that a caller can report and leave in one statement, as with Failed.
int Usage(const char* why = nullptr) {
    if (why) std::fprintf(stderr, "tarvik-host: %s\n", why);
    std::fputs(HostUsageText().c_str(), stderr);
    return kUsage;
}

int Failed(const std::string& what) {
    std::fprintf(stderr, "tarvik-host: %s\n", what.c_str());
    return kFailed;
}

// After printing to standard output: whether it all got there.
int Printed() {
    // Output is buffered, so a full disk may show up only at the flush; ferror remembers a write
    // that failed earlier.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        return Failed("cannot write to standard output");
    }
    return kOk;
}

// Reads an exchange file; false, having said why, when it could not be read.
bool ReadInput(TJGdata& jg, std::string_view name) {
    jg.OpenTempFile(HostPath(name));
    switch (jg.LastRead()) {
        case TJGdata::ReadOutcome::Read:
            return true;
        case TJGdata::ReadOutcome::NoFile:
        case TJGdata::ReadOutcome::Unreadable:
            Failed("cannot read " + std::string(name) + ": " +
                   std::string(ReadErrorText(jg.LastReadWhy())));
            return false;
        case TJGdata::ReadOutcome::TooLarge:
            Failed("cannot read " + std::string(name) + ": too large for an exchange file");
            return false;
        case TJGdata::ReadOutcome::OutOfMemory:
            // Thrown rather than reported here, so that main gives the same message for memory
            // running out anywhere.
            throw std::bad_alloc();
    }
    // Reached only by an outcome the switch does not name.
    return false;
}

// A number a host could have picked: finite.
bool ParseFinite(std::string_view s, double& v) { return ParseDouble(s, v) && std::isfinite(v); }

bool ParsePoint(std::string_view s, Point& p) {
    // The split is at the first comma: "150,20" gives x 150 and y 20. p.x may already be set when
    // y turns out bad, so p is of no use after a false.
    const size_t comma = s.find(',');
    return comma != std::string_view::npos && ParseFinite(s.substr(0, comma), p.x) &&
           ParseFinite(s.substr(comma + 1), p.y);
}

int Dump(const std::vector<std::string_view>& args) {
    if (args.size() != 1) return Usage();
    TJGdata jg;
    if (!ReadInput(jg, args[0])) return kFailed;
    // The text is built whole before the first byte is printed.
    const std::string json = DumpJson(jg);
    if (std::fwrite(json.data(), 1, json.size(), stdout) != json.size() ||
        std::fflush(stdout) != 0) {
        return Failed("cannot write the dump");
    }
    return kOk;
}

int Reemit(const std::vector<std::string_view>& args) {
    if (args.size() < 2) return Usage();
    bool polylines = false;
    // These values go to S_EntAll or S_EntAllp in the order given; each is -1 unless --override
    // replaces it.
    int a[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--polylines") {
            polylines = true;
        } else if (args[i] == "--override") {
            // The last of the eight values is at i + 8, which must be a valid index. With
            // --override at 2 and eight values there are 11 arguments, and 10 < 11 passes; with
            // seven values there are 10, and the line is refused.
            if (i + 8 >= args.size()) return Usage("--override takes eight integers");
            for (int k = 0; k < 8; ++k) {
                if (!ParseInt(args[i + 1 + k], a[k]))
                    return Usage("--override takes eight integers");
            }
            // Steps over the values; the loop's own ++i then moves on to the next option.
            i += 8;
        } else {
            return Usage();
        }
    }
    TJGdata jg;
    if (!ReadInput(jg, args[0])) return kFailed;
    jg.S_Init();
    if (polylines) {
        jg.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    } else {
        jg.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    }
    WriteError why = WriteError::None;
    if (!jg.SaveTempFile(HostPath(args[1]), &why)) {
        // Failed prints to stderr, which is not fully buffered, so the message is out before _Exit
        // ends the process without running destructors.
        std::_Exit(Failed("cannot write " + std::string(args[1]) + ": " +
                          std::string(WriteErrorText(why))));
    }
    // The job is done: the process ends here, and the system takes back the
    // drawing's memory at once, where freeing its records one by one would
    // only delay the end of a large job.
    std::fflush(nullptr);
    // _Exit need not write out what stdio still holds, so the flush has to stay ahead of it. No
    // destructor runs from here, and Reemit does not return to its caller.
    std::_Exit(kOk);
}

int Pick(const std::vector<std::string_view>& args) {
    if (args.empty()) return Usage();
    HostPicks picks;
    std::u16string selection;
    // 0,0 is a valid point, so whether a point was given has to be kept apart from its value.
    bool have[3] = {false, false, false};
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--utf8") {
            picks.utf8 = true;
            continue;
        }
        // Apart from --utf8 each option takes a value, so the value is fetched before the option's
        // name is looked at; an option in last place ends in the usage text.
        if (i + 1 >= args.size()) return Usage();
        const std::string_view v = args[++i];
        // Runs in parallel with names and have: entry k of each belongs to the same point.
        Point* targets[] = {&picks.p1, &picks.p2, &picks.p3};
        const char* names[] = {"--p1", "--p2", "--p3"};
        bool known = false;
        for (int k = 0; k < 3; ++k) {
            if (a == names[k]) {
                if (!ParsePoint(v, *targets[k])) return Usage("a point is X,Y, two finite numbers");
                have[k] = known = true;
            }
        }
        if (a == "--scale") {
            if (!ParseFinite(v, picks.scale)) return Usage("--scale takes a finite number");
            known = true;
        }
        if (a == "--selection") {
            if (!ReadSelection(v, selection)) return kFailed;
            known = true;
        }
        if (!known) return Usage();
    }
    if (!have[0] || !have[1] || !have[2]) return Usage("--p1, --p2 and --p3 are needed");
    const std::u16string dir = HostPath(args[0]);
    CreateFolder(dir);
    if (!WriteHostFile(dir, picks, selection)) {
        std::fprintf(stderr, "tarvik-host: cannot write %s\n",
                     PathBytes(JoinPath(dir, kTempFileName)).c_str());
        return 1;
    }
    return kOk;
}

int Run(const std::vector<std::string_view>& args) {
    if (args.empty()) return Usage();
    std::vector<std::string_view> settings;
    std::optional<std::string_view> style;
    bool cancel = false;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--cancel") {
            // A second --style fails the !style test and falls through to the usage text, whereas
            // --set may be repeated and keeps its order.
            cancel = true;
        } else if (args[i] == "--style" && i + 1 < args.size() && !style) {
            style = args[++i];
        } else if (args[i] == "--set" && i + 1 < args.size()) {
            settings.push_back(args[++i]);
        } else {
            return Usage();
        }
    }
    // The path places the program in the folder given as the first argument; no file of that name
    // is opened here.
    HeadlessWindow window(JoinPath(HostPath(args[0]), u"tarvik.exe"));
    TForm1 form(window);
    // Form and window refer to each other: the form takes the window when it is built, and the
    // window learns of the form here, before the dialog is shown.
    window.Attach(form);
    form.FormShow();
    // As a user picks a style first and then changes a field or two.
    if (style && !form.ApplyStyle(Utf8ToUtf16(*style))) {
        // Copied before the window is closed, so that closing cannot change the text to be
        // reported.
        const std::u16string said = form.LabelM.Caption;  // a damaged file, if it was
        window.CloseWindow();
        return Failed("no style " + std::string(*style) + " in " + Utf16ToUtf8(form.StylesFile) +
                      (said.empty() ? std::string() : ": " + Utf16ToUtf8(said)));
    }
    // Settings come after the style, so they win over its values, and a later --set wins over an
    // earlier one for the same field.
    for (const std::string_view s : settings) {
        if (!ApplySetting(form, s)) {
            window.CloseWindow();
            return Usage(("bad --set " + std::string(s)).c_str());
        }
    }
    // Checked only now, so a bad style or setting is reported even when the dialog is to be
    // cancelled.
    if (cancel) {
        form.Button2Click();
        return kOk;
    }
    form.Button1Click();
    // A closed window means that OK was accepted. If it is still open, the cases below tell a
    // field to correct from an exchange file that could not be read, and from any other message.
    if (window.closed) {
        // After OK, a message means the answer could not be written.
        if (window.message.empty()) return kOk;
        return Failed("message " + Utf16ToUtf8(window.message));
    }
    if (!window.focused.empty()) {
        // The name of the focused control goes to stderr, and the status is then kRefused, as for
        // a plain message.
        std::fprintf(stderr, "focus %s\n", window.focused.c_str());
    } else if (form.JG && form.JG->LastRead() != TJGdata::ReadOutcome::Read) {
        // An unreadable exchange file is a failure, not a refusal, so it ends with 1 and not 3.
        // The message is copied before the window closes.
        const std::u16string message = window.message;
        window.CloseWindow();  // as by the close box: nothing is written
        return Failed("message " + Utf16ToUtf8(message));
    } else {
        std::fprintf(stderr, "message %s\n", Utf16ToUtf8(window.message).c_str());
    }
    window.CloseWindow();  // as by the close box: nothing is written
    return kRefused;
}

// How long rsvg-convert may take to draw a picture.
constexpr int kPictureSeconds = 120;

// Writes the picture, and a PNG beside it when rsvg-convert is at hand; false,
// having said why, when either cannot be made.
bool WritePicture(const std::u16string& svgPath, const std::string& svg) {
    const std::string name = PathBytes(svgPath);
    // RenderSvg returns an empty string when the numbers overflow; without this test an empty file
    // would be written.
    if (svg.empty()) {
        Failed("cannot draw " + name + ": the drawing reaches beyond what a picture can show");
        return false;
    }
    WriteError why = WriteError::None;
    if (!WriteWholeFile(svgPath, svg, &why)) {
        Failed("cannot write " + name + ": " + std::string(WriteErrorText(why)));
        return false;
    }
    std::u16string png = svgPath;
    // "out/a.svg" becomes "out/a.png", while a name with another ending keeps it: "a.xml" becomes
    // "a.xml.png". A path that is just ".svg" is not cut down to nothing.
    if (png.size() > 4 && png.substr(png.size() - 4) == u".svg") png.resize(png.size() - 4);
    png += u".png";
    const ProgramEnd end = RunProgram({u"rsvg-convert", u"-o", png, svgPath}, kPictureSeconds);
    // The PNG is an extra: if the converter cannot be started, the SVG alone counts as success. If
    // it starts and then fails, the result is false, though the SVG stays on disk.
    if (end.how == ProgramEnd::How::NotStarted || end.Succeeded()) return true;
    DeleteFileSafe(png);  // no empty or half picture is left
    const std::string how = end.how == ProgramEnd::How::TimedOut
                                ? "took more than " + std::to_string(kPictureSeconds) + " s"
                            : end.how == ProgramEnd::How::Killed
                                ? "was killed"
                                : "failed (exit " + std::to_string(end.status) + ")";
    Failed("cannot make " + PathBytes(png) + ": rsvg-convert " + how +
           (end.said.empty() ? "" : ": " + end.said));
    return false;
}

int Render(const std::vector<std::string_view>& args) {
    // Either two arguments, the exchange file and the picture, or four, with --host and the host's
    // file after them.
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--host")) return Usage();
    TJGdata host;
    TJGdata file;
    const bool answer = args.size() == 4;
    if (answer) {
        if (!ReadInput(host, args[3])) return kFailed;
        file.Mojisyu = host.Mojisyu;  // an answer names only the text kind
    }
    if (!ReadInput(file, args[0])) return kFailed;
    // The host's file lends its text kinds and scales but is not drawn itself. The layer only
    // points at the two objects, so they must outlive the call to RenderSvg.
    const RenderLayer layer{&file, &(answer ? host : file).LGrpScale, true};
    return WritePicture(HostPath(args[1]), RenderSvg({layer})) ? kOk : kFailed;
}

// The worked example in one command: pick, run with the designed values,
// render the host's file with the answer over it.
int Demo(const std::vector<std::string_view>& args) {
    if (args.size() > 1) return Usage();
    const std::u16string dir = HostPath(args.empty() ? "tarvik-demo" : args[0]);
    if (!CreateFolder(dir)) {
        std::fprintf(stderr, "tarvik-host: cannot create %s\n", PathBytes(dir).c_str());
        return 1;
    }
    const std::u16string exchange = JoinPath(dir, kTempFileName);
    // A file left by an earlier run would bring its own values into the dialog and change the
    // example.
    DeleteFileSafe(JoinPath(dir, u"tarvik.dat"));  // the dialog's designed values
    HostPicks picks;
    picks.p1 = {0, 0}, picks.p2 = {100, 0}, picks.p3 = {150, 20};
    if (!WriteHostFile(dir, picks)) {
        std::fprintf(stderr, "tarvik-host: cannot write %s\n", PathBytes(exchange).c_str());
        return 1;
    }
    TJGdata host;
    // Read before the dialog runs, because the answer is written to the same path; afterwards the
    // host's drawing would be gone from it.
    host.OpenTempFile(exchange);

    HeadlessWindow window(JoinPath(dir, u"tarvik.exe"));
    TForm1 form(window);
    window.Attach(form);
    form.FormShow();
    form.ComboBox4.Select(3);
    form.Button1Click();

    TJGdata answer;
    answer.Mojisyu = host.Mojisyu;
    answer.OpenTempFile(exchange);
    const std::u16string picture = JoinPath(dir, u"answer.svg");
    // The host's layer comes first, so the answer is painted over it. Points are marked for the
    // host alone, and the host's scales size the texts of both.
    if (!WritePicture(picture, RenderSvg({{&host, &host.LGrpScale, true},
                                          {&answer, &host.LGrpScale, false}}))) {
        return kFailed;
    }
    // By now the exchange file holds the answer, so these lines are what the command wrote.
    ForEachTextLine(
        ReadTextFile(exchange, kMaxExchangeFileBytes).text,
        [](std::u16string_view line) { std::printf("%s\n", Utf16ToUtf8(line).c_str()); });
    std::printf("\npicture: %s\n", PathBytes(picture).c_str());
    return Printed();
}

int Main(int argc, char** argv) {
    // Must come first: argv[1] and the range from argv + 2 need at least two entries.
    if (argc < 2) return Usage();
    const std::string_view command = argv[1];
    // The views point into argv, which lasts as long as the process, so the commands may keep them
    // without copying.
    std::vector<std::string_view> args(argv + 2, argv + argc);
    // Help is looked for before the command runs, so a request for it never touches a file. After
    // a known command the text is asked for by that command's name, otherwise in general.
    if (command == "--help" || (IsHostSubcommand(command) && AsksForHelp(args))) {
        std::fputs(HostUsageText(command == "--help" ? "" : command).c_str(), stdout);
        return Printed();
    }
    if (command == "dump") return Dump(args);
    if (command == "reemit") return Reemit(args);
    if (command == "pick") return Pick(args);
    if (command == "run") return Run(args);
    if (command == "render") return Render(args);
    // Unlike its neighbours, check has its argument count tested here and not in a function of its
    // own.
    if (command == "check") return args.size() == 1 ? CheckAnswerFile(args[0]) : Usage();
    if (command == "demo") return Demo(args);
    if (command == "--version" && args.empty()) {
        std::printf("tarvik-host %s\n", TARVIK_VERSION);
        return Printed();
    }
    return Usage();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::bad_alloc&) {
        // Catches memory running out in any command, including the bad_alloc that ReadInput
        // throws, and turns it into status 1.
        return Failed("not enough memory");
    }
}
