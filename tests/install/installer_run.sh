#!/usr/bin/env bash
# Runs the installer's test program on a machine of its own: a virtual display and a Wine prefix made for the run,
# on which nothing of the program was ever installed or run; both end with it.
#   installer_run.sh SETUP TEST_PROGRAM [ARGS...]: SETUP is the 64-bit installer (tools/package.sh x86_64 makes it).
set -u
export PATH=/usr/local/bin:/usr/bin:/bin
setup=$1 program=$2
shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tools/common.sh"
[ -f "$setup" ] || { echo "installer_run: no installer $setup (tools/package.sh x86_64 makes it)" >&2; exit 1; }
start_display || exit 1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-installer-prefix.XXXXXX")
init_wine_prefix "$prefix"
status=0
KOLVEX_SETUP=$(windows_path "$setup") "$wine_loader" "$program" "$@" || status=$?
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
stop_display
rm -rf "$prefix"
exit $status
