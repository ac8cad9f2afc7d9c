#!/bin/sh
# The real program, started from a folder whose name a shell would split,
# expand or glob, and itself bearing an older program name, moves the other
# older programs into "old" (keeping what it held under a numbered name),
# leaves its own file where it is, and starts again by the same path.
set -u
. "$(dirname "$0")/lib.sh"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
folder="$root/Tarnel Kwols 'it''s' \"q\" \$HOME; *"
mkdir -p "$folder/tarnelkwolsprogect/data"
cp "$GAME" "$folder/tarnelkwols"
echo older > "$folder/TarnelKwols-0.9BETA"
echo data > "$folder/tarnelkwolsprogect/data/file"
echo mine > "$folder/keep"
# An earlier start moved an older copy of this name already.
mkdir "$folder/old"
echo earlier > "$folder/old/TarnelKwols-0.9BETA"

# The sanitizers' symbolizer cannot read a program path with a double
# quote and would hang at exit; their reports come unsymbolized here.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:symbolize=0" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}:symbolize=0"
start_game "$folder/tarnelkwols"
win=$(wait_window "Tarnel Kwols!") || fail "no main window"
[ -x "$folder/tarnelkwols" ] || fail "the running program moved itself away"
[ ! -e "$folder/old/tarnelkwols" ] || fail "the running program is in old"
[ "$(cat "$folder/old/TarnelKwols-0.9BETA")" = older ] || fail "TarnelKwols-0.9BETA not moved"
[ "$(cat "$folder/old/TarnelKwols-0.9BETA.~1~")" = earlier ] || fail "the earlier copy in old was not kept"
[ -f "$folder/old/tarnelkwolsprogect/data/file" ] || fail "the folder was not moved whole"
[ "$(ls "$folder" | sort | tr '\n' ' ')" = "keep old tarnelkwols " ] || fail "program folder holds: $(ls "$folder")"
choose_menu_item "$win" 20 4   # File, Exit
expect_exit_code 0

# The next start by the same path finds the program and moves nothing more.
start_game "$folder/tarnelkwols"
win=$(wait_window "Tarnel Kwols!") || fail "no main window at the second start"
[ -x "$folder/tarnelkwols" ] || fail "the second start moved the program away"
[ ! -e "$folder/old/old" ] && [ ! -e "$folder/old/tarnelkwols" ] || fail "old holds: $(ls "$folder/old")"
choose_menu_item "$win" 20 4   # File, Exit
expect_exit_code 0
echo "older programs moved; the game stayed where it was, ran on and started again"
