// Benchmarks of the exchange library on large host files, each figure next to
// the machine's floor for the same bytes (`cat IN > OUT`, a streaming copy into
// a fresh file) taken in interleaved pairs, the peak memory of the whole
// re-emission as a multiple of the file, and one whole use of the command next
// to starting two trivial processes.
//
//   tarvik-bench DATA_DIR [TARVIK_HOST]
//
// Host files of 10k, 100k and 1M entities are generated once into DATA_DIR
// (CP932 and UTF-8 with the mark). Every measurement runs in a child process
// of its own, so that its peak resident memory is its own.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "HeadlessWindow.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Platform.h"
#include "Unicode.h"

using namespace tarvik;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// A realistic selection: attribute changes, every entity kind, polylines,
// dimensions and Japanese texts; half of the coordinates full precision.
std::u16string MakeHostText(int entities) {
    std::mt19937 random(42);
    std::uniform_real_distribution<double> coord(-5000, 5000);
    // Half of the numbers as typed (four decimals at most), half as a CAD
    // program computes them (intersections, rotations, offsets): 15
    // significant digits.
    bool computed = false;
    auto num = [&] {
        computed = !computed;
        const double v = coord(random);
        return FloatToText(computed ? v : std::round(v * 1e4) / 1e4);
    };
    std::u16string t;
    t.reserve(static_cast<size_t>(entities) * 48);
    auto line = [&t](const std::u16string& s) {
        t += s;
        t += u"\r\n";
    };
    line(u"file=C:\\図面\\plan.dat");
    line(u"hs 1 2 5 10 20 50 100 1 1 1 1 1 1 1 1 1");
    line(u"hzs 841 594");
    line(u"hcw 2 2.5 3 3.5 4 5 6 7 8 10");
    line(u"hch 2 2.5 3 3.5 4 5 6 7 8 10");
    line(u"hcd 0 0 0 0 0.5 0.5 0.5 1 1 1");
    line(u"hcc 1 2 3 4 5 6 7 8 9 2");
    line(u"hp1 0 0");
    line(u"hp2 100 0");
    line(u"hp3 150 20");
    int n = 0;
    while (n < entities) {
        if (n % 10 == 0) {
            line(u"lg" + IntToText(n / 10 % 16 < 10 ? n / 10 % 10 : 10));
            line(u"ly" + IntToText(n / 30 % 10));
            line(u"lc" + IntToText(1 + n / 10 % 9));
            line(u"lt" + IntToText(1 + n / 20 % 5));
            line(u"lw" + IntToText(n / 50 % 3));
        }
        switch (n % 20) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
                line(num() + u" " + num() + u" " + num() + u" " + num());
                break;
            case 6: {
                line(u"pl");
                double x = coord(random), y = coord(random);
                for (int k = 0; k < 4 && n < entities; ++k, ++n) {
                    const double nx = x + 10 * (k + 1), ny = y - 5 * k;
                    line(FloatToText(x) + u" " + FloatToText(y) + u" " + FloatToText(nx) + u" " +
                         FloatToText(ny));
                    x = nx, y = ny;
                }
                line(u"#");
                continue;  // the segments counted themselves
            }
            case 7:
                line(u"ci " + num() + u" " + num() + u" 25.5");
                break;
            case 8:
                line(u"ci " + num() + u" " + num() + u" 12 30 270 1 0");
                break;
            case 9:
                line(u"cn" + IntToText(1 + n % 10));
                line(u"ch " + num() + u" " + num() + u" 10 0 \"寸法テキスト " + IntToText(n));
                break;
            case 10:
                line(u"pn5");
                line(u"pt " + num() + u" " + num());
                break;
            case 11:
                line(u"pt " + num() + u" " + num() + u" 1 45 3");
                break;
            case 12:
                line(u"msg");
                line(num() + u" 100 " + num() + u" 100");
                line(u"cs " + num() + u" 101 10 0 \"1,234.5mm");
                break;
            case 13:
                line(u"BL " + num() + u" " + num() + u" 部品A");
                break;
            case 14:
                line(u"lc10 " + IntToText(n % 16777216));
                line(u"sl 0 0 10 0 10 10");
                break;
            case 15:
                line(u"sl " + num() + u" 0 10 0 10 10 0 10");
                break;
            case 16:
                line(u"sc " + num() + u" " + num() + u" 5 1 0 0 90 5");
                break;
            case 17:
                line(u"so " + num() + u" " + num() + u" 5 1 0 0 90 2");
                break;
            case 18:
                line(u"z3");
                line(u"ci " + num() + u" " + num() + u" 8");
                break;
            default:
                line(u"cz " + num() + u" " + num() + u" 7.0711 7.0711 \"注記");
                break;
        }
        ++n;
    }
    return t;
}

std::string ReadBytes(const std::string& path) {
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return bytes;
    struct stat st {};
    fstat(fd, &st);
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t r = read(fd, bytes.data() + done, bytes.size() - done);
        if (r <= 0) break;
        done += static_cast<size_t>(r);
    }
    close(fd);
    return bytes;
}

struct Result {
    double seconds = 0;
    double value = 0;  // bytes, lines
    long peakKb = 0;
};

// Runs `work` in a child process and returns its time, value and peak memory.
Result InChild(const std::function<Result()>& work) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Result r = work();
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        r.peakKb = usage.ru_maxrss;
        if (write(fds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    Result r;
    if (read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r = {};
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return r;
}

// Runs a program once (stdout into `out`, made anew unless `overwrite`, when
// given) and returns its time and peak memory.
constexpr bool kOverwrite = true;
Result Spawn(std::vector<std::string> argv, const std::string& out = {}, bool overwrite = false) {
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    if (!out.empty() && !overwrite) std::remove(out.c_str());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!out.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return {};
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    return Result{Seconds(t0, Clock::now()), 0, usage.ru_maxrss};
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Interleaved pairs: each figure is taken once per pair, next to the floor
// taken in the same pair, and quoted as the median of its pair ratios, so
// that a machine whose speed drifts during the run compares like with like.
class Pairs {
public:
    void Floor(double seconds) { floor_.push_back(seconds); }
    // A figure of the pair the last floor began.
    void Add(const std::string& name, double seconds) {
        Figure& f = figures_[Index(name)].second;
        f.seconds.push_back(seconds);
        f.ratios.push_back(seconds / floor_.back());
    }
    double FloorMedian() const { return Median(floor_); }
    double SecondsMedian(const std::string& name) { return Median(Of(name).seconds); }
    double RatioMedian(const std::string& name) { return Median(Of(name).ratios); }
    size_t Count() const { return floor_.size(); }

private:
    struct Figure {
        std::vector<double> seconds, ratios;
    };
    std::vector<double> floor_;
    std::vector<std::pair<std::string, Figure>> figures_;

    size_t Index(const std::string& name) {
        for (size_t k = 0; k < figures_.size(); ++k) {
            if (figures_[k].first == name) return k;
        }
        figures_.push_back({name, {}});
        return figures_.size() - 1;
    }
    Figure& Of(const std::string& name) { return figures_[Index(name)].second; }
};

// The answer's bytes written into a fresh file, as saving writes them, and
// then put on the disk: the time of the sync alone.
double SyncSeconds(const std::string& path, const std::string& bytes) {
    std::remove(path.c_str());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 0;
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    const auto t0 = Clock::now();
    fdatasync(fd);
    const double seconds = Seconds(t0, Clock::now());
    close(fd);
    std::remove(path.c_str());
    return seconds;
}

// The dialog's preview with the 1M-entity selection as its context: opening
// the dialog (reading the file), the preview's one-time set-up, then each
// keystroke from the changed field to the pane's shapes, and what painting
// asks of the context when the view moves.
void PreviewKeystrokes(const std::string& dir, const std::string& name) {
    const std::string folder = dir + "/preview";
    mkdir(folder.c_str(), 0755);
    const std::string exchange = folder + "/JWC_TEMP.TXT";
    std::remove(exchange.c_str());
    char* data = realpath((dir + "/" + name).c_str(), nullptr);
    const bool linked = data && symlink(data, exchange.c_str()) == 0;
    std::free(data);
    if (!linked) return;
    std::remove((folder + "/tarvik.dat").c_str());

    HeadlessWindow window(Utf8ToUtf16(folder + "/tarvik.exe"));
    TForm1 form(window);
    window.Attach(form);
    const auto t0 = Clock::now();
    form.FormShow();
    const auto t1 = Clock::now();
    form.UpdatePreview();
    const auto t2 = Clock::now();

    // Keystrokes: the text's distance typed anew, the markers chosen anew.
    constexpr int kKeystrokes = 400;
    std::vector<double> keystroke, context;
    std::vector<uint32_t> shown;
    size_t inView = 0;
    for (int k = 0; k < kKeystrokes; ++k) {
        form.Edit4.Text = k % 2 ? u"0.75" : u"0.5";
        form.ComboBox1.Select(k % 12);
        const auto a = Clock::now();
        form.UpdatePreview();
        const auto b = Clock::now();
        inView = shown.size() +
                 form.preview.ContextInView(form.preview.Frame(), kMaxContextShapes, shown);
        const auto c = Clock::now();
        keystroke.push_back(Seconds(a, b));
        context.push_back(Seconds(b, c));
    }
    // The whole drawing in view: every shape of the selection is thinned.
    const ShapeBox whole = Bounds(form.preview.Context());
    std::vector<double> dense;
    size_t denseInView = 0;
    for (int k = 0; k < 20; ++k) {
        const auto a = Clock::now();
        denseInView = shown.size() + form.preview.ContextInView(whole, kMaxContextShapes, shown);
        dense.push_back(Seconds(a, Clock::now()));
    }
    std::sort(keystroke.begin(), keystroke.end());
    std::sort(context.begin(), context.end());
    std::sort(dense.begin(), dense.end());
    std::printf(
        "\n| preview, %s as context | opening (reading) | set-up, once | keystroke median | "
        "keystroke max | context in view, median | shapes in view | whole drawing in view, "
        "median | shapes in view "
        "|\n|---|---|---|---|---|---|---|---|---|\n",
        name.c_str());
    std::printf(
        "| %zu shapes | %.1f ms | %.1f ms | %.3f ms | %.3f ms | %.2f ms | %zu | %.2f ms | %zu |\n",
        form.preview.Context().shapes.size(), Seconds(t0, t1) * 1e3, Seconds(t1, t2) * 1e3,
        keystroke[keystroke.size() / 2] * 1e3, keystroke.back() * 1e3,
        context[context.size() / 2] * 1e3, inView, dense[dense.size() / 2] * 1e3, denseInView);
    form.Button2Click();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tarvik-bench DATA_DIR [TARVIK_HOST]\n");
        return 2;
    }
    const std::string dir = argv[1];
    mkdir(dir.c_str(), 0755);
    const std::string host = argc >= 3 ? argv[2] : "";
    std::printf(
        "| file | MB | `cat IN > OUT` | into a fresh file | OpenTempFile | × cat | answering + "
        "saving | × cat | sync | × cat without the sync | `reemit --polylines` | × cat | × (cat + "
        "sync) | × fresh copy | peak MB | peak / file | pairs |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const int entities : {10000, 100000, 1000000}) {
        for (const bool utf8 : {false, true}) {
            const std::string name =
                std::to_string(entities / 1000) + "k-" + (utf8 ? "utf8" : "cp932") + ".txt";
            const std::string path = dir + "/" + name;
            struct stat st {};
            if (stat(path.c_str(), &st) != 0) {
                // Generated once, in a child: a child process inherits its
                // parent's peak memory as its own, so the parent stays small.
                InChild([&] {
                    const std::u16string text = MakeHostText(entities);
                    WriteWholeFile(
                        Utf8ToUtf16(path),
                        utf8 ? std::string(kUtf8Bom) + Utf16ToUtf8(text) : EncodeLegacy(text));
                    return Result{};
                });
                stat(path.c_str(), &st);
            }
            const std::string out = dir + "/out-" + name;
            const int pairs = entities >= 1000000 ? 11 : 15;
            Pairs p;
            long peakKb = 0;
            std::string written;
            // Not counted: the files each pair writes over, and warm caches.
            Spawn({"cat", path}, out + ".cat");
            if (!host.empty()) Spawn({host, "reemit", path, out + ".reemit", "--polylines"});
            for (int pair = 0; pair < pairs; ++pair) {
                // The floor: `cat IN > OUT` as a shell runs it, over the OUT
                // of the pair before (truncated, as the whole job below
                // replaces its answer of the pair before); beside it the
                // same copy into a fresh file.
                p.Floor(Spawn({"cat", path}, out + ".cat", kOverwrite).seconds);
                p.Add("fresh", Spawn({"cat", path}, out + ".fresh").seconds);
                std::remove((out + ".fresh").c_str());
                p.Add("read",
                      InChild([&] {
                          const auto t0 = Clock::now();
                          TJGdata jg;
                          jg.OpenTempFile(Utf8ToUtf16(path));
                          return Result{Seconds(t0, Clock::now()), static_cast<double>(jg.EntN), 0};
                      }).seconds);
                p.Add("answer", InChild([&] {
                                    TJGdata jg;
                                    jg.OpenTempFile(Utf8ToUtf16(path));
                                    const auto t0 = Clock::now();
                                    jg.S_Init();
                                    jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
                                    jg.SaveTempFile(Utf8ToUtf16(out));
                                    return Result{Seconds(t0, Clock::now()), 0, 0};
                                }).seconds);
                if (written.empty()) written = ReadBytes(out);
                p.Add("sync", SyncSeconds(out + ".sync", written));
                // The whole job in a process of its own: read, re-emit, save.
                if (!host.empty()) {
                    const Result whole =
                        Spawn({host, "reemit", path, out + ".reemit", "--polylines"});
                    p.Add("whole", whole.seconds);
                    peakKb = std::max(peakKb, whole.peakKb);
                }
            }
            for (const char* made : {"", ".cat", ".reemit"}) std::remove((out + made).c_str());
            const double cat = p.FloorMedian(), sync = p.SecondsMedian("sync");
            const double mb = static_cast<double>(st.st_size) / 1e6;
            const double peakMb = static_cast<double>(peakKb) * 1024 / 1e6;
            std::printf(
                "| %s | %.1f | %.1f ms | %.1f ms | %.1f ms | %.1f× | %.1f ms | %.1f× | %.1f ms | "
                "%.1f× | %.1f ms | %.1f× | %.1f× | %.1f× | %.0f | %.2f× | %zu |\n",
                name.c_str(), mb, cat * 1e3, p.SecondsMedian("fresh") * 1e3,
                p.SecondsMedian("read") * 1e3, p.RatioMedian("read"),
                p.SecondsMedian("answer") * 1e3, p.RatioMedian("answer"), sync * 1e3,
                (p.SecondsMedian("answer") - sync) / cat, p.SecondsMedian("whole") * 1e3,
                p.RatioMedian("whole"), p.SecondsMedian("whole") / (cat + sync),
                p.SecondsMedian("whole") / p.SecondsMedian("fresh"), peakMb, peakMb / mb,
                p.Count());
            std::fflush(stdout);
        }
    }

    if (!host.empty()) {
        // One whole use of the command on a small host file against starting
        // and ending two trivial processes, in interleaved pairs.
        const std::string use = dir + "/use";
        Pairs p;
        for (int i = 0; i < 31; ++i) {
            p.Floor(Spawn({"true"}).seconds + Spawn({"true"}).seconds);
            const auto t0 = Clock::now();
            Spawn({host, "pick", use, "--p1", "0,0", "--p2", "100,0", "--p3", "150,20"});
            Spawn({host, "run", use, "--set", "ComboBox4=3"});
            p.Add("use", Seconds(t0, Clock::now()));
        }
        std::printf("\n| one use (pick + run) | trivial process × 2 | ratio |\n|---|---|---|\n");
        std::printf("| %.2f ms | %.2f ms | %.1f× |\n", p.SecondsMedian("use") * 1e3,
                    p.FloorMedian() * 1e3, p.RatioMedian("use"));
    }
    PreviewKeystrokes(dir, "1000k-cp932.txt");
    return 0;
}
