#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine and builds libjpeg-turbo from Debian's sources for both Windows targets.
# Prints nothing but progress; the built libraries land under $KOLVEX_CACHE (default: ~/.cache/kolvex), keyed by version.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${KOLVEX_CACHE:-$HOME/.cache/kolvex}
jpeg_version=2.1.5

packages=(cmake ninja-build ccache g++ dpkg-dev googletest
          g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
          wine wine64 xvfb xauth python3
          unixodbc libsqliteodbc
          inetutils-telnetd socat)

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

missing_packages() {
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || echo "$p"
  done
}

# Adds deb-src entries beside the machine's own deb entries (same archives, same keyring).
ensure_source_entries() {
  local list=/etc/apt/sources.list.d/kolvex-src.sources legacy=/etc/apt/sources.list.d/kolvex-src.list
  [ -f "$list" ] || [ -f "$legacy" ] && return 1
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | as_root tee "$list" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | as_root tee "$legacy" >/dev/null
  else
    echo "deps: no Debian package sources found to derive deb-src entries from" >&2
    exit 1
  fi
  return 0
}

install_packages() {
  local need updated=0
  if ensure_source_entries; then as_root apt-get update -qq; updated=1; fi
  need=$(missing_packages)
  [ -z "$need" ] && return
  echo "deps: installing $need"
  [ "$updated" = 1 ] || as_root apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq $need >/dev/null
}

# Unpacks Debian's libjpeg-turbo source package (with Debian's patches) into the cache.
fetch_jpeg_source() {
  local srcroot=$cache/src/libjpeg-turbo-$jpeg_version
  [ -f "$srcroot/CMakeLists.txt" ] && { echo "$srcroot"; return; }
  local dl=$cache/src/download
  mkdir -p "$dl"
  # apt warns when its sandbox user cannot write the cache folder; the download works all the same.
  (cd "$dl" && apt-get source --download-only -qq libjpeg-turbo 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
  local dsc
  dsc=$(ls "$dl"/libjpeg-turbo_"$jpeg_version"*.dsc | head -n 1)
  rm -rf "$srcroot"
  dpkg-source --no-check -x "$dsc" "$srcroot" >/dev/null
  echo "$srcroot"
}

build_jpeg() {
  local arch=$1 srcroot=$2
  local prefix=$cache/libjpeg-turbo-$jpeg_version/$arch
  [ -f "$prefix/lib/libjpeg.a" ] && return
  local work=$cache/build/libjpeg-turbo-$jpeg_version-$arch
  echo "deps: building libjpeg-turbo $jpeg_version for $arch"
  rm -rf "$work"
  cmake -S "$srcroot" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-$arch-mingw.cmake" \
    -DWITH_SIMD=0 -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 -DCMAKE_INSTALL_PREFIX="$prefix" -Wno-dev >/dev/null
  ninja -C "$work" jpeg-static >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$work/libjpeg.a" "$prefix/lib/libjpeg.a"
  cp "$srcroot/jpeglib.h" "$srcroot/jmorecfg.h" "$srcroot/jerror.h" "$work/jconfig.h" "$prefix/include/"
}

# inetutils-telnetd pulls in a super-server and enters telnet in its table: the tests run telnetd on
# loopback themselves, so the machine's super-server never serves telnet.
keep_system_telnet_off() {
  command -v update-inetd >/dev/null || return 0
  grep -Eq '^telnet[[:space:]]' /etc/inetd.conf 2>/dev/null || return 0
  as_root update-inetd --disable telnet
}

install_packages
keep_system_telnet_off
src=$(fetch_jpeg_source)
build_jpeg x86_64 "$src"
build_jpeg i686 "$src"
