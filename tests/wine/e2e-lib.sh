# The means of the end-to-end checks, sourced by e2e.sh and the release
# check: a display of our own with Wine on it, the real tarvik.exe started and
# driven by key presses, and its answer compared with the headless command's.
# The caller sets $host (tarvik-host) and $exe (tarvik.exe) first.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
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

e2e_begin() {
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
}

passed=0
failed=0
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
ok() { passed=$((passed + 1)); }

# Starts tarvik.exe in DIR (with the further arguments; the program is put
# there unless one is) and waits for its dialog; sets $pid and $win.
start() {
    local dir=$1
    shift
    [ -e "$dir/tarvik.exe" ] || cp "$exe" "$dir/tarvik.exe"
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

# Starts tarvik.exe in DIR with its layout report written to REPORT, and
# waits for the report of the dialog as shown.
start_reporting() {
    local dir=$1 report=$2
    start "$dir" --layout-report "Z:${report//\//\\}" || return 1
    for _ in $(seq 100); do [ -s "$report" ] && break; sleep 0.1; done
}

press() { xdotool key "$1"; }

# The tab order's end: the named styles' box and its two buttons, after the
# dialog's own controls and the preview button.
strip_tab_stops=3
# Shift+Tab from the first list to the last field: back over the styles'
# strip, the preview button, Cancel and OK.
back_to_last_field() {
    for _ in $(seq $((strip_tab_stops + 4))); do press shift+Tab; done
}

# From the layout report REPORT, the client area's origin in the window (ox,
# oy) and the pane's place in the client area (px, py): sets the caller's.
pane_place() {
    read -r ox oy < <(sed -n 's/^client-origin //p' "$1")
    read -r px py < <(sed -n 's/^pane [0-9]* //p' "$1" | tail -1 | cut -d' ' -f1,2)
}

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

# A settings file that chooses the dialog's values (the last OK's choices):
# settings UNIT DIR [PANE]. Without PANE, the 17 lines of a file written
# before the preview (the pane hidden); with it, the 18th line.
settings() {
    printf '\xEF\xBB\xBF50\r\n50\r\n1\r\n9\r\n2\r\n2\r\n1.5\r\n%s\r\n mm\r\n0.8\r\n1\r\n3\r\n4\r\n20\r\n%s\r\n1\r\n1\r\n' \
        "寸法=" "$1" >"$2/tarvik.dat"
    [ -z "${3:-}" ] || printf '%s\r\n' "$3" >>"$2/tarvik.dat"
}

case_ok() {  # name folder (under the work folder unless absolute) encoding-flag unit
    local name=$1 folder=$2 flag=$3 unit=$4
    local dir="$work/$folder" ref="$work/ref-$name"
    [ "${folder:0:1}" = / ] && dir=$folder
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

case_untouched() {  # name points windows-after-first-key keys... (E2E_DIR: the folder)
    local name=$1 points=$2 expect_windows=$3
    shift 3
    local dir=${E2E_DIR:-"$work/$name"}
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


e2e_end() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
