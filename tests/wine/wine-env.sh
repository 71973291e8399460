# The Wine set-up shared by the Windows tests: a prefix of our own, a Japanese
# ANSI code page (932), no crash dialogs, no window manager waits.
# TARVIK_WINE_ARCH=win32 runs 32-bit programs in a 32-bit prefix of its own
# (TARVIK_WINEPREFIX32), as a 32-bit Windows runs them.
if [ "${TARVIK_WINE_ARCH:-win64}" = win32 ]; then
    export WINEPREFIX="${TARVIK_WINEPREFIX32:-${TMPDIR:-/tmp}/tarvik-wineprefix32-$(id -u)}"
    export WINEARCH=win32
    WINE=/usr/lib/wine/wine
else
    export WINEPREFIX="${TARVIK_WINEPREFIX:-${TMPDIR:-/tmp}/tarvik-wineprefix-$(id -u)}"
    export WINEARCH=win64
    WINE=/usr/lib/wine/wine64
fi
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export WINEDEBUG=-all
export LC_ALL=ja_JP.UTF-8
WINESERVER=/usr/lib/wine/wineserver

# Runs a Wine command detached from our output: Wine's own background
# processes (the server, the device services) inherit every open descriptor
# and outlive the command, so a pipe handed to them would never close.
wine_quiet() {
    timeout --kill-after=10 "$1" "${@:2}" </dev/null >/dev/null 2>&1
}

# The screen's DPI, as a user sets the scale; the server reads it at start.
wine_set_dpi() {
    wine_quiet 60 "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d "$1" /f || return 1
    wine_quiet 60 "$WINESERVER" -k || true
    wine_prepare
}

wine_prepare() {
    mkdir -p "$WINEPREFIX"
    # A persistent server, so that every run does not wait for a new one to
    # start and to linger after it.
    wine_quiet 60 "$WINESERVER" -p || true
    if [ ! -f "$WINEPREFIX/.tarvik-ready" ]; then
        wine_quiet 600 "$WINE" wineboot --init || { echo "wineboot did not finish" >&2; return 1; }
        # Without a window manager, managed and decorated windows make each
        # exit wait; the tests need neither.
        local reg
        reg=$(mktemp --suffix=.reg)
        printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n"Decorated"="N"\r\n' >"$reg"
        wine_quiet 120 "$WINE" regedit /S "$reg" || true
        rm -f "$reg"
        touch "$WINEPREFIX/.tarvik-ready"
    fi
    # Wine draws the caption buttons with Marlett, which fonts-wine has but
    # does not put into the prefix.
    [ -f /usr/share/wine/fonts/marlett.ttf ] &&
        ln -sf /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"
    # The first program of a server starts the device services; let a
    # program of ours, not a test that CTest reads the output of, be that.
    wine_quiet 300 "$WINE" cmd /c exit || { echo "Wine does not start programs" >&2; return 1; }
}
