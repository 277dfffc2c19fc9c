#!/usr/bin/env bash
# Builds the shipped 32-bit program (build/i686/manager/kolvex.exe) and its 64-bit twin.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo/tools/deps.sh"
build_windows i686
build_windows x86_64
echo "built: build/i686/manager/kolvex.exe (32-bit) and build/x86_64/manager/kolvex.exe (64-bit)"
