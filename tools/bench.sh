#!/usr/bin/env bash
# Builds the benchmarks natively (optimised, no sanitizers) and runs each.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo/tools/deps.sh"
dir=$repo/build/bench
# shellcheck disable=SC2046
[ -f "$dir/build.ninja" ] || cmake -S "$repo" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOLVEX_BUILD_TESTS=OFF $(launcher_args) >/dev/null
ninja -C "$dir" kolvex_benchmarks
for b in "$dir"/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b"
done
