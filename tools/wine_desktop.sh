#!/usr/bin/env bash
# The emulator CTest runs every Windows test program through (CMAKE_CROSSCOMPILING_EMULATOR of the
# 64-bit build): wine_desktop.sh LOADER PROGRAM [ARGS...] runs PROGRAM with the Wine loader LOADER on one
# desktop, an X display and the Wine prefix that goes with it.
# - In a run of run_windows_tests (tools/common.sh) CTest gives each test one desktop of the run
#   (CTEST_RESOURCE_GROUP_0_DESKTOPS="id:N,slots:1"): display :N and the prefix $KOLVEX_DESKTOPS_DIR/N.
# - Otherwise (ctest run by hand, after start_session or on a display of one's own) it runs on the DISPLAY
#   and WINEPREFIX it is given.
# Either way only one test program at a time works a display: the tests use its keyboard, focus,
# foreground and clipboard.
set -euo pipefail

loader=$1
shift

if [ -n "${KOLVEX_DESKTOPS_DIR:-}" ]; then
  allocation=${CTEST_RESOURCE_GROUP_0_DESKTOPS:-}
  desktop=${allocation#id:}
  desktop=${desktop%%,*}
  if [ -z "$allocation" ] || [ ! -d "$KOLVEX_DESKTOPS_DIR/$desktop" ]; then
    echo "wine_desktop: the test was given no desktop of the run (it needs RESOURCE_GROUPS desktops:1)" >&2
    exit 2
  fi
  export DISPLAY=":$desktop" WINEPREFIX="$KOLVEX_DESKTOPS_DIR/$desktop"
  lock=$KOLVEX_DESKTOPS_DIR/$desktop.lock
else
  display=${DISPLAY:-none}
  lock=${TMPDIR:-/tmp}/kolvex-desktop-${display//[^0-9A-Za-z.]/_}.lock
fi
export WINEDEBUG=-all
# A program that crashes (the test program or one it starts) ends at once, its fault told on standard error:
# the debugger Wine would start for it hangs on a bare display, holding the test's output open, so the test
# and its desktop wait for minutes.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winedbg.exe=d"

# Wine's loader now and then fails to start a new process (CreateProcess ends in system error 1359: seen
# once in 3,600 starts, and in one full test run of four) when the memory it reserves lands at randomised
# addresses; with the address-space randomisation off for the test and its children no start failed in 3,600.
no_randomness=()
if setarch "$(uname -m)" -R true 2>/dev/null; then no_randomness=(setarch "$(uname -m)" -R); fi

# The lock is held by flock alone (-o): the wineserver the program may start must not keep it.
exec flock -o "$lock" "${no_randomness[@]}" "$loader" "$@"
