#!/usr/bin/env bash
# Builds the benchmarks (optimised, no sanitizers) and runs each: natively, then under wine64 the image search, the dialog designer's load, the runner's with the real host form, the macro list's refill, the program's start-up, Send into another program, the window list commands, the script events' poll (on the test peer of the test build), the screen capture with its file encodings the script memo's load, colouring and typing, the script editor window's opening, Replace All over a 1 MB script, and the compile of a 1,000-line script with the compiled program's start to its first line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo/tools/deps.sh"

# Configures once, and again when an arg is not the tree's setting (a tree made before a dependency was added).
configure_release() {
  local dir=$1; shift
  [ -f "$dir/build.ninja" ] && ! cache_lacks "$dir" "$@" && return
  # shellcheck disable=SC2046
  cmake -S "$repo" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOLVEX_BUILD_TESTS=OFF $(launcher_args) "$@" >/dev/null
}

native=$repo/build/bench
configure_release "$native" -DKOLVEX_PCRE2_ROOT="$(pcre2_root native)"
ninja -C "$native" kolvex_benchmarks
for b in "$native"/bench/*_bench; do
  echo "== $(basename "$b") (native)"
  "$b"
done

windows=$repo/build/bench-x86_64
configure_release "$windows" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-x86_64-mingw.cmake" \
  -DKOLVEX_JPEG_ROOT="$(jpeg_root x86_64)" -DKOLVEX_CURL_ROOT="$(curl_root x86_64)" \
  -DKOLVEX_SCINTILLA_ROOT="$(scintilla_root x86_64)" -DKOLVEX_PCRE2_ROOT="$(pcre2_root x86_64)"
ninja -C "$windows" image_search_bench designer_load_bench designer_windows_bench runner_bench startup_bench macro_list_bench window_list_bench send_bench event_poll_bench capture_bench database_bench ftp_bench script_memo_bench editor_open_bench replace_all_bench compile_bench kolvex zivr
# The test peer comes from the test build (the benchmark build has no tests).
KOLVEX_NINJA_ARGS=testwin build_windows x86_64
trap stop_session EXIT
start_session
status=0
echo "== image_search_bench (wine64)"
"$wine_loader" "$windows/bench/image_search_bench.exe" || status=1
echo "== designer_load_bench (wine64)"
"$wine_loader" "$windows/bench/designer_load_bench.exe" || status=1
echo "== designer_windows_bench (wine64)"
"$wine_loader" "$windows/bench/designer_windows_bench.exe" || status=1
echo "== runner_bench (wine64)"
"$wine_loader" "$windows/bench/runner_bench.exe" || status=1
echo "== macro_list_bench (wine64)"
"$wine_loader" "$windows/bench/macro_list_bench.exe" || status=1
echo "== database_bench (wine64)"
"$wine_loader" "$windows/bench/database_bench.exe" || status=1
echo "== send_bench (wine64)"
"$wine_loader" "$windows/bench/send_bench.exe" || status=1
echo "== startup_bench (wine64)"
"$wine_loader" "$windows/bench/startup_bench.exe" "$(windows_path "$windows/manager/kolvex.exe")" \
  "$(windows_path "$repo/samples/library")" "$(windows_path "$windows/manager/zivr.exe")" || status=1
echo "== compile_bench (wine64)"
"$wine_loader" "$windows/bench/compile_bench.exe" "$(windows_path "$windows/manager/zivr.exe")" \
  "$(windows_path "$windows/manager/kolvex.exe")" || status=1
echo "== window_list_bench (wine64)"
"$wine_loader" "$windows/bench/window_list_bench.exe" "$(windows_path "$repo/build/x86_64/tests/testwin.exe")" || status=1
echo "== event_poll_bench (wine64)"
"$wine_loader" "$windows/bench/event_poll_bench.exe" "$(windows_path "$repo/build/x86_64/tests/testwin.exe")" || status=1
echo "== capture_bench (wine64)"
"$wine_loader" "$windows/bench/capture_bench.exe" || status=1
echo "== script_memo_bench (wine64)"
"$wine_loader" "$windows/bench/script_memo_bench.exe" || status=1
echo "== editor_open_bench (wine64)"
"$wine_loader" "$windows/bench/editor_open_bench.exe" || status=1
echo "== replace_all_bench (wine64)"
"$wine_loader" "$windows/bench/replace_all_bench.exe" || status=1
echo "== ftp_bench (wine64), beside the curl tool on the same server"
ftp_state=$(mktemp -d)/ftp
bash "$repo/tests/net/loopback_server.sh" start "$repo/tests/data/web" "$ftp_state" ftp-login
ftp_port=$(cat "$ftp_state.port")
"$wine_loader" "$windows/bench/ftp_bench.exe" "$ftp_port" || status=1
curl -s --ftp-pasv --disable-epsv -o "$ftp_state.curl.bin" -w 'curl tool (Linux), the same 50 MB download: %{time_total} s\n' \
  "ftp://kolvex:s3cret!pw@127.0.0.1:$ftp_port/big.bin" || status=1
cmp -s "$ftp_state.curl.bin" "$ftp_state.served/big.bin" || { echo "curl's copy differs" >&2; status=1; }
bash "$repo/tests/net/loopback_server.sh" stop "$ftp_state"
rm -rf "$(dirname "$ftp_state")"
exit $status
