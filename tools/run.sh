#!/usr/bin/env bash
# Runs the program as a user would, under wine64: tools/run.sh [SCRIPT [PARAMETERS]].
# Starts kolvex.exe on a fresh copy of the sample library (samples/library), asks it to run the macro
# "Hello" (or SCRIPT with PARAMETERS, e.g. /A=1 /B=2), prints the run's result on standard output and
# every box the program shows on standard error (each answered), then closes the program.
# Installs and builds what is missing first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

script=${1:-}
[ $# -gt 0 ] && shift
parameters="$*"
[ -z "$script" ] || [ -f "$script" ] || { echo "run: no script file $script" >&2; exit 2; }

"$repo/tools/deps.sh"
KOLVEX_NINJA_ARGS="kolvex kolvexctl" build_windows x86_64 >&2
program=$repo/build/x86_64/manager/kolvex.exe
ctl=$repo/build/x86_64/tests/kolvexctl.exe
settings='HKCU\Software\Pelwor\Kolvex'

kolvexctl() { "$wine_loader" "$ctl" "$@"; }

# A virtual display of our own when there is none, ended after the run; the Wine prefix of these runs
# is kept in the cache, the data folder is made fresh for each run.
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
init_wine_prefix "$cache/wine-run"

data=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-library.XXXXXX")
cp -R "$repo/samples/library/." "$data/"
# The data folder, started hidden to the tray, without the welcome notice and the notice before Run Now.
for value in "DataDir=$(windows_path "$data")" StartMin=1 TrayReminder=1 RunReminder=1; do
  "$wine_loader" reg add "$settings" /v "${value%%=*}" /t REG_SZ /d "${value#*=}" /f >/dev/null
done

# The program under watch in the background: its boxes go to standard error, each answered.
kolvexctl run "$(windows_path "$program")" >/dev/null &
run_pid=$!
# Its start-up is done once it serves run requests; a program that ended meanwhile never will.
started=0
for _ in $(seq 1 60); do
  kill -0 "$run_pid" 2>/dev/null || break
  if kolvexctl wait --timeout 1 2>/dev/null; then started=1; break; fi
done
if [ "$started" = 0 ]; then
  echo "run: the program did not start" >&2
  exit 3
fi
if [ -n "$script" ]; then
  request=("$(windows_path "$script")" ${parameters:+"$parameters"})
else
  request=(Hello)
fi
status=0
kolvexctl send "${request[@]}" || status=$?
kolvexctl close || status=$?
wait "$run_pid" || true
run_pid=""
exit $status
