#!/usr/bin/env bash
# Checks by the include lines that dependencies run one way: each folder of the sources includes only
# its own headers and those of the layers below it, and each role of the manager only its own and
# those of the roles below it. Prints every include that goes the other way; exits 1 if there is one.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Each layer and what it may include, lowest first.
layers=(
  "ui:ui"
  "interpreter:interpreter"
  "net:net interpreter ui"
  "desktop:desktop interpreter net ui"
  "commands:commands desktop interpreter net ui"
  "runtime:runtime commands desktop interpreter net ui"
  "manager:manager commands desktop interpreter net ui"
  "authoring:authoring manager commands desktop interpreter net ui"
)
# The manager's roles, lowest first: a role includes its own headers and those of the roles before it.
roles=(settings library command_defs dialogs groups scheduling runs main_window recorder capture code_builder script_pane properties compile import services options program)

status=0
report() { echo "$1: includes \"$2\" ($3)"; status=1; }

# includes_of DIR: "FILE<TAB>HEADER" for every include of a project header in DIR's sources.
includes_of() {
  [ -d "$repo/$1" ] || return 0
  grep -rnoE '^#include "[a-z_0-9]+/[^"]+"' --include='*.h' --include='*.cpp' "$repo/$1" |
    sed -E "s|^$repo/||; s|:[0-9]+:#include \"|\t|; s|\"$||"
}

for entry in "${layers[@]}"; do
  layer=${entry%%:*}; allowed=" ${entry#*:} "
  while IFS=$'\t' read -r file header; do
    [ -n "$file" ] || continue
    top=${header%%/*}
    [[ $allowed == *" $top "* ]] || report "$file" "$header" "$layer may not use $top"
  done < <(includes_of "$layer")
done

for ((i = 0; i < ${#roles[@]}; i++)); do
  role=${roles[i]}
  allowed=" ${roles[*]:0:i+1} "
  while IFS=$'\t' read -r file header; do
    [ -n "$file" ] || continue
    [[ $header == manager/* ]] || continue
    used=${header#manager/}; used=${used%%/*}
    [[ $allowed == *" $used "* ]] || report "$file" "$header" "the manager's $role may not use $used"
  done < <(includes_of "manager/$role")
done

# Every source of the manager lies in one of its roles.
while read -r stray; do
  echo "${stray#"$repo/"}: a manager source outside the manager's roles"; status=1
done < <(find "$repo/manager" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \))

[ $status = 0 ] && echo "layers: every include goes one way"
exit $status
