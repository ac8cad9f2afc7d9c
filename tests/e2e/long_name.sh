#!/bin/sh
# A game file whose player-1 name is 10 MB (NAME_MB sets another size):
# the File menu answers a click soon after the load is confirmed, and a
# save right after gives the file back byte for byte.
set -u
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'kill "$GAME_PID" 2>/dev/null; rm -rf "$work"' EXIT
megabytes=${NAME_MB:-10}
# The wait for the menu after the long name's load, as a multiple of the
# same wait after loading a game with a short name, measured first on the
# same machine in the same run: under twice as long here; the fault (a
# freeze of 16 to 25 s) took some 100 times as long.
factor=${FACTOR:-40}

# game_file FILE NAME_LENGTH
game_file() {
    python3 - "$1" "$2" <<'END'
import sys
name = "N" * int(sys.argv[2])
lines = ["[General]", "GameTime=0", "BallColour=clAqua",
         "Obstacles=NOT AVALABLE YET.... COMING IN VERSION 2", "[Player1]", "PlayerOneScore=0",
         "PlayerOneName=" + name, "PlayerOneAuto=FALSE", "PlayerOnePosition=2", "PlayerOneColour=clLime",
         "PlayerOneDown=65", "PlayerOneUp=81", "PlayerOneSize=5", "[Player2]", "PlayerTwoScore=0",
         "PlayerTwoName=Bob", "PlayerTwoAuto=FALSE", "PlayerTwoPosition=2", "PlayerTwoColour=clRed",
         "PlayerTwoDown=40", "PlayerTwoUp=38", "PlayerTwoSize=5", "Level=1"]
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
END
}
game_file "$work/short.TKX" 4
game_file "$work/long.TKX" $((megabytes * 1000 * 1000))

now_ms() { date +%s%3N; }

# Loads a game file through the open dialog and sets took to the time from
# the confirming Return to the File menu's answer to a click, given once
# the game has handled the load (a click while the dialog is still closing
# is lost).
time_menu_after_load() {
    choose_menu_item "$MAIN" 20 2   # File, Load
    type_name "Open Tarnel Kwols Game" "$1"
    confirmed=$(now_ms)
    wait_window_gone "Open Tarnel Kwols Game" || fail "the open dialog is still open"
    wait_idle "$MAIN" || fail "the game did not answer after loading $1"
    click_at "$MAIN" 20 8           # File
    wait_for _menu_shown || fail "the File menu did not open after loading $1"
    took=$(($(now_ms) - confirmed))
    screenshot "menu-after-$(basename "$1" .TKX)"
    xdotool key Escape
    wait_for _no_menu_shown || fail "Escape did not close the File menu"
}

start_game
MAIN=$(wait_window "Tarnel Kwols!") || fail "no main window"

time_menu_after_load "$work/short.TKX"
short=$took
time_menu_after_load "$work/long.TKX"
limit=$((factor * short))
echo "File menu open ${took} ms after the ${megabytes} MB name's file was confirmed, ${short} ms after a short name's"
[ "$took" -le "$limit" ] || fail "the menu took ${took} ms, over $factor times the ${short} ms after a short name"

choose_menu_item "$MAIN" 20 3   # File, Save
confirm_name "Save Game As" "$work/saved"
cmp -s "$work/long.TKX" "$work/saved.TKX" || fail "the saved file differs from the loaded one"
screenshot long-name-saved

choose_menu_item "$MAIN" 20 4   # File, Exit
expect_exit_code 0
echo "a ${megabytes} MB name loaded with the game answering at once, and saved whole"
