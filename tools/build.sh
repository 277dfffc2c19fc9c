#!/usr/bin/env bash
# Builds the program as users get it: optimised, its symbols kept apart (build/ARCH-release/symbols) for crash
# reports. The shipped 32-bit program and its runtime in build/i686-release/manager, their 64-bit twins in
# build/x86_64-release/manager; says where they are and how large.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo/tools/deps.sh"
build_release i686
build_release x86_64
for arch in i686 x86_64; do
  for file in manager/kolvex.exe manager/zivr.exe; do
    echo "built: build/$arch-release/$file ($(du -k "$repo/build/$arch-release/$file" | cut -f1) KB)"
  done
  echo "symbols: build/$arch-release/symbols/"
done
