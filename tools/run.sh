#!/usr/bin/env bash
# Runs a script with the interpreter under wine64: tools/run.sh [SCRIPT [PARAMETERS]] (default: samples/hello.scp).
# Installs and builds what is missing first; prints the run's result on standard output and its boxes on standard error.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

script=${1:-$repo/samples/hello.scp}
[ $# -gt 0 ] && shift
parameters="$*"
[ -f "$script" ] || { echo "run: no script file $script" >&2; exit 2; }

"$repo/tools/deps.sh"
KOLVEX_NINJA_ARGS=runscript build_windows x86_64 >&2
kit=$repo/build/x86_64/tests/runscript.exe

# A virtual display of our own when there is none, ended after the run; the Wine prefix of these runs
# is kept in the cache.
finish() {
  [ -n "$xvfb_pid" ] || return 0
  wineserver -k 2>/dev/null || true
  stop_display
}
trap finish EXIT
[ -n "${DISPLAY:-}" ] || start_display
init_wine_prefix "$cache/wine-run"

# Wine's drive Z: is the Unix root.
absolute=$(realpath "$script")
windows_path="Z:${absolute//\//\\}"
status=0
"$wine_loader" "$kit" "$windows_path" ${parameters:+"$parameters"} || status=$?
exit $status
