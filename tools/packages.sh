# Installs the Debian packages that are missing; sourced by the set-up scripts.
need_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get install -y --no-install-recommends "${missing[@]}" ||
        { $sudo apt-get update && $sudo apt-get install -y --no-install-recommends "${missing[@]}"; }
}

# Generates a locale when the system lacks it (Wine needs ja_JP.UTF-8 for the
# Japanese ANSI code page).
ensure_locale() {
    local want=$1 norm
    norm=$(echo "$want" | sed 's/UTF-8/utf8/')
    locale -a 2>/dev/null | grep -qx "$norm" && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo sed -i "s/^# *$want/$want/" /etc/locale.gen
    grep -q "^$want" /etc/locale.gen || echo "$want UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
}

# Adds a foreign architecture (i386, for 32-bit Wine) once, with the package
# lists that come with it.
ensure_architecture() {
    dpkg --print-foreign-architectures | grep -qx "$1" && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo dpkg --add-architecture "$1"
    $sudo apt-get update
}
