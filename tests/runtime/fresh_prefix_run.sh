#!/usr/bin/env bash
# Runs compiled programs on a "machine" of their own: a Wine prefix made for the run, in which neither
# the program's folder nor its data folder nor the test's prefix is set up.
#   fresh_prefix_run.sh DONE FOLDER [ARGUMENTS...]: boots a new prefix, runs every .exe of FOLDER (in name
#   order, FOLDER the current folder) with the ARGUMENTS, one after the other, and writes a line
#   "NAME EXITCODE" for each to DONE, which appears whole once every program has ended; then ends the
#   prefix's wineserver and removes the prefix.
set -u
export PATH=/usr/local/bin:/usr/bin:/bin
done_file=$1 folder=$2
shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tools/common.sh"
prefix=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-fresh-prefix.XXXXXX")
init_wine_prefix "$prefix"
report=$(mktemp "${TMPDIR:-/tmp}/kolvex-fresh-report.XXXXXX")
for program in "$folder"/*.exe; do
  code=0
  (cd "$folder" && timeout 60 "$wine_loader" "$(basename "$program")" "$@") >/dev/null 2>&1 || code=$?
  echo "$(basename "$program") $code" >>"$report"
done
wineserver -k 2>/dev/null
rm -rf "$prefix"
mv "$report" "$done_file"
