// The library's reading, and answering with saving, of one host file, timed
// inside one process on any platform the library builds for (the 32-bit
// Windows build under Wine among them): the median of several runs each.
//
//   tarvik-reemit-time FILE ANSWER [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "Unicode.h"

using namespace tarvik;
using Clock = std::chrono::steady_clock;

namespace {

double Milliseconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tarvik-reemit-time FILE ANSWER [RUNS]\n");
        return 2;
    }
    const std::u16string file = Utf8ToUtf16(argv[1]), answer = Utf8ToUtf16(argv[2]);
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    std::vector<double> reading, answering;
    for (int k = 0; k < runs; ++k) {
        TJGdata jg;
        const auto t0 = Clock::now();
        jg.OpenTempFile(file);
        const auto t1 = Clock::now();
        jg.S_Init();
        jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
        jg.SaveTempFile(answer);
        const auto t2 = Clock::now();
        reading.push_back(Milliseconds(t0, t1));
        answering.push_back(Milliseconds(t1, t2));
    }
    std::printf("| %s | %.1f ms | %.1f ms | %d |\n", argv[1], Median(reading), Median(answering),
                runs);
    return 0;
}
