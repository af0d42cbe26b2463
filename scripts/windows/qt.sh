#!/usr/bin/env bash
# Builds Qt Base for Windows (shared DLLs, MinGW-w64) from Debian's own qt6-base source, once,
# into a cache outside the clone, and prints the Qt prefix on its last line:
#   qt="$(scripts/windows/qt.sh | tail -n 1)"
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH="$qt" ...
# Everything but that line goes to stderr; the build's log is kept beside the cache.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
# shellcheck source=scripts/install_missing.sh
source "$here/../install_missing.sh"

packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          cmake ninja-build xz-utils dpkg-dev
          qt6-base-dev qt6-base-dev-tools  # moc, rcc, uic and the rest run from the host's Qt
          qt6-translations-l10n            # qtbase_uk.qm of the same version
          nsis wine wine64 wine32:i386     # the installer, and running both under Wine
          fonts-liberation)                # Arial's stand-in in the Wine prefix
install_missing "${packages[@]}"

# The Windows Qt must be the host Qt's version: its moc and rcc generate the code it compiles.
package="$(dpkg-query -W -f='${source:Package}' qt6-base-dev)"
version="$(dpkg-query -W -f='${source:Version}' qt6-base-dev)"
qt_version="${version%%+*}"

options=(
    -G Ninja
    "-DCMAKE_TOOLCHAIN_FILE=$toolchain"
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON -DFEATURE_accessibility=ON
    -DFEATURE_style_windowsvista=ON
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF
    # The +dfsg tarball has no wintab.h.
    -DFEATURE_tabletevent=OFF
    # OpenGL off alone leaves dynamic GL on, and qwindowswindow.cpp then does not compile.
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF
    # Nothing of the MinGW sysroot but the Windows API: Qt's own copies of these.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
)
cxx=x86_64-w64-mingw32-g++-posix
runtime_dlls=(libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)

# Whatever changes the result changes the folder's name; where the clone lies does not (the
# toolchain file's content is in the key, its path is not), so every clone finds the cache.
key="$(
    cat "${BASH_SOURCE[0]}" "$here/../install_missing.sh" "$here/licenses.sh" "$toolchain"
    printf '%s\n' "${options[@]/#-DCMAKE_TOOLCHAIN_FILE=*/-DCMAKE_TOOLCHAIN_FILE}" \
        "$package=$version"
    "$cxx" --version | head -n 1
    dpkg-query -W -f='${Package}=${Version}\n' g++-mingw-w64-x86-64-posix \
        gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 \
        qt6-base-dev qt6-base-dev-tools qt6-translations-l10n cmake ninja-build
)"
key="$(sha256sum <<<"$key" | cut -c1-12)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/orvel-test"
prefix="$cache/qt-$qt_version-mingw-$key"
stamp="$prefix/orvel-complete"
log="$cache/qt-$qt_version-mingw-$key.log"

mkdir -p "$cache"
# One build at a time; a second caller waits and then finds the cache.
exec 9>"$cache/.lock"
flock 9

if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi
# Leftovers of a build that was killed: nothing else builds while the lock is held.
rm -rf "$prefix" "$cache"/.work-*
work="$(mktemp -d "$cache/.work-$key.XXXXXX")"
trap 'rm -rf "$work"' EXIT

echo "Building Qt $qt_version for Windows into $prefix (log: $log)" >&2
start=$SECONDS

# Debian's source package through a private apt state: the machine's own lists stay as they are.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
# The source lines of the Debian archives the machine takes its packages from, whatever the release.
signed=/usr/share/keyrings/debian-archive-keyring.gpg
apt-get indextargets --format "deb-src [signed-by=$signed] \$(REPO_URI) \$(RELEASE) \$(COMPONENT)" \
    'Identifier: Packages' 'Origin: Debian' | sort -u >"$apt_dir/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=-
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
# apt's _apt user cannot enter a root-only home; root downloads itself there.
[ "$(id -u)" -eq 0 ] && apt_options+=(-o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" update -qq >&2
(cd "$work" && apt-get "${apt_options[@]}" source --download-only -qq "$package=$version") >&2
dpkg-source --no-copy -x "$work/${package}_${version#*:}.dsc" "$work/src" >"$log" 2>&1

build="$work/build"
stage="$work/stage"
{
    nice -n 19 cmake -S "$work/src" -B "$build" "${options[@]}" "-DCMAKE_INSTALL_PREFIX=$prefix"
    nice -n 19 cmake --build "$build" --parallel "$(nproc)"
    # Staged under DESTDIR, so the files carry the final prefix and appear there in one rename.
    DESTDIR="$stage" cmake --install "$build" --strip
} >>"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    echo "Qt build failed; the whole log is $log" >&2
    exit 1
}
staged="$stage$prefix"

# The MinGW runtime the DLLs link, beside them, so one folder on WINEPATH runs a program.
for dll in "${runtime_dlls[@]}"; do
    file="$("$cxx" -print-file-name="$dll")"
    [ -f "$file" ] || { echo "no $dll from $cxx" >&2; exit 1; }
    x86_64-w64-mingw32-strip --strip-unneeded -o "$staged/bin/$dll" "$file"
done
mkdir -p "$staged/translations"
cp /usr/share/qt6/translations/qtbase_uk.qm "$staged/translations/"
"$here/licenses.sh" "$work/src" "$package=$version" "$cxx" "${runtime_dlls[@]}" "$staged/licenses"
date -u +%FT%TZ >"$staged/orvel-complete"

mv -T "$staged" "$prefix"
echo "Qt built in $((SECONDS - start)) s" >&2
echo "$prefix"
