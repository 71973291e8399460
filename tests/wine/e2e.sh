#!/usr/bin/env bash
# End to end: the real tarvik.exe under Wine and Xvfb, driven by key presses,
# must answer exactly as the headless command does for a copy of the folder.
#   e2e.sh TARVIK_HOST TARVIK_EXE [SCREENSHOT_DIR]
# With a screenshot folder, it takes dialog.png (96 DPI), dialog-144dpi.png,
# the same with the preview (dialog-preview*.png) and the preview looked into
# (dialog-preview-zoomed.png).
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

# Started without the host's file: OK says so in a message box, only Cancel
# leaves the dialog, and nothing is written.
case_no_exchange_file() {
    local dir="$work/no-file"
    mkdir -p "$dir"
    if ! start "$dir"; then fail "no file: no window"; return; fi
    press Return
    local count=0
    for _ in $(seq 100); do
        count=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l || true)
        [ "$count" -ge 2 ] && break
        sleep 0.1
    done
    for _ in 1 2; do
        sleep 0.5
        local active
        active=$(xdotool getactivewindow 2>/dev/null || true)
        [ -n "$active" ] && xdotool windowfocus "$active" >/dev/null 2>&1 || true
        press Escape
    done
    if ! finish; then fail "no file: did not end"; return; fi
    if [ "$count" -lt 2 ]; then
        fail "no file: no message box"
    elif [ "$(ls "$dir")" != tarvik.exe ]; then
        fail "no file: wrote $(ls "$dir" | tr '\n' ' ')"
    else
        ok
    fi
}
case_no_exchange_file

# Stored positions: one on no monitor now and one that leaves the dialog
# partly off the screen (1280 x 1024) are moved just enough to show it whole;
# one where it fits is used exactly.
case_position() {  # name x y want-x want-y ("fit": anywhere whole on the screen) [pane]
    local name=$1 dir="$work/position-$1"
    mkdir -p "$dir"
    "$host" pick "$dir" --p1 0,0 --p2 100,0 --p3 150,20
    local rest=""
    # The whole settings with the pane shown, but for the position.
    [ -n "${6:-}" ] && settings mm "$dir" 1 && rest=$(tail -n +3 "$dir/tarvik.dat")
    printf '\xEF\xBB\xBF%s\r\n%s\r\n%s' "$2" "$3" "$rest" >"$dir/tarvik.dat"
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
# Where the narrow dialog would fit, the one widened by the pane may not.
case_position wide-partly-off 900 100 fit "" pane

# At each scale of the screen the dialog is its design scaled, lays itself out
# again when moved to another scale, and answers exactly as the headless
# command does. With the preview pane shown (PANE=1) the dialog is wider by
# the pane, and the pane shows the answer: ink where the dimension line is.
case_layout() {  # dpi [pane]
    local dpi=$1 pane=${2:-} tag=""
    [ -n "$pane" ] && tag="-pane"
    local dir="$work/レイアウト $dpi$tag" ref="$work/ref-layout-$dpi$tag"
    mkdir -p "$dir"
    if [ -z "$pane" ]; then
        "$host" pick "$dir" --p1 12.5,-3 --p2 412.25,180 --p3 300,400 --scale 2
    else
        # A room's corner, with a small selection around the picked points
        # that the pane draws faintly behind the figure.
        "$host" pick "$dir" --p1 0,0 --p2 60,10 --p3 75,45 --scale 2
        printf '%s\r\n' lc3 "-12 -10 92 -10" "92 -10 92 62" "92 62 44 84" "44 84 -12 84" \
            "-12 84 -12 -10" "ci 30 32 9" 'ch -8 70 1 0 "居間' |
            iconv -f UTF-8 -t CP932 >>"$dir/JWC_TEMP.TXT"
    fi
    settings mm "$dir" $pane
    cp -r "$dir" "$ref"
    local report="$work/layout-$dpi$tag.txt"
    if ! start_reporting "$dir" "$report"; then fail "layout $dpi$tag: no window"; return; fi
    local shot="$work/shot-$dpi$tag.png"
    sleep 0.5
    import -window "$win" "$shot" 2>/dev/null || true
    if [ -n "$shots" ] && { [ "$dpi" = 96 ] || [ "$dpi" = 144 ]; }; then
        local suffix=""
        [ "$dpi" = 96 ] || suffix="-${dpi}dpi"
        cp "$shot" "$shots/dialog${tag/-pane/-preview}$suffix.png"
    fi
    if [ -n "$pane" ] && [ "$dpi" = 96 ]; then
        # Three notches nearer about the value text, and fitted again by the
        # key before OK: the ink below is looked for in the first view.
        local ox oy px py
        pane_place "$report"
        xdotool mousemove --window "$win" $((ox + px + 255)) $((oy + py + 98))
        for _ in 1 2 3; do sleep 0.2; xdotool click 4; done
        sleep 0.5
        [ -z "$shots" ] || import -window "$win" "$shots/dialog-preview-zoomed.png" 2>/dev/null || true
        press alt+f
        sleep 0.3
    fi
    press Return
    if ! finish; then fail "layout $dpi$tag: did not end cleanly"; return; fi
    "$host" run "$ref"
    cmp -s "$dir/JWC_TEMP.TXT" "$ref/JWC_TEMP.TXT" || { fail "layout $dpi$tag: answers differ"; return; }
    local why
    if ! why=$(python3 "$here/check_layout.py" "$report" "$dpi" "$work/layout-96$tag.txt"); then
        fail "layout $dpi$tag: $why"
        return
    fi
    if [ -n "$pane" ] && ! why=$(python3 "$here/check_pane.py" ink "$report" "$ref/JWC_TEMP.TXT" "$shot"); then
        fail "layout $dpi$tag: $why"
        return
    fi
    ok
}
for dpi in 96 120 144 192; do
    wine_set_dpi "$dpi"
    case_layout "$dpi"
    { [ "$dpi" = 96 ] || [ "$dpi" = 144 ]; } && case_layout "$dpi" 1
done
wine_set_dpi 96

# The pane follows the values: another marker, another distance.
case_pane_follows() {
    local dir="$work/follows" report="$work/follows.txt"
    mkdir -p "$dir"
    "$host" pick "$dir" --p1 0,0 --p2 100,0 --p3 150,20
    settings mm "$dir" 1
    if ! start_reporting "$dir" "$report"; then fail "follows: no window"; return; fi
    sleep 0.5
    import -window "$win" "$work/follows-1.png"
    press Down  # the first marker list has the focus
    sleep 0.5
    import -window "$win" "$work/follows-2.png"
    # Back to the overshoot distance, the last field, and another value.
    back_to_last_field
    xdotool type 9
    sleep 0.5
    import -window "$win" "$work/follows-3.png"
    press Escape
    finish || true
    local why
    if ! why=$(python3 "$here/check_pane.py" differs "$report" "$work/follows-1.png" "$work/follows-2.png"); then
        fail "follows, marker: $why"
    elif ! why=$(python3 "$here/check_pane.py" differs "$report" "$work/follows-2.png" "$work/follows-3.png"); then
        fail "follows, distance: $why"
    else
        ok
    fi
}
case_pane_follows

# The pane is shown and hidden by Alt+P from a field and by a click on its
# button; whether it is shown is the settings file's 18th line, and the
# answer is the same either way.
width_now() {
    local WIDTH
    eval "$(xdotool getwindowgeometry --shell "$win" | grep -E '^WIDTH=')"
    echo "$WIDTH"
}
case_pane_toggle() {  # name settings-pane(""|0|1) how(key|click) want-line-18
    local name=$1 dir="$work/toggle-$1" ref="$work/ref-toggle-$1" report="$work/toggle-$1.txt"
    mkdir -p "$dir"
    "$host" pick "$dir" --p1 12.5,-3 --p2 412.25,180 --p3 300,400 --scale 2
    settings mm "$dir" $2
    cp -r "$dir" "$ref"
    if ! start_reporting "$dir" "$report"; then fail "toggle $name: no window"; return; fi
    local widths
    widths=$(width_now)
    if [ "$3" = key ]; then
        for _ in 1 2 3; do press alt+p; sleep 0.4; widths="$widths $(width_now)"; done
        # The focus stayed in the first marker list: the next entry.
        press Down
        "$host" run "$ref" --set ComboBox1=2 >/dev/null
    else
        local ox oy
        read -r ox oy < <(sed -n 's/^client-origin //p' "$report")
        xdotool mousemove --window "$win" $((ox + 234 + 43)) $((oy + 299 + 17)) click 1
        sleep 0.4
        widths="$widths $(width_now)"
        "$host" run "$ref" >/dev/null
    fi
    press Return
    if ! finish; then fail "toggle $name: did not end cleanly"; return; fi
    local line18
    line18=$(sed -n '18p' "$dir/tarvik.dat" | tr -d '\r')
    if ! cmp -s "$dir/JWC_TEMP.TXT" "$ref/JWC_TEMP.TXT"; then
        fail "toggle $name: answers differ"
    elif [ "$widths" != "$5" ]; then
        fail "toggle $name: widths $widths, want $5"
    elif [ "$line18" != "$4" ]; then
        fail "toggle $name: 18th settings line '$line18', want '$4'"
    else
        ok
    fi
}
case_pane_toggle by-key "" key 1 "330 666 330 666"
case_pane_toggle by-click 1 click 0 "666 330"

# What the user typed stays: Alt+P and a click on the button give the focus
# back to the field with its caret where it was, and typing goes on there.
# A folder of its own (NAME) with the pane shown, and a copy of it for the
# headless answer; the program started in it, reporting. Sets the caller's
# dir, ref and report.
start_with_pane() {  # name
    dir="$work/$1" ref="$work/ref-$1" report="$work/$1.txt"
    mkdir -p "$dir"
    "$host" pick "$dir" --p1 0,0 --p2 100,0 --p3 150,20
    settings mm "$dir" 1
    cp -r "$dir" "$ref"
    start_reporting "$dir" "$report"
}

case_typing_stays() {  # how(key|click)
    local dir ref report
    if ! start_with_pane "typing-$1"; then fail "typing $1: no window"; return; fi
    # To the suffix (接尾文字, stored as " mm") and to its end.
    for _ in 1 2 3 4 5 6 7; do press Tab; done
    press End
    xdotool type XY
    if [ "$1" = key ]; then
        press alt+p
    else
        local ox oy
        read -r ox oy < <(sed -n 's/^client-origin //p' "$report")
        xdotool mousemove --window "$win" $((ox + 234 + 43)) $((oy + 299 + 17)) click 1
    fi
    sleep 0.4
    xdotool type Z
    sleep 0.2
    press Return
    if ! finish; then fail "typing $1: did not end cleanly"; return; fi
    "$host" run "$ref" --set "Edit3= mmXYZ" >/dev/null
    if cmp -s "$dir/JWC_TEMP.TXT" "$ref/JWC_TEMP.TXT"; then ok; else
        fail "typing $1: the suffix does not hold both typings"
    fi
}
case_typing_stays key
case_typing_stays click

# A look into the figure: the wheel over the pane zooms about the pointer, a
# drag pans, a double-click and Alt+F fit the figure again; the focus stays
# in the field being typed in, and what is typed lands there.
case_pane_look() {
    local dir ref report
    if ! start_with_pane look; then fail "look: no window"; return; fi
    local ox oy px py
    pane_place "$report"
    # A notch nearer about a point off the middle, while the first marker
    # list has the focus (the wheel must not choose another marker); then to
    # the suffix (接尾文字, stored as " mm"), to its end, some typing, another
    # notch and a drag.
    xdotool mousemove --window "$win" $((ox + px + 200)) $((oy + py + 120))
    sleep 0.2
    xdotool click 4
    sleep 0.3
    for _ in 1 2 3 4 5 6 7; do press Tab; done
    press End
    xdotool type XY
    xdotool mousemove --window "$win" $((ox + px + 200)) $((oy + py + 120))
    sleep 0.2
    xdotool click 4
    sleep 0.3
    xdotool mousemove --window "$win" $((ox + px + 150)) $((oy + py + 150)) mousedown 1
    sleep 0.2
    xdotool mousemove --window "$win" $((ox + px + 190)) $((oy + py + 175))
    sleep 0.2
    xdotool mouseup 1
    sleep 0.3
    xdotool type Z
    sleep 0.3
    xdotool click --repeat 2 --delay 80 1
    sleep 0.5
    # Nearer once more, and fitted again by the key.
    xdotool mousemove --window "$win" $((ox + px + 200)) $((oy + py + 120))
    sleep 0.2
    xdotool click 4
    sleep 0.3
    press alt+f
    sleep 0.3
    press Return
    if ! finish; then fail "look: did not end cleanly"; return; fi
    "$host" run "$ref" --set "Edit3= mmXYZ" >/dev/null
    local why
    if ! cmp -s "$dir/JWC_TEMP.TXT" "$ref/JWC_TEMP.TXT"; then
        fail "look: the suffix does not hold what was typed"
    elif ! why=$(python3 "$here/check_pane.py" look "$report" 200 120 150 150 40 25); then
        fail "look: $why"
    else
        ok
    fi
}
case_pane_look

# The pane's texts as laid out: a refused field's message and a note on a
# field that is no number break between phrases, never before a qualifier,
# and the caption is the answer's value text.
case_pane_texts() {  # dpi
    local dir="$work/texts-$1" report="$work/texts-$1.txt"
    mkdir -p "$dir"
    "$host" pick "$dir" --p1 0,0 --p2 100,0 --p3 150,20
    settings mm "$dir" 1
    # The line arrow's angle (14th line) is no number: OK refuses it.
    sed -i '14s/.*/abc\r/' "$dir/tarvik.dat"
    if ! start_reporting "$dir" "$report"; then fail "texts $1: no window"; return; fi
    # To the angle (the fourth field) and a number there; to the overshoot
    # (the last field) and a text that is none.
    for _ in 1 2 3; do press Tab; done
    xdotool type 15
    sleep 0.3
    for _ in 1 2 3; do press shift+Tab; done
    back_to_last_field
    xdotool type x
    sleep 0.3
    press Escape
    finish || true
    local why
    if ! why=$(python3 "$here/check_pane.py" texts "$report"); then fail "texts $1: $why"; else ok; fi
}
case_pane_texts 96
wine_set_dpi 144
case_pane_texts 144
wine_set_dpi 96

# Named styles: one saved in a run that is then cancelled (Alt+T to the
# names' box, a name, Alt+S), picked in the next run, whose fields hold the
# designed values, from the keyboard alone (Shift+Tab from the first list
# goes round to the strip's buttons and the box: they come last in the tab
# order; Down picks), and confirmed by OK: the answer is `run --style`'s. The
# pane shows the picked style's figure at once.
case_styles() {
    local dir="$work/スタイル styles" ref="$work/ref-styles" plain="$work/ref-styles-plain"
    local report="$work/styles.txt"
    mkdir -p "$dir"
    "$host" pick "$dir" --p1 12.5,-3 --p2 412.25,180 --p3 300,400 --scale 2
    settings mm "$dir"
    if ! start "$dir"; then fail "styles: no window"; return; fi
    press alt+t
    xdotool type plan
    press alt+s
    sleep 0.5
    press Escape
    if ! finish; then fail "styles: the saving run did not end cleanly"; return; fi
    if [ ! -s "$dir/tarvik-styles.dat" ] || ! grep -q '^\[plan\]' "$dir/tarvik-styles.dat"; then
        fail "styles: no style saved"
        return
    fi
    rm "$dir/tarvik.dat"
    cp -r "$dir" "$ref"
    cp -r "$dir" "$plain"
    if ! start_reporting "$dir" "$report"; then fail "styles: no window"; return; fi
    sleep 0.5
    import -window "$win" "$work/styles-1.png"
    for _ in $(seq "$strip_tab_stops"); do press shift+Tab; done
    press Down
    sleep 0.5
    import -window "$win" "$work/styles-2.png"
    [ -n "$shots" ] && cp "$work/styles-2.png" "$shots/dialog-styles.png"
    press Return
    if ! finish; then fail "styles: the picking run did not end cleanly"; return; fi
    "$host" run "$ref" --style plan
    "$host" run "$plain"
    local why
    if ! cmp -s "$dir/JWC_TEMP.TXT" "$ref/JWC_TEMP.TXT"; then
        fail "styles: the answer is not run --style's"
    elif cmp -s "$dir/JWC_TEMP.TXT" "$plain/JWC_TEMP.TXT"; then
        fail "styles: the style was not picked"
    elif ! why=$(python3 "$here/check_pane.py" differs "$report" "$work/styles-1.png" "$work/styles-2.png"); then
        fail "styles, pane: $why"
    else
        ok
    fi
}
case_styles

# A long prefix and suffix: the caption shows the whole number, on one row
# of two, and its words cover neither the figure nor the picked points.
case_caption() {  # dpi
    local dir="$work/caption-$1" report="$work/caption-$1.txt"
    mkdir -p "$dir"
    "$host" pick "$dir" --p1 0,0 --p2 12345.678,0 --p3 6000,3000
    settings mm "$dir" 1
    sed -i '8s/.*/外壁芯から柱芯までの寸法（既存）＝\r/; 9s/.*/（外壁芯から柱芯まで）\r/' "$dir/tarvik.dat"
    if ! start_reporting "$dir" "$report"; then fail "caption $1: no window"; return; fi
    press Escape
    finish || true
    local why
    if ! why=$(python3 "$here/check_pane.py" caption "$report" "12,345.68mm"); then
        fail "caption $1: $why"
    else
        ok
    fi
}
# Every label, field and check box, and each row of the pane's caption and
# notes, draws "_gjy（）" whole: its descenders below the baseline hold ink.
case_glyphs() {  # dpi what(fields|pane)
    local dir="$work/glyphs-$1-$2" report="$work/glyphs-$1-$2.txt" shot="$work/glyphs-$1-$2.png"
    mkdir -p "$dir"
    "$host" pick "$dir" --p1 0,0 --p2 100,0 --p3 150,20
    settings mm "$dir" 1
    if ! start "$dir" --layout-report "Z:${report//\//\\}" --glyph-probe "$2"; then
        fail "glyphs $1 $2: no window"
        return
    fi
    for _ in $(seq 100); do [ -s "$report" ] && break; sleep 0.1; done
    sleep 0.5
    import -window "$win" "$shot" 2>/dev/null || true
    press Escape
    finish || true
    local why
    if ! why=$(python3 "$here/check_glyphs.py" "$report" "$shot"); then
        fail "glyphs $1 $2: $why"
    else
        ok
    fi
}
for dpi in 96 120 144 192; do
    wine_set_dpi "$dpi"
    case_caption "$dpi"
    case_glyphs "$dpi" fields
    case_glyphs "$dpi" pane
done
wine_set_dpi 96

# With a Tahoma that has no Japanese characters (the one of fonts-wine) and
# no font linked to it, the labels take a face that can draw them.
case_label_face() {
    local dir="$work/face" report="$work/face.txt"
    mkdir -p "$dir"
    "$host" pick "$dir" --p1 0,0 --p2 100,0 --p3 150,20
    if ! start_reporting "$dir" "$report"; then fail "face: no window"; return; fi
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
