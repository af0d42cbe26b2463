#!/usr/bin/env bash
# Writes what a folder of Qt's and the MinGW runtime's DLLs must carry beside them: each part's
# licence texts, where its source lies for good (Debian's snapshot archive keeps every version;
# the pool drops a release once it is archived), and the scripts that built Qt. Called by qt.sh:
#   licenses.sh QT_SOURCE_FOLDER QT_SOURCE_PACKAGE=VERSION COMPILER DLL... OUT_FOLDER
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
qt_source="$1"
package="${2%%=*}"
version="${2#*=}"
cxx="$3"
shift 3
out="${*: -1}"
dlls=("${@:1:$#-1}")

snapshot() {
    local escaped="${2//+/%2B}"
    echo "https://snapshot.debian.org/package/$1/${escaped//:/%3A}/"
}

mkdir -p "$out/Qt" "$out/MinGW-w64 runtime" "$out/build"
cp -r "$qt_source/LICENSES" "$out/Qt/"
cp "$qt_source/debian/copyright" "$out/Qt/debian-copyright"
cat >"$out/Qt/SOURCE.txt" <<EOF
Qt ${version%%+*} for Windows (x86_64, MinGW-w64, shared DLLs), built by the scripts in ..\\build
from Debian's source package $package $version, with Debian's patches:
$(snapshot "$package" "$version")
Compiler: $("$cxx" --version | head -n 1)
Qt's Ukrainian texts (qtbase_uk.qm, built into the program) are from Debian's package
qt6-translations-l10n $(dpkg-query -W -f='${Version}' qt6-translations-l10n):
$(snapshot qt6-translations "$(dpkg-query -W -f='${source:Version}' qt6-translations-l10n)")
EOF

runtime="$out/MinGW-w64 runtime"
{
    echo "The MinGW-w64 runtime DLLs beside the program, stripped copies of Debian's:"
    for dll in "${dlls[@]}"; do
        owner="$(dpkg -S "$(realpath "$("$cxx" -print-file-name="$dll")")" | cut -d: -f1)"
        name="$(dpkg-query -W -f='${source:Package}' "$owner")"
        source_version="$(dpkg-query -W -f='${source:Version}' "$owner")"
        echo
        echo "$dll: Debian's package $owner, from the source package $name $source_version"
        echo "  $(snapshot "$name" "$source_version")"
        # gcc-mingw-w64 builds GCC's own sources, which another package carries.
        built_using="$(dpkg-query -W -f='${Built-Using}' "$owner")"
        if [[ "$built_using" =~ ^([^ ]+)\ \(=\ ([^\)]+)\) ]]; then
            echo "  built from the sources of ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}:"
            echo "  $(snapshot "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}")"
        fi
        cp "/usr/share/doc/$owner/copyright" "$runtime/$name-copyright"
    done
    cat <<'EOF'

libwinpthread-1.dll is under the expat licence: its notice is in mingw-w64-copyright, at
"Files: mingw-w64-libraries/winpthreads/*" and "License: expat".
libgcc_s_seh-1.dll and libstdc++-6.dll are under the GNU General Public License version 3
(GPL-3) with the GCC Runtime Library Exception, version 3.1, whose text is in
gcc-mingw-w64-copyright at "GCC RUNTIME LIBRARY EXCEPTION".
EOF
} >"$runtime/SOURCE.txt"
cp /usr/share/common-licenses/GPL-3 "$runtime/GPL-3"

# The scripts as they built this Qt: qt.sh keys its cache on their content.
cp "$here/qt.sh" "$here/../install_missing.sh" "$here/licenses.sh" \
    "$root/cmake/mingw-w64-x86_64.cmake" "$out/build/"
