#!/usr/bin/env bash
# Builds the Windows program from the tree in build folders of its own, for
# 64-bit and for 32-bit Windows, and writes the release a user downloads:
#   dist/tarvik-VERSION-windows-x64.zip  tarvik.exe, README-ja.txt, README.txt, LICENSE.txt
#   dist/tarvik-VERSION-windows-x86.zip  the same with the 32-bit tarvik.exe
# and beside them the library for other commands' authors:
#   dist/tarvik-VERSION-sdk-windows.zip  bin/x64/tarvik.dll and bin/x86/tarvik.dll,
#     include/tarvik/tarvik.h, lib/x64/ and lib/x86/ (tarvik.dll.a and tarvik.def),
#     python/ (the package, pip-installable offline, with the 64-bit DLL, and its
#     wheel tarvik-VERSION-py3-none-win_amd64.whl), bindings/ (C#, Pascal, VBA),
#     examples/ (frame in C, C#, Pascal and Python), README.txt, README-ja.txt,
#     LICENSE.txt
#   dist/SHA256SUMS
# The same commit gives the same bytes: the link writes no time stamp, and
# the zip takes its times from the commit (or SOURCE_DATE_EPOCH).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
need_packages cmake make g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix python3 git

version=$(sed -n 's/^project(Tarvik VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release: no version in CMakeLists.txt" >&2; exit 1; }
name="tarvik-$version-windows-x64"
name32="tarvik-$version-windows-x86"
build=build-release
build32=build-release-x86

windows_build() {  # folder toolchain targets...
    rm -rf "$1"
    cmake -S . -B "$1" -DCMAKE_TOOLCHAIN_FILE="$2" -DCMAKE_BUILD_TYPE=Release \
        -DTARVIK_TESTS=OFF >/dev/null
    cmake --build "$1" -j"$(nproc)" --target "${@:3}" >/dev/null
}
windows_build "$build" cmake/mingw-w64-posix.cmake tarvik tarvik_c tarvik_python
windows_build "$build32" cmake/mingw-w64-i686-posix.cmake tarvik tarvik_c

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
for zip in "$name:$build" "$name32:$build32"; do
    rm -f "dist/${zip%%:*}.zip"
    python3 tools/release_zip.py "dist/${zip%%:*}.zip" "$epoch" \
        "tarvik.exe=${zip#*:}/command/win32/tarvik.exe" "README-ja.txt=$stage/README-ja.txt" \
        "README.txt=$stage/README.txt" "LICENSE.txt=$stage/LICENSE.txt"
done
sdk="tarvik-$version-sdk-windows"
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
    "bin/x64/tarvik.dll=$build/capi/tarvik.dll" "bin/x86/tarvik.dll=$build32/capi/tarvik.dll" \
    "include/tarvik/tarvik.h=include/tarvik/tarvik.h" \
    "lib/x64/tarvik.dll.a=$build/capi/tarvik.dll.a" "lib/x64/tarvik.def=$build/capi/tarvik.def" \
    "lib/x86/tarvik.dll.a=$build32/capi/tarvik.dll.a" "lib/x86/tarvik.def=$build32/capi/tarvik.def" \
    "examples/c/frame.c=examples/c/frame.c" "examples/python/frame.py=examples/python/frame.py" \
    "examples/csharp/frame.cs=examples/csharp/frame.cs" \
    "examples/pascal/frame.pas=examples/pascal/frame.pas" \
    "bindings/csharp/Tarvik.cs=bindings/csharp/Tarvik.cs" \
    "bindings/pascal/tarvik.pas=bindings/pascal/tarvik.pas" \
    "bindings/vba/Tarvik.bas=bindings/vba/Tarvik.bas" \
    "${python_files[@]}"
(cd dist && sha256sum "$name.zip" "$name32.zip" "$sdk.zip" >SHA256SUMS)
echo "dist/$name.zip"
echo "dist/$name32.zip"
echo "dist/$sdk.zip"
cat dist/SHA256SUMS
