# Shared by the tools: the repository, the cache, Windows paths for Wine, the three builds, and the desktops (virtual display and Wine prefix) of a test run.
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${KOLVEX_CACHE:-$HOME/.cache/kolvex}
jpeg_root() { echo "$cache/libjpeg-turbo-2.1.5/$1"; }
curl_root() { echo "$cache/curl-7.88.1/$1"; }
scintilla_root() { echo "$cache/scintilla-5.3.3/$1"; }
pcre2_root() { echo "$cache/pcre2-10.42/$1"; }
wine_loader=/usr/lib/wine/wine64
# The Windows path of a file for programs run by Wine, whose drive Z: is the Unix root.
windows_path() {
  local absolute
  absolute=$(realpath "$1")
  echo "Z:${absolute//\//\\}"
}

# Fixed locale and time zone: code page 1252, "M/d/yyyy", "." as decimal separator.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC
export WINEDEBUG=-all

# The compiler cache keys on paths relative to the checkout, so that a fresh clone elsewhere reuses what was compiled.
export CCACHE_BASEDIR=$repo CCACHE_NOHASHDIR=true
launcher_args() { command -v ccache >/dev/null && echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"; }

# cache_lacks DIR [cmake args...]: true when a -DNAME=VALUE of the args is not DIR's cached setting (a tree
# configured before that setting existed, or before a dependency's version changed).
cache_lacks() {
  local dir=$1 arg name value; shift
  for arg in "$@"; do
    [[ $arg == -D*=* ]] || continue
    name=${arg#-D}; name=${name%%=*}; value=${arg#*=}
    grep -qxF -e "$name:FILEPATH=$value" -e "$name:PATH=$value" -e "$name:BOOL=$value" -e "$name:STRING=$value" \
      -e "$name:UNINITIALIZED=$value" "$dir/CMakeCache.txt" 2>/dev/null || return 0
  done
  return 1
}

# build_tree NAME [cmake args...]: configures (once, and again when an arg is not the tree's setting) and
# builds build/NAME.
build_tree() {
  local name=$1; shift
  local dir=$repo/build/$name
  if [ ! -f "$dir/build.ninja" ] || cache_lacks "$dir" "$@"; then
    # shellcheck disable=SC2046
    cmake -S "$repo" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug $(launcher_args) "$@" >/dev/null
  fi
  ninja -C "$dir" ${KOLVEX_NINJA_ARGS:-}
}

build_native() { build_tree native -DKOLVEX_SANITIZE=ON -DKOLVEX_PCRE2_ROOT="$(pcre2_root native)"; }
# The fuzz targets: natively with clang and libFuzzer, over a libjpeg-turbo and a PCRE2 built the same way.
build_fuzz() {
  build_tree fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKOLVEX_FUZZ=ON \
    -DKOLVEX_JPEG_ROOT="$(jpeg_root fuzz)" -DKOLVEX_PCRE2_ROOT="$(pcre2_root fuzz)"
}
# windows_tree NAME ARCH [cmake args...]: build/NAME, a build for the Windows target ARCH (x86_64, i686).
windows_tree() {
  local name=$1 arch=$2
  shift 2
  build_tree "$name" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-$arch-mingw.cmake" -DKOLVEX_JPEG_ROOT="$(jpeg_root "$arch")" \
    -DKOLVEX_CURL_ROOT="$(curl_root "$arch")" -DKOLVEX_SCINTILLA_ROOT="$(scintilla_root "$arch")" \
    -DKOLVEX_PCRE2_ROOT="$(pcre2_root "$arch")" "$@"
}
build_windows() { windows_tree "$1" "$1"; }
# build_release ARCH: the program as users get it, optimised, in build/ARCH-release: kolvex.exe and zivr.exe
# (with the program folder's "Samples") in manager/, their symbols in symbols/. No test programs.
build_release() {
  KOLVEX_NINJA_ARGS="${KOLVEX_NINJA_ARGS:-} kolvex zivr" windows_tree "$1-release" "$1" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLVEX_BUILD_TESTS=OFF
}

# Xvfb on a free display (start_display) and a Wine prefix (init_wine_prefix). A desktop is the two together:
# its own display and its own prefix, so its own wineserver (registry, named objects, hot keys, clipboard,
# window stack). start_desktops makes fresh desktops for a run and stop_desktops ends them; start_session is
# one desktop set as DISPLAY and WINEPREFIX, for a tool or a hand-run ctest, and stop_session ends it.
# start_display [DEPTH]: bits per pixel, 24 unless given.
xvfb_pid=""
start_display() {
  local n i depth=${1:-24}
  for n in $(seq 90 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "1280x1024x$depth" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for i in $(seq 1 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    # The display is ours only when our server holds its lock: a session starting at the same moment
    # may have won the number, and its socket is then there while our server gives up.
    if [ -e "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' \n' < "/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb_pid" ]; then
      export DISPLAY=":$n"
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  echo "no free X display for Xvfb" >&2
  return 1
}

stop_display() {
  [ -n "$xvfb_pid" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# init_wine_prefix DIR: makes DIR a Wine prefix (once) and exports WINEPREFIX.
init_wine_prefix() {
  export WINEPREFIX=$1
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  mkdir -p "$WINEPREFIX"
  # No Mono or Gecko: their installers would try the network.
  WINEDLLOVERRIDES="mscoree=;mshtml=" "$wine_loader" wineboot --init >/dev/null 2>&1 || true
  # Windows not handed to a window manager: on a bare display Wine would wait two seconds for one
  # every time a window is hidden or a tray icon removed.
  "$wine_loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
  wineserver -w 2>/dev/null || true
  # Wine links the profile's Desktop, Documents, Music, ... to the user's home: folders of the prefix's own
  # instead, so that what a program puts there stays in its prefix (and out of the home).
  local folder
  for folder in "$WINEPREFIX"/drive_c/users/*/*; do
    [ -L "$folder" ] || continue
    rm "$folder"
    mkdir "$folder"
  done
}

# start_desktops COUNT: COUNT fresh desktops, each display :N with the prefix $desktops_dir/N, and
# $desktops_dir/desktops.json, the resource spec file that offers them to CTest as the resource "desktops"
# of ids N. The prefixes boot side by side, each display as their DISPLAY.
desktops_dir=""
desktop_ids=()
desktop_xvfb_pids=()
start_desktops() {
  local count=$1 id pid status=0 entries=""
  local had_display=${DISPLAY+set} display=${DISPLAY:-}
  local -a booting=()
  [[ $count =~ ^[1-9][0-9]*$ ]] || { echo "desktops: not a count of desktops: $count" >&2; return 2; }
  desktops_dir=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-desktops.XXXXXX")
  for _ in $(seq 1 "$count"); do
    start_display || { status=1; break; }
    desktop_ids+=("${DISPLAY#:}")
    desktop_xvfb_pids+=("$xvfb_pid")
    xvfb_pid=""
  done
  if [ -n "$had_display" ]; then export DISPLAY=$display; else unset DISPLAY; fi
  [ "$status" = 0 ] || return 1
  for id in "${desktop_ids[@]}"; do
    (export DISPLAY=":$id"; init_wine_prefix "$desktops_dir/$id") &
    booting+=("$!")
  done
  for pid in "${booting[@]}"; do wait "$pid" || status=1; done
  for id in "${desktop_ids[@]}"; do
    [ -f "$desktops_dir/$id/system.reg" ] || { echo "desktops: no Wine prefix for display :$id" >&2; status=1; }
    entries+="${entries:+, }{\"id\": \"$id\", \"slots\": 1}"
  done
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"desktops": [%s]}]}\n' "$entries" > "$desktops_dir/desktops.json"
  return $status
}

# Ends every desktop of start_desktops: each prefix's wineserver with its programs, each display, and their
# folder. Harmless when there are none (an EXIT trap may come after it already ran).
stop_desktops() {
  local id pid
  for id in "${desktop_ids[@]}"; do
    [ -d "$desktops_dir/$id" ] || continue
    WINEPREFIX=$desktops_dir/$id wineserver -k 2>/dev/null || true
    WINEPREFIX=$desktops_dir/$id wineserver -w 2>/dev/null || true
  done
  for pid in "${desktop_xvfb_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -z "$desktops_dir" ] || rm -rf "$desktops_dir"
  desktops_dir=""
  desktop_ids=()
  desktop_xvfb_pids=()
}

start_session() {
  start_desktops 1 || return 1
  export DISPLAY=":${desktop_ids[0]}" WINEPREFIX="$desktops_dir/${desktop_ids[0]}"
}

stop_session() { stop_desktops; }

# run_windows_tests BUILD [CTEST ARGS...]: the Windows tests of the build folder BUILD through CTest, side by
# side on KOLVEX_DESKTOPS fresh desktops (default 2). CTest gives every test one desktop for the time it runs
# (RESOURCE_GROUPS desktops:1) and the emulator, tools/wine_desktop.sh, runs it there; the tests that need
# no desktop (the loopback servers) run beside them. The desktops end with the tests; a caller that may be
# interrupted ends them in its EXIT trap too (stop_desktops).
run_windows_tests() {
  local build=$1 count=${KOLVEX_DESKTOPS:-2} status=0 id displays=""
  shift
  start_desktops "$count" || { stop_desktops; return 1; }
  for id in "${desktop_ids[@]}"; do displays+=" :$id"; done
  echo "== Windows tests under Wine, side by side on $count desktops (displays$displays)"
  (
    unset DISPLAY WINEPREFIX
    export KOLVEX_DESKTOPS_DIR=$desktops_dir
    ctest --test-dir "$build" --output-on-failure --resource-spec-file "$desktops_dir/desktops.json" \
      -j "$((count * 2))" "$@"
  ) || status=1
  stop_desktops
  return $status
}

# start_sample_program PREFIX TOOL: the program as a user runs it, on a fresh copy of the sample library
# (samples/library), started hidden to the tray without the welcome notice and the notice before Run
# Now, under watch of kolvexctl (every box it shows printed on standard error and answered). Builds
# what is missing, starts a virtual display of its own when none is set and uses the Wine prefix
# $cache/PREFIX. Returns once the program serves run requests (3, with TOOL's message, when it never
# does). `sample_kolvexctl ARGS...` drives it; end_sample_program (the caller's EXIT trap) ends all of it.
sample_data=""
sample_pid=""
start_sample_program() {
  local prefix=$1 tool=$2 value
  "$repo/tools/deps.sh"
  KOLVEX_NINJA_ARGS="kolvex kolvexctl" build_windows x86_64 >&2
  [ -n "${DISPLAY:-}" ] || start_display
  init_wine_prefix "$cache/$prefix"
  sample_data=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-library.XXXXXX")
  cp -R "$repo/samples/library/." "$sample_data/"
  for value in "DataDir=$(windows_path "$sample_data")" StartMin=1 TrayReminder=1 RunReminder=1; do
    "$wine_loader" reg add 'HKCU\Software\Pelwor\Kolvex' /v "${value%%=*}" /t REG_SZ /d "${value#*=}" /f >/dev/null
  done
  sample_kolvexctl run "$(windows_path "$repo/build/x86_64/manager/kolvex.exe")" >/dev/null &
  sample_pid=$!
  for _ in $(seq 1 60); do
    kill -0 "$sample_pid" 2>/dev/null || break
    if sample_kolvexctl wait --timeout 1 2>/dev/null; then return 0; fi
  done
  echo "$tool: the program did not start" >&2
  return 3
}

sample_kolvexctl() { "$wine_loader" "$repo/build/x86_64/tests/kolvexctl.exe" "$@"; }

# Waits for the program of start_sample_program to end (after a close).
wait_sample_program() {
  [ -n "$sample_pid" ] || return 0
  wait "$sample_pid" || true
  sample_pid=""
}

end_sample_program() {
  [ -z "$sample_pid" ] || { kill "$sample_pid" 2>/dev/null || true; wait "$sample_pid" 2>/dev/null || true; }
  [ -z "$sample_data" ] || rm -rf "$sample_data"
  [ -n "$xvfb_pid" ] || return 0
  wineserver -k 2>/dev/null || true
  stop_display
}
