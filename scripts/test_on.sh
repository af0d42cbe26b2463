#!/usr/bin/env bash
# Runs the test command of this checkout's last commit in a fresh minbase system of another
# Debian release, as a clean clone on a fresh machine of that release would:
#   scripts/orvel.sh test-on trixie      # or bookworm, from a Debian 13 machine
# The base system is made once with debootstrap and kept in ~/.cache/orvel-test/systems/; each
# run starts from a new copy of it, which is left in place afterwards to look into (RELEASE.run,
# the clone in its /root/orvel). Needs root, and Debian's archive.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -ge 1 ] || { echo "usage: $0 RELEASE [COMMAND...]" >&2; exit 2; }
release="$1"
shift
# The command run in the clone; the test command, as CI runs it, unless another is given.
command=("$@")
[ ${#command[@]} -gt 0 ] || command=(env CI=true bash .ci/run)

if [ "$(id -u)" -ne 0 ]; then
    exec sudo "${BASH_SOURCE[0]}" "$release" "${command[@]}"
fi
# shellcheck source=scripts/install_missing.sh
source "$root/scripts/install_missing.sh"
install_missing debootstrap git

cache="${XDG_CACHE_HOME:-$HOME/.cache}/orvel-test/systems"
base="$cache/$release.base"
run="$cache/$release.run"
mkdir -p "$cache"
exec 9>"$cache/.$release.lock"
flock -n 9 || { echo "another test-on $release runs" >&2; exit 1; }

# Debian's own archives, as this machine reaches them.
archive() {
    local uri
    # shellcheck disable=SC2016  # apt's own format, not the shell's
    uri="$(apt-get indextargets --format '$(REPO_URI)' 'Identifier: Packages' "Label: $1" |
        head -n 1)"
    echo "${uri:-$2}"
}
mirror="$(archive Debian http://deb.debian.org/debian/)"
security="$(archive Debian-Security http://deb.debian.org/debian-security/)"

if [ ! -f "$base/.orvel-complete" ]; then
    echo "Making a minbase $release system in $base" >&2
    rm -rf "$base"
    nice -n 10 debootstrap --variant=minbase "$release" "$base" "$mirror" >"$base.log" 2>&1 || {
        tail -n 20 "$base.log" >&2
        exit 1
    }
    # A fresh machine's sources: the release, its updates and its security updates.
    rm -f "$base/etc/apt/sources.list"
    cat >"$base/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: $release $release-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: $release-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    # Nothing that apt installs starts a service of its own in the system.
    printf '#!/bin/sh\nexit 101\n' >"$base/usr/sbin/policy-rc.d"
    chmod 755 "$base/usr/sbin/policy-rc.d"
    touch "$base/.orvel-complete"
fi

commit="$(git -C "$root" rev-parse HEAD)"
[ -z "$(git -C "$root" status --porcelain)" ] ||
    echo "Uncommitted changes are not tried: the clone is of $commit" >&2
echo "A fresh $release system in $run, with a clone of $commit" >&2
rm -rf "$run"
cp -a "$base" "$run"
cp /etc/resolv.conf "$run/etc/resolv.conf"
git clone -q --no-local --no-checkout "$root" "$run/root/orvel"
git -C "$run/root/orvel" checkout -q --detach "$commit"

# A mount namespace and a process namespace of their own: the mounts go with the last process in
# them, and so does every process the tests leave behind, however the run ends.
start=$SECONDS
status=0
# shellcheck disable=SC2016  # the script's own variables, expanded inside
nice -n 10 unshare --mount --propagation private --pid --fork --kill-child \
    bash -euo pipefail -c '
        run="$1"
        shift
        # A root that is a mount point, as on a machine: the tests make mount namespaces too.
        mount --bind "$run" "$run"
        mount -t proc proc "$run/proc"
        mount -t sysfs sysfs "$run/sys"
        mount --bind /dev "$run/dev"
        mount --bind /dev/pts "$run/dev/pts"
        mount -t tmpfs -o mode=1777,nosuid,nodev shm "$run/dev/shm"
        chroot "$run" env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            sh -c "cd /root/orvel && exec \"\$@\"" sh "$@"
    ' bash "$run" "${command[@]}" || status=$?
echo "test-on $release: status $status after $((SECONDS - start)) s" >&2
exit "$status"
