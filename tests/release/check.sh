#!/usr/bin/env bash
# The release as users get it: built twice from the same commit (clean copies
# at different paths, in different time zones, by another user where we can)
# it gives the same bytes; each program's zip (64-bit and 32-bit Windows)
# holds exactly its four files; the programs carry the project's version; and
# unpacked into a folder with Japanese characters and spaces each answers as
# the headless command does (the 32-bit one under 32-bit Wine), and Esc writes
# nothing. The SDK zip beside them is as reproducible, holds its files for
# both, its Python package installs offline, its C# and Pascal examples
# compile against its bindings, and its C example, built against the SDK
# alone for each, answers under Wine as the C++ library does.
#   check.sh TARVIK_HOST
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
host=$(realpath "$1")
exe=""  # the unpacked program, for the end-to-end means
source "$root/tests/wine/e2e-lib.sh"
tmp=$(mktemp -d)
chmod 755 "$tmp"
trap 'cleanup; rm -rf "$tmp"' EXIT

version=$(sed -n 's/^project(Tarvik VERSION \([0-9][0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zip="dist/tarvik-$version-windows-x64.zip"
zip32="dist/tarvik-$version-windows-x86.zip"
sdk="dist/tarvik-$version-sdk-windows.zip"

one="$tmp/one/tarvik"
two="$tmp/two/別の 場所/tarvik"
git clone -q "$root" "$one"
git clone -q "$root" "$two"
(cd "$one" && TZ=UTC bash tools/release.sh >/dev/null)
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
    chown -R nobody "$tmp/two"
    (cd "$two" && runuser -u nobody -- env TZ=Asia/Tokyo HOME="$tmp/two" bash tools/release.sh >/dev/null)
else
    (cd "$two" && TZ=Asia/Tokyo bash tools/release.sh >/dev/null)
fi
if cmp -s "$one/$zip" "$two/$zip"; then ok; else fail "two builds of one commit differ"; fi
if cmp -s "$one/$zip32" "$two/$zip32"; then ok; else fail "two 32-bit builds of one commit differ"; fi
if cmp -s "$one/$sdk" "$two/$sdk"; then ok; else fail "two SDK builds of one commit differ"; fi
(cd "$one/dist" && sha256sum -c --quiet SHA256SUMS) && ok || fail "SHA256SUMS does not match the zip"

# What is inside, as a user's unzip sees it.
for program in "$zip:x8664" "$zip32:i386"; do
if python3 - "$one/${program%%:*}" "$version" "${program#*:}" <<'PY'; then ok; else fail "$program: the zip's contents"; fi
import struct, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
names = sorted(z.namelist())
assert names == ["LICENSE.txt", "README-ja.txt", "README.txt", "tarvik.exe"], names
for name in ["LICENSE.txt", "README-ja.txt", "README.txt"]:
    data = z.read(name)
    assert data.count(b"\n") == data.count(b"\r\n") > 0, f"{name}: not CR LF"
ja = z.read("README-ja.txt")
assert ja.startswith(b"\xef\xbb\xbf"), "README-ja.txt: no byte-order mark"
ja.decode("utf-8")
for name in ["README-ja.txt", "README.txt"]:
    assert f"Tarvik {sys.argv[2]}".encode() in z.read(name), f"{name}: no version"
exe = z.read("tarvik.exe")
assert exe[:2] == b"MZ"
machine = struct.unpack_from("<H", exe, struct.unpack_from("<I", exe, 0x3C)[0] + 4)[0]
assert machine == {"x8664": 0x8664, "i386": 0x14C}[sys.argv[3]], hex(machine)
PY
done

# The SDK: its files, its package installed offline, its C example built
# against it alone answering as the C++ frame (tarvik-host's own writer).
if python3 - "$one/$sdk" "$version" <<'PY'; then ok; else fail "the SDK zip's contents"; fi
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
names = sorted(z.namelist())
wheel = f"python/tarvik-{sys.argv[2]}-py3-none-win_amd64.whl"
python = [n for n in names if n.startswith("python/")]
assert [n for n in names if n not in python] == [
    "LICENSE.txt", "README-ja.txt", "README.txt", "bin/x64/tarvik.dll", "bin/x86/tarvik.dll",
    "bindings/csharp/Tarvik.cs", "bindings/pascal/tarvik.pas", "bindings/vba/Tarvik.bas",
    "examples/c/frame.c", "examples/csharp/frame.cs", "examples/pascal/frame.pas",
    "examples/python/frame.py", "include/tarvik/tarvik.h", "lib/x64/tarvik.def",
    "lib/x64/tarvik.dll.a", "lib/x86/tarvik.def", "lib/x86/tarvik.dll.a"], names
assert {"python/README.md", "python/pyproject.toml", "python/tarvik_build.py",
        "python/tarvik/__init__.py", "python/tarvik/_capi.py", "python/tarvik/_native.py",
        "python/tarvik/py.typed", "python/tarvik/tarvik.dll", wheel} <= set(python), python
assert all(n.endswith((".py", ".md", ".toml", ".typed", ".dll", ".whl")) for n in python), python
assert z.read("bin/x64/tarvik.dll") == z.read("python/tarvik/tarvik.dll")
import io
inner = zipfile.ZipFile(io.BytesIO(z.read(wheel)))
assert inner.read("tarvik/tarvik.dll") == z.read("bin/x64/tarvik.dll")
assert b"Tag: py3-none-win_amd64" in inner.read(f"tarvik-{sys.argv[2]}.dist-info/WHEEL")
for name in ["README.txt", "README-ja.txt"]:
    assert f"Tarvik {sys.argv[2]} SDK".encode() in z.read(name), f"{name}: no version"
ja = z.read("README-ja.txt")
assert ja.startswith(b"\xef\xbb\xbf") and ja.count(b"\n") == ja.count(b"\r\n") > 0
ja.decode("utf-8")
PY
# Its C# and Pascal examples compile against the SDK's bindings alone (the
# DLL is Windows'; the package check runs them against the Linux library).
mkdir -p "$tmp/sdk-bindings"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$one/$sdk" "$tmp/sdk-bindings"
if mcs -nologo -warnaserror -out:"$tmp/sdk-bindings/frame.exe" \
    "$tmp/sdk-bindings/examples/csharp/frame.cs" "$tmp/sdk-bindings/bindings/csharp/Tarvik.cs" &&
    (cd "$tmp/sdk-bindings" && fpc -Mdelphi -vew -Cn -Fubindings/pascal -FU. \
        examples/pascal/frame.pas >/dev/null); then ok; else
    fail "the SDK's C# or Pascal example does not compile against its bindings"
fi
sdkdir="$tmp/SDK 展開"
mkdir -p "$sdkdir"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$one/$sdk" "$sdkdir"
# The wheel is Windows': installed here for that platform into a folder;
# the sources build the same wheel, offline, with pip alone.
/usr/bin/python3 -m venv "$tmp/venv"
cp -r "$sdkdir/python" "$tmp/sdk-python"  # pip's build leaves its folders beside the sources
if "$tmp/venv/bin/pip" install --no-index --quiet --platform win_amd64 --only-binary=:all: \
        --target "$tmp/sdk-target" "$sdkdir"/python/tarvik-*-py3-none-win_amd64.whl &&
    "$tmp/venv/bin/pip" wheel --no-index --no-deps --quiet -w "$tmp/sdk-wheel" "$tmp/sdk-python"; then
    if [ -f "$tmp/sdk-target/tarvik/tarvik.dll" ] && ls "$tmp"/sdk-wheel/tarvik-*-py3-none-win_amd64.whl >/dev/null; then
        ok
    else
        fail "the SDK's wheel installs without its DLL, or its sources make no Windows wheel"
    fi
else
    fail "the SDK's Python package does not install offline"
fi
# The C example for each Windows, linked through the header and the SDK's
# import library, run under that Windows' Wine (the 32-bit one's calls are
# stdcall by the header alone).
sdk_frame() {  # x64|x86 compiler wine-arch
    local dir="$tmp/frame-sdk-$1"
    mkdir -p "$dir"
    "$2" -std=c99 -Wall -Werror -static -I"$sdkdir/include" \
        "$sdkdir/examples/c/frame.c" "$sdkdir/lib/$1/tarvik.dll.a" -o "$dir/frame.exe"
    cp "$sdkdir/bin/$1/tarvik.dll" "$dir/"
    "$host" pick "$dir" --p1 0,0 --p2 100,0 --p3 150,20 >/dev/null
    (
        export TARVIK_WINE_ARCH=$3
        source "$root/tests/wine/wine-env.sh"
        wine_prepare
        wine_quiet 120 "$WINE" "$dir/frame.exe" || true
        wine_quiet 60 "$WINESERVER" -k || true
    )
    if grep -q $'^pl\r$' "$dir/JWC_TEMP.TXT" &&
        grep -q $'^ci 150 20 1\r$' "$dir/JWC_TEMP.TXT" &&
        grep -q $'^ch 0 22 1 0 "150 x 20\r$' "$dir/JWC_TEMP.TXT"; then ok; else
        fail "the SDK's C example for $1 does not answer as frame"
    fi
}
sdk_frame x64 x86_64-w64-mingw32-gcc-posix win64
sdk_frame x86 i686-w64-mingw32-gcc-posix win32

unpack() {  # zip folder
    mkdir -p "$2"
    python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
        "$one/$1" "$2"
}
unpacked="$tmp/ダウンロード/Tarvik $version 展開"
unpack "$zip" "$unpacked"
exe="$unpacked/tarvik.exe"

unpack "$zip32" "$tmp/x86"
dotted=${version//./, }
for program in "$exe" "$tmp/x86/tarvik.exe"; do
    x86_64-w64-mingw32-windres -i "$program" -O rc >"$tmp/resources.rc" 2>/dev/null || true
    if grep -q "FILEVERSION $dotted, 0" "$tmp/resources.rc" &&
        grep -q "\"ProductVersion\", \"$version\"" "$tmp/resources.rc" &&
        grep -q "\"FileVersion\", \"$version\"" "$tmp/resources.rc"; then ok; else
        fail "$program: the version resource does not carry $version"
    fi
done

e2e_begin
case_ok release-ok "$unpacked" "--utf8" "ｍ"
escape_dir="$tmp/ダウンロード/もう一度 展開"
unpack "$zip" "$escape_dir"
E2E_DIR=$escape_dir case_untouched release-escape "--p1 0,0 --p2 100,0 --p3 150,20" 0 Escape

# The 32-bit program as a 32-bit Windows runs it, on the same display.
wine_quiet 60 "$WINESERVER" -k || true
export TARVIK_WINE_ARCH=win32
source "$root/tests/wine/wine-env.sh"
wine_prepare
wine_set_dpi 96
unpacked32="$tmp/ダウンロード/Tarvik $version 32 ビット"
unpack "$zip32" "$unpacked32"
exe="$unpacked32/tarvik.exe"
case_ok release-x86-ok "$unpacked32" "--utf8" "ｍ"
escape32="$tmp/ダウンロード/32 ビット もう一度"
unpack "$zip32" "$escape32"
E2E_DIR=$escape32 case_untouched release-x86-escape "--p1 0,0 --p2 100,0 --p3 150,20" 0 Escape
e2e_end
