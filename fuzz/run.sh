#!/bin/sh
# Fuzzes the game-file loader for the given number of seconds (default 30),
# starting from the stored corpus. Inputs that crash, hang or make a
# sanitizer speak are left in the current folder as crash-*, timeout-*,
# leak-* or oom-*, and the run fails.
#   sh fuzz/run.sh 600 build-fuzz
set -eu
seconds=${1:-30}
build=${2:-build-fuzz}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here"/corpus/* "$work"/
status=0
"$build"/fuzz/fuzz_load_game_file -dict="$here/gamefile.dict" -max_total_time="$seconds" -timeout=5 \
    -rss_limit_mb=2048 -print_final_stats=1 "$work" >"$work/log" 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
    grep -E "^#[0-9]+.*cov:" "$work/log" | tail -n 1
    grep -E "^Done|^stat::" "$work/log"
else
    # The offscreen platform's one notice per window is noise here.
    grep -v "propagateSizeHints" "$work/log" | tail -n 80
fi
exit "$status"
