#!/usr/bin/env bash
# Takes a PNG screenshot of the program's main window, under wine64: tools/screenshot.sh [OUT.png].
# Starts kolvex.exe on a fresh copy of the sample library (samples/library) as tools/run.sh does, shows
# its main window (the program starts hidden to the tray), writes the window's picture to OUT.png
# (default build/screens/main-window.png), closes the program and prints the file's path.
# Installs and builds what is missing first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=${1:-$repo/build/screens/main-window.png}
case "$out" in *.png) ;; *) echo "screenshot: the picture's name must end in .png: $out" >&2; exit 2 ;; esac
mkdir -p "$(dirname "$out")"
out=$(realpath "$out")

trap end_sample_program EXIT
start_sample_program wine-screenshot screenshot

# The activation shows the main window a moment later: the shot is taken once it is shown.
rm -f "$out"
sample_kolvexctl activate
shot=0
for _ in $(seq 1 50); do
  if sample_kolvexctl shot --window "$(windows_path "$out")" >/dev/null 2>&1; then
    shot=1
    break
  fi
  sleep 0.2
done
status=0
sample_kolvexctl close || status=$?
wait_sample_program
if [ "$shot" = 0 ]; then
  echo "screenshot: no picture of the main window" >&2
  exit 3
fi
echo "$out"
exit $status
