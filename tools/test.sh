#!/usr/bin/env bash
# Builds everything (native under the sanitizers, the fuzz targets, Windows 64-bit and 32-bit, the optimised 64-bit
# program and its installer) and runs every test:
# natively, each fuzz target for a few seconds on its corpus, then under Wine.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo/tools/deps.sh"

echo "== building: native (sanitizers), fuzz targets, x86_64, i686"
build_native
build_fuzz
build_windows x86_64
# The 32-bit build is the shipped program; the tests run in the 64-bit build.
KOLVEX_NINJA_ARGS="${KOLVEX_NINJA_ARGS:-} kolvex" build_windows i686
# The optimised 64-bit program (only it and the runtime) and its installer, which release_program_tests and
# installer_tests take.
"$repo/tools/package.sh" x86_64

status=0
echo "== native tests"
ctest --test-dir "$repo/build/native" --output-on-failure -j "$(nproc)" || status=1
echo "== fuzz targets (a short run each)"
ctest --test-dir "$repo/build/fuzz" --output-on-failure -j "$(nproc)" || status=1

# Side by side on KOLVEX_DESKTOPS desktops (default 2), each its own display and Wine prefix.
trap stop_desktops EXIT
run_windows_tests "$repo/build/x86_64" || status=1
exit $status
