#!/usr/bin/env bash
# End to end: the real tarvik.exe under Wine and Xvfb, driven by key presses,
# must answer exactly as the headless command does for a copy of the folder.
#   e2e.sh TARVIK_HOST TARVIK_EXE [SCREENSHOT_DIR]
# With a screenshot folder, it takes dialog.png (96 DPI) and dialog-144dpi.png.
set -euo pipefail
host=$(realpath "$1")
exe=$(realpath "$2")
shots=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    # Wine's desktop belongs to this display; it must not outlive it.
    wine_quiet 60 "$WINESERVER" -k || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
# A running server may hold a desktop without a display (from the unit
# tests); ours must start on this display, at the designed 96 DPI.
wine_quiet 60 "$WINESERVER" -k || true
wine_prepare
wine_set_dpi 96

passed=0
failed=0
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
ok() { passed=$((passed + 1)); }

# Starts tarvik.exe in DIR (with the further arguments) and waits for its
# dialog; sets $pid and $win.
start() {
    local dir=$1
    shift
    cp "$exe" "$dir/tarvik.exe"
    (cd "$dir" && exec "$WINE" tarvik.exe "$@" >/dev/null 2>&1) &
    pid=$!
    win=""
    # The first window of a new Wine prefix can take many seconds.
    for _ in $(seq 600); do
        win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
        [ -z "$win" ] && win=$(xdotool search --onlyvisible --class tarvik.exe 2>/dev/null | head -1 || true)
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || return 1
    sleep 0.3
    xdotool keyup Return Escape 2>/dev/null || true
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    xdotool windowfocus --sync "$win" >/dev/null 2>&1 || true
}

press() { xdotool key "$1"; }

# Waits for the program to end; its exit status must be 0.
finish() {
    for _ in $(seq 600); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        return 1
    fi
    wait "$pid"
}

# A settings file that chooses the dialog's values (the last OK's choices).
settings() {
    printf '\xEF\xBB\xBF50\r\n50\r\n1\r\n9\r\n2\r\n2\r\n1.5\r\n%s\r\n mm\r\n0.8\r\n1\r\n3\r\n4\r\n20\r\n%s\r\n1\r\n1\r\n' \
        "寸法=" "$1" >"$2/tarvik.dat"
}

case_ok() {  # name folder-name encoding-flag unit
    local name=$1 folder=$2 flag=$3 unit=$4
    local dir="$work/$folder" ref="$work/ref-$name"
    mkdir -p "$dir"
    "$host" pick "$dir" --p1 12.5,-3 --p2 412.25,180 --p3 300,400 --scale 2 $flag
    settings "$unit" "$dir"
    cp -r "$dir" "$ref"
    if ! start "$dir"; then fail "$name: no window"; return; fi
    press Return
    if ! finish; then fail "$name: did not end cleanly"; return; fi
    "$host" run "$ref"
    if cmp -s "$dir/JWC_TEMP.TXT" "$ref/JWC_TEMP.TXT"; then ok; else fail "$name: answers differ"; fi
}

case_untouched() {  # name points windows-after-first-key keys...
    local name=$1 points=$2 expect_windows=$3
    shift 3
    local dir="$work/$name"
    mkdir -p "$dir"
    # shellcheck disable=SC2086
    "$host" pick "$dir" $points
    local before
    before=$(sha256sum "$dir/JWC_TEMP.TXT")
    if ! start "$dir"; then fail "$name: no window"; return; fi
    local first=1
    for key in "$@"; do
        press "$key"
        sleep 0.5
        if [ "$first" = 1 ] && [ "$expect_windows" -gt 0 ]; then
            # The message box stands beside the dialog.
            local count=0
            for _ in $(seq 100); do
                count=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l || true)
                [ "$count" -ge "$expect_windows" ] && break
                sleep 0.1
            done
            if [ "$count" -lt "$expect_windows" ]; then
                fail "$name: no message box"
            fi
        fi
        first=0
        # A message box takes the focus; keys go to whichever window is active.
        local active
        active=$(xdotool getactivewindow 2>/dev/null || true)
        [ -n "$active" ] && xdotool windowfocus "$active" >/dev/null 2>&1 || true
    done
    if ! finish; then fail "$name: did not end"; return; fi
    if [ "$(sha256sum "$dir/JWC_TEMP.TXT")" = "$before" ] && [ ! -e "$dir/tarvik.dat" ]; then
        ok
    else
        fail "$name: files changed"
    fi
}

case_ok plain-cp932 "plain" "" "mm"
case_ok japanese-utf8 "図面 フォルダ 1" "--utf8" "ｍ"
case_ok japanese-cp932 "寸法 作図" "" "mm"
case_ok plain-utf8 "plain utf8" "--utf8" "ｍ"
case_untouched escape "--p1 0,0 --p2 100,0 --p3 150,20" 0 Escape
case_untouched too-short "--p1 5,5 --p2 5,5 --p3 9,9" 2 Return Escape Escape

# Stored positions: one on no monitor now and one that leaves the dialog
# partly off the screen (1280 x 1024) are moved just enough to show it whole;
# one where it fits is used exactly.
case_position() {  # name x y want-x want-y ("fit": anywhere whole on the screen)
    local name=$1 dir="$work/position-$1"
    mkdir -p "$dir"
    "$host" pick "$dir" --p1 0,0 --p2 100,0 --p3 150,20
    printf '\xEF\xBB\xBF%s\r\n%s\r\n' "$2" "$3" >"$dir/tarvik.dat"
    if ! start "$dir"; then fail "position $name: no window"; return; fi
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$win" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    press Escape
    finish || true
    if [ "$4" = fit ]; then
        if [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] &&
            [ $((Y + HEIGHT)) -le 1024 ]; then ok; else
            fail "position $name: window at $X,$Y size ${WIDTH}x$HEIGHT, not whole on the screen"
        fi
    elif [ "$X" = "$4" ] && [ "$Y" = "$5" ]; then ok; else
        fail "position $name: window at $X,$Y, stored at $4,$5"
    fi
}
case_position off-every-monitor 9000 -7000 fit
case_position partly-off 1100 800 fit
case_position fits 100 120 100 120

# At each scale of the screen the dialog is its design scaled, lays itself out
# again when moved to another scale, and answers exactly as the headless
# command does.
case_layout() {  # dpi
    local dpi=$1 dir="$work/レイアウト $1" ref="$work/ref-layout-$1"
    mkdir -p "$dir"
    "$host" pick "$dir" --p1 12.5,-3 --p2 412.25,180 --p3 300,400 --scale 2
    settings mm "$dir"
    cp -r "$dir" "$ref"
    local report="$work/layout-$dpi.txt"
    if ! start "$dir" --layout-report "Z:${report//\//\\}"; then fail "layout $dpi: no window"; return; fi
    for _ in $(seq 100); do [ -s "$report" ] && break; sleep 0.1; done
    if [ -n "$shots" ] && { [ "$dpi" = 96 ] || [ "$dpi" = 144 ]; }; then
        local suffix=""
        [ "$dpi" = 96 ] || suffix="-${dpi}dpi"
        import -window "$win" "$shots/dialog$suffix.png" 2>/dev/null || true
    fi
    press Return
    if ! finish; then fail "layout $dpi: did not end cleanly"; return; fi
    "$host" run "$ref"
    cmp -s "$dir/JWC_TEMP.TXT" "$ref/JWC_TEMP.TXT" || { fail "layout $dpi: answers differ"; return; }
    local why
    if why=$(python3 "$here/check_layout.py" "$report" "$dpi" "$work/layout-96.txt"); then
        ok
    else
        fail "layout $dpi: $why"
    fi
}
for dpi in 96 120 144 192; do
    wine_set_dpi "$dpi"
    case_layout "$dpi"
done
wine_set_dpi 96

# With a Tahoma that has no Japanese characters (the one of fonts-wine) and
# no font linked to it, the labels take a face that can draw them.
case_label_face() {
    local dir="$work/face" report="$work/face.txt"
    mkdir -p "$dir"
    "$host" pick "$dir" --p1 0,0 --p2 100,0 --p3 150,20
    if ! start "$dir" --layout-report "Z:${report//\//\\}"; then fail "face: no window"; return; fi
    for _ in $(seq 100); do [ -s "$report" ] && break; sleep 0.1; done
    press Escape
    finish || true
    local face
    face=$(sed -n 's/^face //p' "$report")
    if [ "$1" = designed ] && [ "$face" = Tahoma ]; then ok
    elif [ "$1" = other ] && [ -n "$face" ] && [ "$face" != Tahoma ]; then ok
    else fail "face: labels in '$face' with $1 expected"; fi
}
case_label_face designed
fonts="$WINEPREFIX/drive_c/windows/Fonts"
ln -sf /usr/share/wine/fonts/tahoma.ttf "$fonts/tahoma.ttf"
wine_quiet 60 "$WINESERVER" -k || true
wine_prepare
case_label_face other
rm -f "$fonts/tahoma.ttf"
wine_quiet 60 "$WINESERVER" -k || true

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
