#!/usr/bin/env bash
# Runs a test program on a screen of 16 bits per pixel: a virtual display of that depth and a Wine prefix made for
# the run; both end with it.   low_colour_run.sh TEST_PROGRAM [ARGS...]
set -u
export PATH=/usr/local/bin:/usr/bin:/bin
program=$1
shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tools/common.sh"
start_display 16 || exit 1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-low-colour-prefix.XXXXXX")
init_wine_prefix "$prefix"
status=0
"$wine_loader" "$program" "$@" || status=$?
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
stop_display
rm -rf "$prefix"
exit $status
