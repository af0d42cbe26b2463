#!/usr/bin/env bash
# Installs what is missing from Debian's packages, builds, then runs the program or the tests.
#   scripts/orvel.sh run      build and start the program
#   scripts/orvel.sh test     build and run every test through ctest
#   scripts/orvel.sh windows  build the Windows packages (Qt for Windows once, into a cache)
#   scripts/orvel.sh test-on RELEASE  the test command in a fresh system of that Debian release
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVEL_BUILD_DIR:-$root/build}"
# Building and running.
packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev fonts-liberation
          libx11-dev libxcb1-dev libxcb-randr0-dev  # the start-up's own look for an X display
          qt6-translations-l10n)  # Qt's Ukrainian texts, built into the program
# Tests, benchmarks and the real-window and sandbox checks.
test_packages=(libgtest-dev xvfb xauth xdotool x11-utils imagemagick
               python3-xlib strace
               clang libclang-rt-dev  # the release's own clang and its sanitizer runtime
               libx11-dev dpkg-dev  # the start-up probe; dpkg-shlibdeps for the package
               dbus-x11  # dbus-launch: the audit sees that no session bus is started
               lintian appstream desktop-file-utils  # the checks of the package
               orca speech-dispatcher at-spi2-core dbus  # the screen reader walk
               python3-pyatspi gir1.2-atspi-2.0  # risky accessibility calls on the real program
               openbox xfwm4 icewm metacity  # the window managers the screens are tried under
               x11-xserver-utils x11-apps  # xrandr and xrdb for monitors and scale, xmessage
               weston qt6-wayland  # a Wayland compositor, and Qt's plugin for it
               llvm)  # llvm-symbolizer: file and line in sanitizer reports

# The Windows tests' own; scripts/windows/qt.sh installs the compiler, NSIS and Wine.
windows_test_packages=(googletest)  # its sources, built by the cross compiler

# shellcheck source=scripts/install_missing.sh
source "$root/scripts/install_missing.sh"

configure_and_build() {
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$build" --parallel "$(nproc)"
}

# The Windows build into build-windows/ (or ORVEL_WINDOWS_BUILD_DIR), and what a teacher
# receives: orvel-test-VERSION-win64.zip and orvel-test-VERSION-win64.exe there.
windows_build="${ORVEL_WINDOWS_BUILD_DIR:-$root/build-windows}"
build_windows_packages() {
    # Qt for Windows, from Debian's own source; the script prints its prefix last.
    local qt
    qt="$("$root/scripts/windows/qt.sh" | tail -n 1)"
    # A Qt built anew has a prefix of its own, and a build folder's cache would keep the old one.
    if [ -f "$windows_build/CMakeCache.txt" ] &&
        ! grep -qxF "Qt6_DIR:PATH=$qt/lib/cmake/Qt6" "$windows_build/CMakeCache.txt"; then
        rm "$windows_build/CMakeCache.txt"
    fi
    cmake -S "$root" -B "$windows_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$qt" \
        -DORVEL_BUILD_BENCH=OFF "$@"
    cmake --build "$windows_build" --parallel "$(nproc)"
    (cd "$windows_build" && cpack)
}

case "${1:-}" in
run)
    install_missing "${packages[@]}"
    configure_and_build -DORVEL_BUILD_TESTS=OFF -DORVEL_BUILD_BENCH=OFF
    exec "$build/orvel-test"
    ;;
test)
    install_missing "${packages[@]}" "${test_packages[@]}"
    configure_and_build -DORVEL_BUILD_TESTS=ON
    ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"

    # Second stage: every test again, built by clang with AddressSanitizer and
    # UndefinedBehaviorSanitizer, and the fuzz targets' bounded runs.
    build="${ORVEL_ASAN_BUILD_DIR:-$root/build-asan}"
    CC=clang CXX=clang++ configure_and_build -DORVEL_BUILD_TESTS=ON -DORVEL_SANITIZE=ON \
        -DORVEL_FUZZ=ON -DORVEL_BUILD_BENCH=OFF
    ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer)" UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"

    # Third stage: the Windows build and its packages; the engine's and the screens' tests
    # under Wine, and the packages tried in a fresh Wine prefix.
    install_missing "${windows_test_packages[@]}"
    build_windows_packages -DORVEL_BUILD_TESTS=ON
    ctest --test-dir "$windows_build" --output-on-failure --parallel "$(nproc)"
    ;;
windows)
    build_windows_packages -DORVEL_BUILD_TESTS=OFF
    ;;
test-on)
    shift
    exec "$root/scripts/test_on.sh" "$@"
    ;;
*)
    echo "usage: $0 run|test|windows|test-on RELEASE" >&2
    exit 2
    ;;
esac
