#!/usr/bin/env bash
# Pictures of pages of the built help file as a browser draws them (the help viewer under Wine draws no
# page): a window's page, the script language and two commands' reference pages, read out of the file with
# Debian's chmlib tools and drawn by Debian's Chromium, headless.
# Usage: page_screenshots.sh HELP_FILE SCREENS_FOLDER
set -euo pipefail
help_file=$1
screens=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
extract_chmLib "$help_file" "$work/pages" > /dev/null
mkdir -p "$screens"
sandbox=()
[ "$(id -u)" = 0 ] && sandbox=(--no-sandbox)
shoot() {
  local page=$1 picture=$2
  [ -f "$work/pages/$page" ] || { echo "the help file has no page $page" >&2; exit 1; }
  rm -f "$screens/$picture"
  chromium --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$work/profile-$picture" "${sandbox[@]}" \
    --hide-scrollbars --window-size=900,1100 --screenshot="$screens/$picture" "file://$work/pages/$page" \
    > "$work/chromium.log" 2>&1 || { cat "$work/chromium.log" >&2; exit 1; }
  [ -s "$screens/$picture" ] || { echo "no picture of $page" >&2; exit 1; }
  echo "$page -> $picture"
}
shoot main_window.html help-page-main-window.png
shoot language.html help-page-language.png
shoot cmd_waitwindowopen.html help-page-waitwindowopen.png
shoot cmd_if.html help-page-if.png
