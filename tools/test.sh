#!/usr/bin/env bash
# Builds everything (native under the sanitizers, the fuzz targets, Windows 64-bit and 32-bit, the optimised 64-bit
# program and its installer) and runs every test:
# natively, each fuzz target for a few seconds on its corpus, then under Wine.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Each stage's wall time (stage_done NAME START), printed at the end however the run ends.
stage_times=()
stage_done() {
  local seconds=$((SECONDS - $2))
  stage_times+=("$(printf '%-34s %3d:%02d' "$1" $((seconds / 60)) $((seconds % 60)))")
}
print_stage_times() {
  echo "== time per stage (min:s)"
  printf '%s\n' "${stage_times[@]}"
}
trap print_stage_times EXIT

start=$SECONDS; "$repo/tools/deps.sh"; stage_done "dependencies" $start

echo "== building: native (sanitizers), fuzz targets, x86_64, i686"
start=$SECONDS; build_native; stage_done "build: native (sanitizers)" $start
start=$SECONDS; build_fuzz; stage_done "build: fuzz targets" $start
start=$SECONDS; build_windows x86_64; stage_done "build: x86_64" $start
# The 32-bit build is the shipped program; the tests run in the 64-bit build.
start=$SECONDS; KOLVEX_NINJA_ARGS="${KOLVEX_NINJA_ARGS:-} kolvex" build_windows i686; stage_done "build: i686 (the program)" $start
# The optimised 64-bit program (only it and the runtime) and its installer, which release_program_tests and
# installer_tests take.
start=$SECONDS; "$repo/tools/package.sh" x86_64; stage_done "build: x86_64 release and installer" $start

status=0
echo "== native tests"
start=$SECONDS
ctest --test-dir "$repo/build/native" --output-on-failure -j "$(nproc)" || status=1
stage_done "tests: native" $start
echo "== fuzz targets (a short run each)"
start=$SECONDS
ctest --test-dir "$repo/build/fuzz" --output-on-failure -j "$(nproc)" || status=1
stage_done "tests: fuzz targets" $start

# Side by side on KOLVEX_DESKTOPS desktops (default 2), each its own display and Wine prefix.
trap 'stop_desktops; print_stage_times' EXIT
start=$SECONDS
run_windows_tests "$repo/build/x86_64" || status=1
stage_done "tests: Windows (Wine)" $start
exit $status
