#!/usr/bin/env bash
# The emulator of the Windows tests: wine64 on the desktop CTest gave the test (its own virtual display and
# Wine prefix, named by tools/test.sh as KOLVEX_DESKTOP_<id>_DISPLAY and KOLVEX_DESKTOP_<id>_PREFIX), or on
# the display and prefix of the environment when CTest gave none.
set -euo pipefail
if [ -n "${CTEST_RESOURCE_GROUP_0_DESKTOP:-}" ]; then
  id=${CTEST_RESOURCE_GROUP_0_DESKTOP#id:}
  id=${id%%,*}
  display_name=KOLVEX_DESKTOP_${id}_DISPLAY
  prefix_name=KOLVEX_DESKTOP_${id}_PREFIX
  export DISPLAY=${!display_name} WINEPREFIX=${!prefix_name}
fi
exec "${KOLVEX_WINE_LOADER:-/usr/lib/wine/wine64}" "$@"
