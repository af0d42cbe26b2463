# shellcheck shell=bash
# Sourced by scripts/orvel.sh, scripts/test_on.sh and the Windows scripts: installs the Debian
# packages named that are missing, through sudo when not root.
install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    # wine32 is an i386 package; the architecture is added once, and apt's lists read anew then.
    if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
        ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "Adding the i386 architecture" >&2
        "${sudo[@]}" dpkg --add-architecture i386
    fi
    echo "Installing: ${missing[*]}" >&2
    # Other sessions on the machine may be installing too: wait for their lock, not fail.
    local wait=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${wait[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait[@]}" install -y -qq \
        "${missing[@]}" >/dev/null
}
