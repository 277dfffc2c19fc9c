#!/usr/bin/env bash
# tools/fuzz.sh [TARGET] [SECONDS]: a fuzzing campaign of SECONDS (default 600) on one target (or on a list
# NAME,NAME,... run in that order), or on every target when TARGET is empty or "all", on all the machine's
# cores (KOLVEX_FUZZ_JOBS to choose how many). KOLVEX_FUZZ_RUNS ends a target earlier, after that many
# executions, so that its core goes to the next one.
# Each target fuzzes its corpus (build/fuzz/corpus/TARGET, started from tests/fuzz/TARGET/seeds), which
# then keeps the entries that add coverage. Prints each target's executions and coverage; a crash, leak,
# time-out or sanitizer report is left in build/fuzz/artifacts/ and makes the campaign fail.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

target=${1:-all}
seconds=${2:-600}
jobs=${KOLVEX_FUZZ_JOBS:-$(nproc)}
fuzz=$repo/build/fuzz
[[ $seconds =~ ^[0-9]+$ ]] || { echo "usage: tools/fuzz.sh [TARGET|all] [SECONDS]" >&2; exit 2; }

"$repo/tools/deps.sh"
build_fuzz >/dev/null

if [ "$target" = all ]; then
  mapfile -t targets < <(find "$repo/tests/fuzz" -mindepth 2 -maxdepth 2 -name '*_fuzz.cpp' -printf '%f\n' | sed 's/_fuzz\.cpp$//' | sort)
else
  IFS=, read -r -a targets <<<"$target"
  for name in "${targets[@]}"; do
    [ -x "$fuzz/tests/fuzz/${name}_fuzz" ] || { echo "fuzz: no target $name" >&2; exit 2; }
  done
fi
runs=${KOLVEX_FUZZ_RUNS:-}
[[ -z $runs || $runs =~ ^[0-9]+$ ]] || { echo "fuzz: KOLVEX_FUZZ_RUNS is not a number" >&2; exit 2; }
# Workers per target: the cores shared out, at least one; targets beyond the cores wait their turn.
workers=$(( jobs / ${#targets[@]} ))
[ "$workers" -ge 1 ] || workers=1
at_once=$(( jobs / workers ))
logs=$fuzz/campaign
mkdir -p "$logs" "$fuzz/artifacts"

# campaign NAME: one target's run, then its corpus merged down to the entries that add coverage.
campaign() {
  local name=$1 program=$fuzz/tests/fuzz/$1_fuzz folder=$repo/tests/fuzz/$1 corpus=$fuzz/corpus/$1
  local options=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$fuzz/artifacts/$name-")
  [ -f "$folder/$name.dict" ] && options+=(-dict="$folder/$name.dict")
  # shellcheck disable=SC2207
  [ -f "$folder/$name.options" ] && options+=($(cat "$folder/$name.options"))
  mkdir -p "$corpus"
  local limit=()
  [ -n "$runs" ] && limit=(-runs="$runs")
  # One worker runs in the engine's own process; more run as forked jobs, which merge what they find.
  local mode=()
  [ "$workers" -gt 1 ] && mode=(-fork="$workers")
  local status=0
  nice -n 10 "$program" "${options[@]}" "${mode[@]}" -print_final_stats=1 "${limit[@]}" -max_total_time="$seconds" "$corpus" \
    "$folder/seeds" >"$logs/$name.log" 2>&1 || status=$?
  rm -rf "$corpus.merged" && mkdir -p "$corpus.merged"
  "$program" "${options[@]}" -merge=1 "$corpus.merged" "$corpus" "$folder/seeds" >"$logs/$name.merge.log" 2>&1 &&
    rm -rf "$corpus" && mv "$corpus.merged" "$corpus"
  # The executions and the coverage at the end: the last progress line ("#N DONE cov: C ft: F ..." of one
  # process, "#N: cov: C ft: F ..." of forked jobs).
  local last executions cov ft
  last=$(grep -E '^#[0-9]+:?[[:space:]]+([A-Z]+[[:space:]]+|pulse[[:space:]]+)?cov:' "$logs/$name.log" | tail -n 1)
  executions=$(sed -E 's/^#([0-9]+).*/\1/' <<<"$last")
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
  printf '%-18s %12s executions  cov %6s  ft %7s  corpus %6s entries%s\n' "$name" "${executions:-?}" "${cov:-?}" \
    "${ft:-?}" "$(find "$corpus" -type f | wc -l)" \
    "$([ "$status" = 0 ] || echo "  FAILED (status $status; see build/fuzz/campaign/$name.log)")"
  return "$status"
}
export -f campaign
export fuzz repo seconds workers logs runs

echo "fuzz: ${#targets[@]} target(s), $seconds s each, $workers worker(s) per target, $at_once at once"
printf '%s\n' "${targets[@]}" | xargs -P "$at_once" -I{} bash -c 'campaign "$@"' _ {}
