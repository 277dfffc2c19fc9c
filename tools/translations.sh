#!/usr/bin/env bash
# The translators' template and the translations: extracts every translated text of the sources into
# locale/kolvex.pot with xgettext, and compiles each locale/LANGUAGE.po into
# locale/LANGUAGE/LC_MESSAGES/default.mo beside every built program (build/ARCH/manager/kolvex.exe).
#
# The texts are those the code passes to the lookup (Tr("...") and the marks TrText("...") of texts kept in
# constants, and the messages of the script error boxes), and every text of the sources that build the program's windows: these are translated whole
# by the form's translation when the window is made (the folders with a source that includes
# "ui/form_translation.h"). Texts of no letter, class and file names are left out.
#
# tools/translations.sh [template FILE]: writes the template to FILE only (the test compares it).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

command -v xgettext >/dev/null || { echo "translations: xgettext is missing (Debian package gettext)" >&2; exit 1; }

# The sources whose windows are translated whole: the folders of the program's windows with a source that
# includes "ui/form_translation.h", and those sources alone among the desktop services.
window_sources() {
  local folder
  grep -rlE '^#include "ui/form_translation.h"' --include='*.cpp' manager authoring | xargs -n1 dirname |
    sort -u | while read -r folder; do
      find "$folder" -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \) ! -name '*_test.cpp'
    done | sort
  grep -rlE '^#include "ui/form_translation.h"' --include='*.cpp' desktop | sort
}

# Every text that no translator needs: without a letter, a class name ("TfrmMacro"), a name of the code or of
# a setting ("EditorMax", "RUN_ONCE"), a command code ("DIA"), a shortcut ("Ctrl+N"), a file pattern or name.
not_texts='^([^A-Za-z]*|T[A-Z][A-Za-z0-9]*|Tfrm[A-Za-z0-9]*|[A-Z][a-z0-9]+([A-Z][A-Za-z0-9]*)+|[A-Za-z0-9_]*_[A-Za-z0-9_]*|[A-Z]{2,4}[-+]?|((Ctrl|Shift|Alt)\+)+.*|[^ ]*\.(dat|ini|scp|exe|dll|log|bmp|txt|mo|pot|po|chm|hlp|kvx|png|jpg))$'

write_template() {
  local out=$1 work
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  git ls-files '*.cpp' '*.h' | grep -v '^tests/' >"$work/all"
  xgettext --language=C++ --from-code=CP1252 --keyword= --keyword=Tr --keyword=TrText --keyword=Translated \
    --keyword=ShowScriptError:2 --keyword=ReportCommandError:2 --keyword=ReportWindowNotPresent:3 --sort-by-file \
    --omit-header -f "$work/all" -o "$work/lookup.pot" 2>/dev/null
  window_sources >"$work/windows"
  xgettext --language=C++ --from-code=CP1252 --extract-all --sort-by-file --omit-header \
    -f "$work/windows" -o "$work/windows.pot" 2>/dev/null
  # (msggrep and msgcat warn of texts with "\r", which the windows take as they are.)
  msggrep --invert-match --msgid -E -e "$not_texts" "$work/windows.pot" -o "$work/window-texts.pot" 2>/dev/null
  local parts=()
  for part in "$work/lookup.pot" "$work/window-texts.pot"; do [ -s "$part" ] && parts+=("$part"); done
  {
    echo '# The texts of Kolvex for its translators. Made by tools/translations.sh: do not edit.'
    echo 'msgid ""'
    echo 'msgstr ""'
    echo '"Content-Type: text/plain; charset=UTF-8\n"'
    echo '"Content-Transfer-Encoding: 8bit\n"'
    echo
    # The merge starts with an empty entry of its own, which the header above replaces.
    msgcat --use-first --sort-output --no-location "${parts[@]}" 2>/dev/null | awk 'NR > 3 || !/^(msgid ""|msgstr ""|)$/'
  } >"$out"
}

compile_catalogues() {
  local po language program
  for po in locale/*.po; do
    [ -f "$po" ] || continue
    language=$(basename "$po" .po)
    for program in build/*/manager/kolvex.exe; do
      [ -f "$program" ] || continue
      mkdir -p "$(dirname "$program")/locale/$language/LC_MESSAGES"
      msgfmt --check-format -o "$(dirname "$program")/locale/$language/LC_MESSAGES/default.mo" "$po"
      echo "translations: $po -> $(dirname "$program")/locale/$language/LC_MESSAGES/default.mo"
    done
  done
}

if [ "${1:-}" = template ]; then
  write_template "${2:?template FILE}"
  exit 0
fi
mkdir -p locale
write_template locale/kolvex.pot
echo "translations: locale/kolvex.pot holds $(grep -c '^msgid "[^"]' locale/kolvex.pot) texts"
compile_catalogues
