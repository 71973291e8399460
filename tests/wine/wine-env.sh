# The Wine set-up shared by the Windows tests: a prefix of our own, a Japanese
# ANSI code page (932), no crash dialogs, no window manager waits.
export WINEPREFIX="${TARVIK_WINEPREFIX:-${TMPDIR:-/tmp}/tarvik-wineprefix-$(id -u)}"
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export WINEDEBUG=-all
export LC_ALL=ja_JP.UTF-8
WINE=/usr/lib/wine/wine64

wine_prepare() {
    if [ ! -f "$WINEPREFIX/.tarvik-ready" ]; then
        mkdir -p "$WINEPREFIX"
        "$WINE" wineboot --init >/dev/null 2>&1 || true
        # Without a window manager, managed and decorated windows make each
        # exit wait; the tests need neither.
        local reg
        reg=$(mktemp --suffix=.reg)
        printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n"Decorated"="N"\r\n' >"$reg"
        "$WINE" regedit /S "$reg" >/dev/null 2>&1 || true
        rm -f "$reg"
        touch "$WINEPREFIX/.tarvik-ready"
    fi
    # A persistent server: otherwise every run waits on the inherited pipe.
    /usr/lib/wine/wineserver -p >/dev/null 2>&1 || true
}
