#!/usr/bin/env bash
# The exchange library as another command's project gets it: each build
# installed into a fresh prefix, every installed header compiled on its own,
# the examples built against nothing but the prefix (Linux and Windows), and
# their answers checked.
#   check.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
linux=$(realpath "$1")
windows=$(realpath "$2")
host="$linux/tarvik-host"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL $*"; failed=$((failed + 1)); }

cmake --install "$linux" --prefix "$work/linux" >/dev/null
cmake --install "$windows" --prefix "$work/windows" >/dev/null

# Each installed header includes all it needs, and nothing that is not installed.
for compiler in g++ x86_64-w64-mingw32-g++-posix; do
    prefix="$work/linux"
    [ "$compiler" = g++ ] || prefix="$work/windows"
    for header in "$prefix/include/tarvik/"*.h; do
        printf '#include <tarvik/%s>\n' "$(basename "$header")" >"$work/alone.cpp"
        "$compiler" -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I"$prefix/include" \
            "$work/alone.cpp" || fail "$(basename "$header") does not compile alone ($compiler)"
    done
done

# The examples, found through CMAKE_PREFIX_PATH alone.
cmake -S "$root/examples" -B "$work/ex-linux" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$work/linux" >/dev/null
cmake --build "$work/ex-linux" -j"$(nproc)" >/dev/null
cmake -S "$root/examples" -B "$work/ex-windows" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-posix.cmake" \
    -DCMAKE_PREFIX_PATH="$work/windows" >/dev/null
cmake --build "$work/ex-windows" -j"$(nproc)" >/dev/null
for program in restyle frame copy-right frame-c; do
    x86_64-w64-mingw32-objdump -p "$work/ex-windows/$program.exe" >"$work/headers.txt"
    grep -q 'Subsystem.*Windows GUI' "$work/headers.txt" ||
        fail "$program.exe is not a program without a console"
done

# One use of a command: the host file beside the program, the program run.
use() {  # program host-file -> folder with the answer
    local dir="$work/use-$1-$(basename "$2")"
    mkdir -p "$dir"
    cp "$2" "$dir/JWC_TEMP.TXT"
    cp "$work/ex-linux/$1" "$dir/"
    "$dir/$1" || true
    echo "$dir"
}

# restyle answers as the stand-in host's re-emission onto the current attributes.
samples=("$root/tests/fixtures/every-kind.txt" "$root/tests/fuzz/corpus/exchange/host-cp932.txt")
for sample in "${samples[@]}"; do
    read -r -a current < <("$host" dump "$sample" | python3 -c \
        'import json,sys; d=json.load(sys.stdin); print(*(d[k] for k in ("CurLGrp","CurLay","CurCol","CurLtp","CurWid")))')
    "$host" reemit "$sample" "$work/want.txt" --polylines --override "${current[@]}" -1 -1 -1
    dir=$(use restyle "$sample")
    cmp -s "$dir/JWC_TEMP.TXT" "$work/want.txt" || fail "restyle answers otherwise than reemit for $(basename "$sample")"
done

# The author's bench: restyle on the example selection, its answer clean.
TARVIK_HOST="$host" bash "$root/examples/author-bench.sh" "$work/ex-linux/restyle" \
    "$root/examples/selection.txt" "$work/bench" >/dev/null ||
    fail "author-bench.sh: restyle's answer on the example selection is not clean"

# A host file restyle cannot read stays as it is.
mkdir -p "$work/unreadable"
mkfifo "$work/unreadable/JWC_TEMP.TXT"
cp "$work/ex-linux/restyle" "$work/unreadable/"
if "$work/unreadable/restyle"; then fail "restyle answered an unreadable host file"; fi
[ -p "$work/unreadable/JWC_TEMP.TXT" ] || fail "restyle replaced an unreadable host file"

# frame and copy-right draw what they say.
"$host" pick "$work/picked" --p1 0,0 --p2 100,0 --p3 150,20 >/dev/null
dir=$(use frame "$work/picked/JWC_TEMP.TXT")
grep -q $'^pl\r$' "$dir/JWC_TEMP.TXT" && grep -q $'^ci 150 20 1\r$' "$dir/JWC_TEMP.TXT" ||
    fail "frame: no rectangle with circles"
# frame in C, C#, Pascal and Python, each on the installed package alone,
# answer as the C++ frame does, to the byte; so does the C one under Wine
# with the DLL.
mcs -nologo -warnaserror -out:"$work/ex-linux/frame-cs.exe" "$root/examples/csharp/frame.cs" \
    "$work/linux/share/tarvik/csharp/Tarvik.cs"
mkdir -p "$work/pascal-units"
(cd "$work/pascal-units" && fpc -Mdelphi -vew -Fu"$work/linux/share/tarvik/pascal" -FU. \
    -Fl"$work/linux/lib" -o"$work/ex-linux/frame-pas" "$root/examples/pascal/frame.pas" >/dev/null)
/usr/bin/python3 -m venv --system-site-packages "$work/venv"
cp -r "$work/linux/share/tarvik/python" "$work/python-package"
"$work/venv/bin/pip" install --no-build-isolation --no-index --quiet "$work/python-package"
source "$root/tests/wine/wine-env.sh"
wine_prepare
"$host" pick "$work/picked-utf8" --p1 -12.5,3 --p2 1e-5,40.25 --p3 7,-1 --scale 2 --utf8 >/dev/null
for sample in "$work/picked/JWC_TEMP.TXT" "$work/picked-utf8/JWC_TEMP.TXT"; do
    want=$(use frame "$sample")/JWC_TEMP.TXT
    got=$(use frame-c "$sample")/JWC_TEMP.TXT
    cmp -s "$want" "$got" || fail "frame in C answers otherwise than in C++ for $sample"
    for program in frame-cs.exe frame-pas; do
        dir="$work/use-$program-$(basename "$(dirname "$sample")")"
        mkdir -p "$dir"
        cp "$sample" "$dir/JWC_TEMP.TXT"
        cp "$work/ex-linux/$program" "$dir/"
        # Started from elsewhere: each finds the exchange file beside itself.
        runner=()
        [ "$program" = frame-pas ] || runner=(mono)
        (cd "$work" && LD_LIBRARY_PATH="$work/linux/lib" "${runner[@]}" "$dir/$program") ||
            fail "$program failed for $sample"
        cmp -s "$want" "$dir/JWC_TEMP.TXT" || fail "$program answers otherwise than C++ frame for $sample"
    done
    dir="$work/use-python-$(basename "$(dirname "$sample")")"
    mkdir -p "$dir"
    cp "$sample" "$dir/JWC_TEMP.TXT"
    cp "$root/examples/python/frame.py" "$dir/"
    "$work/venv/bin/python" "$dir/frame.py" || fail "frame in Python failed for $sample"
    cmp -s "$want" "$dir/JWC_TEMP.TXT" || fail "frame in Python answers otherwise than in C++ for $sample"
    dir="$work/use-wine-$(basename "$(dirname "$sample")")"
    mkdir -p "$dir"
    cp "$sample" "$dir/JWC_TEMP.TXT"
    cp "$work/ex-windows/frame-c.exe" "$work/windows/bin/tarvik.dll" "$dir/"
    wine_quiet 120 "$WINE" "$dir/frame-c.exe" || fail "frame-c.exe failed under Wine"
    cmp -s "$want" "$dir/JWC_TEMP.TXT" || fail "frame-c.exe answers otherwise than C++ frame for $sample"
done

printf 'hs 2 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly2\r\n0 0 10 0\r\nci 5 5 3\r\n' >"$work/two.txt"
dir=$(use copy-right "$work/two.txt")
grep -q $'^20 0 30 0\r$' "$dir/JWC_TEMP.TXT" && grep -q $'^ci 25 5 3\r$' "$dir/JWC_TEMP.TXT" ||
    fail "copy-right: no copies 20 units to the right"

[ "$failed" -eq 0 ] && echo "package: all checks passed"
[ "$failed" -eq 0 ]
