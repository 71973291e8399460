#!/usr/bin/env bash
# Builds the Windows program from the tree in a build folder of its own and
# writes the release a user downloads:
#   dist/tarvik-VERSION-windows-x64.zip  tarvik.exe, README-ja.txt, README.txt, LICENSE.txt
# and beside it the library for other commands' authors:
#   dist/tarvik-VERSION-sdk-windows-x64.zip  bin/tarvik.dll, include/tarvik/tarvik.h,
#     lib/tarvik.dll.a and lib/tarvik.def, python/ (the package, pip-installable
#     offline, and its wheel tarvik-VERSION-py3-none-win_amd64.whl), bindings/ (C#,
#     Pascal, VBA), examples/ (frame in C, C#, Pascal and Python), README.txt,
#     README-ja.txt, LICENSE.txt
#   dist/SHA256SUMS
# The same commit gives the same bytes: the link writes no time stamp, and
# the zip takes its times from the commit (or SOURCE_DATE_EPOCH).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
need_packages cmake make g++-mingw-w64-x86-64-posix python3 git

version=$(sed -n 's/^project(Tarvik VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release: no version in CMakeLists.txt" >&2; exit 1; }
name="tarvik-$version-windows-x64"
build=build-release

rm -rf "$build"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-posix.cmake \
    -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target tarvik tarvik_c tarvik_python >/dev/null

# The documents as Windows' Notepad opens them: CR LF, the Japanese guide
# with the byte-order mark.
stage="$build/stage"
mkdir -p "$stage"
text() {  # source target [bom]
    { [ "${3:-}" = bom ] && printf '\xEF\xBB\xBF'
      sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$1"; } >"$2"
}
text docs/user/README-ja.txt "$stage/README-ja.txt" bom
text docs/user/README.txt "$stage/README.txt"
text LICENSE "$stage/LICENSE.txt"
text docs/user/SDK.txt "$stage/SDK.txt"
text docs/user/SDK-ja.txt "$stage/SDK-ja.txt" bom

epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}
mkdir -p dist
rm -f "dist/$name.zip"
python3 tools/release_zip.py "dist/$name.zip" "$epoch" \
    "tarvik.exe=$build/command/win32/tarvik.exe" "README-ja.txt=$stage/README-ja.txt" \
    "README.txt=$stage/README.txt" "LICENSE.txt=$stage/LICENSE.txt"
sdk="tarvik-$version-sdk-windows-x64"
rm -f "dist/$sdk.zip"
# The package's sources (pip-installable offline) and its wheel.
python_files=()
while IFS= read -r f; do
    python_files+=("python/$f=$build/python/$f")
done < <(cd "$build/python" && find . -type f ! -path '*/__pycache__/*' | sed 's|^\./||' | LC_ALL=C sort)
wheel=$(cd "$build/wheel" && ls tarvik-"$version"-py3-none-win_amd64.whl)
python_files+=("python/$wheel=$build/wheel/$wheel")
python3 tools/release_zip.py "dist/$sdk.zip" "$epoch" \
    "README.txt=$stage/SDK.txt" "README-ja.txt=$stage/SDK-ja.txt" "LICENSE.txt=$stage/LICENSE.txt" \
    "bin/tarvik.dll=$build/capi/tarvik.dll" "include/tarvik/tarvik.h=include/tarvik/tarvik.h" \
    "lib/tarvik.dll.a=$build/capi/tarvik.dll.a" "lib/tarvik.def=$build/capi/tarvik.def" \
    "examples/c/frame.c=examples/c/frame.c" "examples/python/frame.py=examples/python/frame.py" \
    "examples/csharp/frame.cs=examples/csharp/frame.cs" \
    "examples/pascal/frame.pas=examples/pascal/frame.pas" \
    "bindings/csharp/Tarvik.cs=bindings/csharp/Tarvik.cs" \
    "bindings/pascal/tarvik.pas=bindings/pascal/tarvik.pas" \
    "bindings/vba/Tarvik.bas=bindings/vba/Tarvik.bas" \
    "${python_files[@]}"
(cd dist && sha256sum "$name.zip" "$sdk.zip" >SHA256SUMS)
echo "dist/$name.zip"
echo "dist/$sdk.zip"
cat dist/SHA256SUMS
