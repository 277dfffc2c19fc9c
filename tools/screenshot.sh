#!/usr/bin/env bash
# Takes a PNG screenshot of the program's main window, under wine64: tools/screenshot.sh [OUT.png].
# Starts kolvex.exe on a fresh copy of the sample library (samples/library) as tools/run.sh does, shows
# its main window (the program starts hidden to the tray), writes the window's picture to OUT.png
# (default build/screens/main-window.png), closes the program and prints the file's path.
# Installs and builds what is missing first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=${1:-$repo/build/screens/main-window.png}
case "$out" in *.png) ;; *) echo "screenshot: the picture's name must end in .png: $out" >&2; exit 2 ;; esac
mkdir -p "$(dirname "$out")"
out=$(realpath "$out")

"$repo/tools/deps.sh"
KOLVEX_NINJA_ARGS="kolvex kolvexctl" build_windows x86_64 >&2
program=$repo/build/x86_64/manager/kolvex.exe
ctl=$repo/build/x86_64/tests/kolvexctl.exe
settings='HKCU\Software\Pelwor\Kolvex'

kolvexctl() { "$wine_loader" "$ctl" "$@"; }

# A virtual display of our own when there is none, ended at the end; the Wine prefix of these runs is
# kept in the cache, the data folder is made fresh for each run.
data=""
run_pid=""
finish() {
  [ -z "$run_pid" ] || { kill "$run_pid" 2>/dev/null || true; wait "$run_pid" 2>/dev/null || true; }
  [ -z "$data" ] || rm -rf "$data"
  [ -n "$xvfb_pid" ] || return 0
  wineserver -k 2>/dev/null || true
  stop_display
}
trap finish EXIT
[ -n "${DISPLAY:-}" ] || start_display
init_wine_prefix "$cache/wine-screenshot"

data=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-library.XXXXXX")
cp -R "$repo/samples/library/." "$data/"
# The data folder, started hidden to the tray, without the welcome notice and the notice before Run Now.
for value in "DataDir=$(windows_path "$data")" StartMin=1 TrayReminder=1 RunReminder=1; do
  "$wine_loader" reg add "$settings" /v "${value%%=*}" /t REG_SZ /d "${value#*=}" /f >/dev/null
done

# The program under watch in the background: its boxes go to standard error, each answered.
kolvexctl run "$(windows_path "$program")" >/dev/null &
run_pid=$!
started=0
for _ in $(seq 1 60); do
  kill -0 "$run_pid" 2>/dev/null || break
  if kolvexctl wait --timeout 1 2>/dev/null; then started=1; break; fi
done
if [ "$started" = 0 ]; then
  echo "screenshot: the program did not start" >&2
  exit 3
fi

# The activation shows the main window a moment later: the shot is taken once it is shown.
rm -f "$out"
kolvexctl activate
shot=0
for _ in $(seq 1 50); do
  if kolvexctl shot --window "$(windows_path "$out")" >/dev/null 2>&1; then
    shot=1
    break
  fi
  sleep 0.2
done
status=0
kolvexctl close || status=$?
wait "$run_pid" || true
run_pid=""
if [ "$shot" = 0 ]; then
  echo "screenshot: no picture of the main window" >&2
  exit 3
fi
echo "$out"
exit $status
