#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine and builds libjpeg-turbo, libcurl, Scintilla and PCRE2 from
# Debian's sources for both Windows targets (PCRE2 also natively, for the native and fuzz builds).
# Prints nothing but progress; the built libraries land under $KOLVEX_CACHE (default: ~/.cache/kolvex), keyed by version.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${KOLVEX_CACHE:-$HOME/.cache/kolvex}
jpeg_version=2.1.5
curl_version=7.88.1
# Scintilla comes inside Debian's scite source package, whose version is Scintilla's.
scintilla_version=5.3.3
pcre2_version=10.42

packages=(cmake ninja-build ccache make g++ dpkg-dev googletest clang libclang-rt-14-dev
          g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
          wine wine64 xvfb xauth python3 python3-pyftpdlib python3-openssl openssl python3-aiosmtpd
          dovecot-pop3d curl
          unixodbc odbcinst libsqliteodbc
          inetutils-telnetd socat
          fp-utils-3.2.2 libchm-bin chromium nsis gettext)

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

# fetch_source PACKAGE VERSION [MARKER [RELEASE]]: unpacks Debian's source package (with Debian's patches) into
# the cache and prints where. MARKER, a file of the unpacked tree (CMakeLists.txt unless given), shows it is there
# already. RELEASE, a Debian version of the package, is fetched when the newest one cannot be (an archive that
# lists an update whose files it does not hold).
fetch_source() {
  local package=$1 version=$2 marker=${3:-CMakeLists.txt} release=${4:-}
  local srcroot=$cache/src/$package-$version
  [ -f "$srcroot/$marker" ] && { echo "$srcroot"; return; }
  local dl=$cache/src/download
  mkdir -p "$dl"
  # apt warns when its sandbox user cannot write the cache folder; the download works all the same.
  (cd "$dl" && apt-get source --download-only -qq "$package" 2>&1 | grep -v '^W: Download is performed unsandboxed' >&2 || true)
  if [ -n "$release" ] && ! ls "$dl"/"$package"_"$version"*.dsc >/dev/null 2>&1; then
    echo "deps: the newest $package source cannot be fetched; taking Debian's $release" >&2
    (cd "$dl" && apt-get source --download-only -qq "$package=$release" 2>&1 | grep -v '^W: Download is performed unsandboxed' >&2 || true)
  fi
  local dsc
  dsc=$(ls "$dl"/"$package"_"$version"*.dsc | sort -V | tail -n 1)
  # Unpacked beside its place and moved there whole: an interrupted run leaves no half tree behind.
  rm -rf "$srcroot" "$srcroot.part"
  dpkg-source --no-check -x "$dsc" "$srcroot.part" >/dev/null
  mv "$srcroot.part" "$srcroot"
  echo "$srcroot"
}

# build_jpeg ARCH SOURCE: for a Windows target (x86_64, i686), or for the fuzz build (fuzz: natively with
# clang, carrying the fuzzing engine's coverage and AddressSanitizer, so that the engine steers into the library).
build_jpeg() {
  local arch=$1 srcroot=$2
  local prefix=$cache/libjpeg-turbo-$jpeg_version/$arch
  [ -f "$prefix/lib/libjpeg.a" ] && return
  local work=$cache/build/libjpeg-turbo-$jpeg_version-$arch
  echo "deps: building libjpeg-turbo $jpeg_version for $arch"
  rm -rf "$work"
  local target=(-DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-$arch-mingw.cmake")
  [ "$arch" = fuzz ] && target=(-DCMAKE_C_COMPILER=clang -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address -gline-tables-only")
  cmake -S "$srcroot" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release "${target[@]}" \
    -DWITH_SIMD=0 -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 -DCMAKE_INSTALL_PREFIX="$prefix" -Wno-dev >/dev/null
  ninja -C "$work" jpeg-static >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$work/libjpeg.a" "$prefix/lib/libjpeg.a"
  cp "$srcroot/jpeglib.h" "$srcroot/jmorecfg.h" "$srcroot/jerror.h" "$work/jconfig.h" "$prefix/include/"
}

# The database tests reach SQLite through unixODBC's driver named SQLite3; the package normally
# registers it, but a machine whose odbcinst.ini lost the entry gets it back here.
register_sqlite_driver() {
  odbcinst -q -d -n SQLite3 >/dev/null 2>&1 && return 0
  local template
  template=$(mktemp)
  printf '[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=libsqlite3odbc.so\nSetup=libsqlite3odbc.so\n' >"$template"
  as_root odbcinst -i -d -f "$template" >/dev/null
  rm -f "$template"
}

# Static libcurl over the system's own TLS (Schannel) with the protocols of the network commands only, and no
# other library: no OpenSSL, zlib, libssh, nghttp2, IDN, PSL, brotli, zstd or LDAP.
curl_options=(-DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF
              -DCURL_ENABLE_EXPORT_TARGET=OFF -DPICKY_COMPILER=OFF
              -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_WINDOWS_SSPI=ON
              -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_LIBIDN2=OFF -DUSE_WIN32_IDN=OFF
              -DCURL_USE_LIBPSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF -DUSE_NGHTTP2=OFF
              -DCURL_USE_GSSAPI=OFF
              -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_LDAPS=ON -DCURL_DISABLE_DICT=ON -DCURL_DISABLE_FILE=ON
              -DCURL_DISABLE_GOPHER=ON -DCURL_DISABLE_IMAP=ON -DCURL_DISABLE_MQTT=ON -DCURL_DISABLE_RTSP=ON
              -DCURL_DISABLE_SMB=ON -DCURL_DISABLE_TELNET=ON -DCURL_DISABLE_TFTP=ON)

build_curl() {
  local arch=$1 srcroot=$2
  local prefix=$cache/curl-$curl_version/$arch
  [ -f "$prefix/lib/libcurl.a" ] && return
  local work=$cache/build/curl-$curl_version-$arch
  echo "deps: building libcurl $curl_version for $arch"
  rm -rf "$work" "$prefix"
  cmake -S "$srcroot" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-$arch-mingw.cmake" "${curl_options[@]}" -Wno-dev >/dev/null
  ninja -C "$work" libcurl >/dev/null
  # The library last: its presence is what marks the build done.
  mkdir -p "$prefix/include/curl" "$prefix/lib"
  cp "$srcroot"/include/curl/*.h "$prefix/include/curl/"
  cp "$work/lib/libcurl.a" "$prefix/lib/libcurl.a.part"
  mv "$prefix/lib/libcurl.a.part" "$prefix/lib/libcurl.a"
}

# build_scintilla ARCH SOURCE: the static Scintilla library of the editing control, built by its own mingw
# makefile in a copy of its tree (the makefile puts its objects beside the sources). Lexilla is not built: the
# program colours its scripts itself.
build_scintilla() {
  local arch=$1 srcroot=$2
  local prefix=$cache/scintilla-$scintilla_version/$arch
  [ -f "$prefix/lib/libscintilla.a" ] && return
  local work=$cache/build/scintilla-$scintilla_version-$arch triple=$arch-w64-mingw32
  echo "deps: building Scintilla $scintilla_version for $arch"
  rm -rf "$work" "$prefix"
  mkdir -p "$work"
  cp -R "$srcroot/scintilla/." "$work/"
  # The compiler's chatter goes to a log, shown only when the build fails.
  make -C "$work/win32" -j "${KOLVEX_DEPS_JOBS:-$(nproc)}" CXX="$triple-g++-posix" AR="$triple-ar" \
    RANLIB="$triple-ranlib" WINDRES="$triple-windres" ../bin/libscintilla.a >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; echo "deps: Scintilla did not build for $arch" >&2; exit 1; }
  # The library last: its presence is what marks the build done.
  mkdir -p "$prefix/include" "$prefix/lib"
  cp "$work"/include/*.h "$prefix/include/"
  cp "$work/bin/libscintilla.a" "$prefix/lib/libscintilla.a.part"
  mv "$prefix/lib/libscintilla.a.part" "$prefix/lib/libscintilla.a"
}

# build_pcre2 ARCH SOURCE: the regular expressions of the editor's find and replace: the 8-bit library only,
# static, without JIT, Unicode or the grep tool, for a Windows target (x86_64, i686), natively (native: for the
# native build and the benchmarks) or for the fuzz build (fuzz: clang with the engine's coverage and
# AddressSanitizer, as libjpeg-turbo).
build_pcre2() {
  local arch=$1 srcroot=$2
  local prefix=$cache/pcre2-$pcre2_version/$arch
  [ -f "$prefix/lib/libpcre2-8.a" ] && return
  local work=$cache/build/pcre2-$pcre2_version-$arch
  echo "deps: building PCRE2 $pcre2_version for $arch"
  rm -rf "$work" "$prefix"
  local target=(-DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-$arch-mingw.cmake")
  case $arch in
    native) target=(-DCMAKE_C_COMPILER=gcc) ;;
    fuzz) target=(-DCMAKE_C_COMPILER=clang -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address -gline-tables-only") ;;
  esac
  cmake -S "$srcroot" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release "${target[@]}" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_BUILD_PCRE2_16=OFF \
    -DPCRE2_BUILD_PCRE2_32=OFF -DPCRE2_SUPPORT_JIT=OFF -DPCRE2_SUPPORT_UNICODE=OFF -DPCRE2_BUILD_PCRE2GREP=OFF \
    -DPCRE2_BUILD_TESTS=OFF -DPCRE2_SHOW_REPORT=OFF -Wno-dev >/dev/null
  ninja -C "$work" pcre2-8-static >/dev/null
  # The library last: its presence is what marks the build done.
  mkdir -p "$prefix/include" "$prefix/lib"
  cp "$work/pcre2.h" "$prefix/include/"
  cp "$work/libpcre2-8.a" "$prefix/lib/libpcre2-8.a.part"
  mv "$prefix/lib/libpcre2-8.a.part" "$prefix/lib/libpcre2-8.a"
}

# inetutils-telnetd pulls in a super-server and enters telnet in its table: the tests run telnetd on
# loopback themselves, so the machine's super-server never serves telnet.
keep_system_telnet_off() {
  command -v update-inetd >/dev/null || return 0
  grep -Eq '^telnet[[:space:]]' /etc/inetd.conf 2>/dev/null || return 0
  as_root update-inetd --disable telnet
}

install_packages
register_sqlite_driver
keep_system_telnet_off
src=$(fetch_source libjpeg-turbo "$jpeg_version")
build_jpeg x86_64 "$src"
build_jpeg i686 "$src"
build_jpeg fuzz "$src"
src=$(fetch_source curl "$curl_version")
# Both targets at once: most of a build is curl's configure checks, one compiler at a time.
build_curl x86_64 "$src" & curl64=$!
build_curl i686 "$src" & curl32=$!
curl_status=0
wait "$curl64" || curl_status=1
wait "$curl32" || curl_status=1
[ "$curl_status" = 0 ] || { echo "deps: libcurl did not build" >&2; exit 1; }
src=$(fetch_source scite "$scintilla_version" scintilla/win32/makefile)
build_scintilla x86_64 "$src"
build_scintilla i686 "$src"
src=$(fetch_source pcre2 "$pcre2_version" CMakeLists.txt 10.42-1)
for arch in x86_64 i686 native fuzz; do build_pcre2 "$arch" "$src"; done
