#!/usr/bin/env bash
# Makes what users get, from the optimised builds (tools/common.sh's build_release), into build/dist:
#   kolvex-VERSION-setup.exe      the installer of the 32-bit program (the shipped one)
#   kolvex-VERSION.zip            the same files, for a copy that runs from a folder
#   kolvex-VERSION-x64-setup.exe  the installer of the 64-bit program (the one the tests install)
# tools/package.sh x86_64 makes only the last (the test command's case). Prints each file with its size.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

only=${1:-}
[ -z "$only" ] || [ "$only" = x86_64 ] || { echo "usage: tools/package.sh [x86_64]" >&2; exit 2; }

"$repo/tools/deps.sh"
command -v makensis >/dev/null || { echo "package: makensis (Debian's nsis) is not installed" >&2; exit 1; }

version_header=$repo/manager/settings/program_version.h
version=$(sed -n 's/^#define KOLVEX_VERSION_TEXT "\(.*\)"$/\1/p' "$version_header")
version_numbers=$(sed -n 's/^#define KOLVEX_VERSION_NUMBERS \(.*\)$/\1/p' "$version_header" | tr -d ' ' | tr , .)
[ -n "$version" ] && [ -n "$version_numbers" ] || { echo "package: no version in $version_header" >&2; exit 1; }
dist=$repo/build/dist
mkdir -p "$dist"

# stage ARCH: the program folder as installed, in build/dist/stage-ARCH (printed).
stage() {
  local arch=$1 built=$repo/build/$1-release/manager folder=$dist/stage-$1 help
  rm -rf "$folder"
  mkdir -p "$folder/imports"
  cp "$built/kolvex.exe" "$built/zivr.exe" "$repo/README.md" "$folder/"
  cp -R "$built/Samples" "$folder/Samples"
  # The help file, where the build makes it.
  for help in "$built/kolvex.chm" "$repo/build/$arch/manager/kolvex.chm"; do
    [ -f "$help" ] && { cp "$help" "$folder/"; break; }
  done
  echo "$folder"
}

# installer ARCH OUTFILE
installer() {
  local arch=$1 out=$2 folder target=()
  folder=$(stage "$arch")
  [ "$arch" = x86_64 ] && target=(-DX64)
  makensis -V2 -INPUTCHARSET UTF8 "${target[@]}" -DVERSION="$version" -DVERSION_NUMBERS="$version_numbers" \
    -DFILES="$folder" -DICON="$repo/build/$arch-release/resources/kolvex.ico" -DOUTFILE="$out" \
    "$repo/installer/kolvex.nsi" >&2
}

# zip_folder FOLDER OUT: FOLDER's files under a top folder "Kolvex", the empty imports folder kept.
zip_folder() {
  python3 - "$1" "$2" <<'PY'
import os, sys, zipfile
folder, out = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED) as archive:
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        relative = os.path.relpath(root, folder)
        top = "Kolvex" if relative == "." else "Kolvex/" + relative.replace(os.sep, "/")
        if not files and not dirs:
            archive.writestr(top + "/", "")
        for name in sorted(files):
            archive.write(os.path.join(root, name), top + "/" + name)
os.replace(out + ".part", out)
PY
}

made=()
KOLVEX_NINJA_ARGS="${KOLVEX_NINJA_ARGS:-}" build_release x86_64 >&2
installer x86_64 "$dist/kolvex-$version-x64-setup.exe"
made+=("$dist/kolvex-$version-x64-setup.exe")
if [ -z "$only" ]; then
  build_release i686 >&2
  installer i686 "$dist/kolvex-$version-setup.exe"
  zip_folder "$dist/stage-i686" "$dist/kolvex-$version.zip"
  made+=("$dist/kolvex-$version-setup.exe" "$dist/kolvex-$version.zip")
fi
for file in "${made[@]}"; do
  echo "made: build/dist/$(basename "$file") ($(du -k "$file" | cut -f1) KB)"
done
