#!/usr/bin/env bash
# End to end: the real tarvik.exe under Wine and Xvfb, driven by key presses,
# must answer exactly as the headless command does for a copy of the folder.
#   e2e.sh TARVIK_HOST TARVIK_EXE [SCREENSHOT_DIR]
# With a screenshot folder, it takes dialog.png (96 DPI) and dialog-144dpi.png.
set -euo pipefail
host=$(realpath "$1")
exe=$(realpath "$2")
shots=${3:-}
source "$(dirname "$0")/e2e-lib.sh"
e2e_begin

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

e2e_end
