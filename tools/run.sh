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

trap end_sample_program EXIT
start_sample_program wine-run run
if [ -n "$script" ]; then
  request=("$(windows_path "$script")" ${parameters:+"$parameters"})
else
  request=(Hello)
fi
status=0
sample_kolvexctl send "${request[@]}" || status=$?
sample_kolvexctl close || status=$?
wait_sample_program
exit $status
