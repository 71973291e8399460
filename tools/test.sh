#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#  1. the Linux build with the stand-in host and the conformance vectors;
#  2. the same suite built with AddressSanitizer and UBSan;
#  3. the reader's tests and a large file through the host built with
#     ThreadSanitizer (the reader of a large file runs on two threads);
#  4. the whole suite with the scalar twin of every sixteen-byte path;
#  5. the fuzzers (clang, libFuzzer) for a bounded time each;
#  6. the Windows program cross-built with mingw-w64, its unit tests under
#     Wine, and the real dialog end to end under Xvfb; the same for 32-bit
#     Windows under 32-bit Wine, with a stdcall caller of its DLL;
#  7. the exchange library installed from both builds as a package, and the
#     example commands built against it and checked;
#  8. the release zips (64-bit, 32-bit, SDK) built twice and compared, their
#     contents, and each unpacked program end to end under its Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensure_architecture i386
need_packages cmake g++ make libgtest-dev googletest python3 librsvg2-bin fonts-ipafont-gothic \
    clang libclang-rt-14-dev \
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64 wine wine32:i386 fonts-wine xvfb \
    xauth xdotool imagemagick locales acl attr \
    python3-venv python3-pytest python3-numpy python3-setuptools python3-wheel \
    mono-mcs mono-runtime fpc
ensure_locale ja_JP.UTF-8
ensure_locale de_DE.UTF-8

jobs=$(nproc)
fuzz_seconds=${TARVIK_FUZZ_SECONDS:-60}

cmake --preset default
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure --no-tests=error --timeout 900 -j"$jobs"

cmake --preset sanitize
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan --output-on-failure --no-tests=error --timeout 900 -j"$jobs"

cmake --preset tsan
cmake --build build-tsan -j"$jobs"
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure --no-tests=error --timeout 900 \
    -j"$jobs" -R '^(Reader\.|Reemission\.|large_file)'

cmake --preset scalar
cmake --build build-scalar -j"$jobs"
ctest --test-dir build-scalar --output-on-failure --no-tests=error --timeout 900 -j"$jobs"

cmake --preset fuzz
cmake --build build-fuzz -j"$jobs"
bash tests/fuzz/run.sh build-fuzz "$fuzz_seconds"

cmake --preset windows
cmake --build build-win -j"$jobs"
# Whatever happens, leave no Wine server running behind us.
trap 'for arch in win64 win32; do
    (export TARVIK_WINE_ARCH=$arch; source tests/wine/wine-env.sh && wine_quiet 60 "$WINESERVER" -k) || true
done' EXIT
ctest --test-dir build-win --output-on-failure --no-tests=error --timeout 1200
bash tests/wine/e2e.sh build/tarvik-host build-win/command/win32/tarvik.exe

cmake --preset windows-x86
cmake --build build-win32 -j"$jobs"
ctest --test-dir build-win32 --output-on-failure --no-tests=error --timeout 1200
TARVIK_WINE_ARCH=win32 bash tests/wine/e2e.sh build/tarvik-host build-win32/command/win32/tarvik.exe
bash tests/package/check.sh build build-win
bash tests/release/check.sh build/tarvik-host
