#!/bin/sh
# A game file whose player-1 name is 10 MB (NAME_MB sets another size):
# the File menu answers a click within a fraction of a second of the load
# being confirmed, and a save right after gives the file back byte for byte.
set -u
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'kill "$GAME_PID" 2>/dev/null; rm -rf "$work"' EXIT
megabytes=${NAME_MB:-10}
# The whole wait for the menu, in milliseconds: under a second in the
# release build, about 2 s with the sanitizers, more on a busy machine;
# the fault took 16 to 25 s.
limit_ms=${LIMIT_MS:-8000}

python3 - "$work/long.TKX" "$megabytes" <<'END'
import sys
name = "N" * (int(sys.argv[2]) * 1000 * 1000)
lines = ["[General]", "GameTime=0", "BallColour=clAqua",
         "Obstacles=NOT AVALABLE YET.... COMING IN VERSION 2", "[Player1]", "PlayerOneScore=0",
         "PlayerOneName=" + name, "PlayerOneAuto=FALSE", "PlayerOnePosition=2", "PlayerOneColour=clLime",
         "PlayerOneDown=65", "PlayerOneUp=81", "PlayerOneSize=5", "[Player2]", "PlayerTwoScore=0",
         "PlayerTwoName=Bob", "PlayerTwoAuto=FALSE", "PlayerTwoPosition=2", "PlayerTwoColour=clRed",
         "PlayerTwoDown=40", "PlayerTwoUp=38", "PlayerTwoSize=5", "Level=1"]
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
END

now_ms() { date +%s%3N; }

# The number of the game's windows on the screen; an open menu is one more.
shown_windows() { xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | wc -l; }

start_game
MAIN=$(wait_window "Tarnel Kwols!") || fail "no main window"
sleep 0.5

choose_menu_item "$MAIN" 20 2   # File, Load
type_name "Open Tarnel Kwols Game" "$work/long.TKX"
confirmed=$(now_ms)
wait_window_gone "Open Tarnel Kwols Game" || fail "the open dialog is still open"
before=$(shown_windows)
# A click that comes while the dialog is closing is dropped: the modal
# dialog still holds the input.
sleep 0.3
click_at "$MAIN" 20 8           # File
answered=""
while [ $(($(now_ms) - confirmed)) -lt 60000 ]; do
    if [ "$(shown_windows)" -gt "$before" ]; then answered=$(now_ms); break; fi
    sleep 0.02
done
[ -n "$answered" ] || fail "the File menu did not open within a minute"
took=$((answered - confirmed))
echo "File menu open ${took} ms after the ${megabytes} MB name's file was confirmed"
screenshot long-name-menu
xdotool key Escape
sleep 0.3
[ "$took" -le "$limit_ms" ] || fail "the menu took ${took} ms (limit ${limit_ms} ms)"

choose_menu_item "$MAIN" 20 3   # File, Save
confirm_name "Save Game As" "$work/saved"
for _ in $(seq 50); do [ -f "$work/saved.TKX" ] && [ "$(wc -c <"$work/saved.TKX")" -eq "$(wc -c <"$work/long.TKX")" ] && break; sleep 0.1; done
cmp -s "$work/long.TKX" "$work/saved.TKX" || fail "the saved file differs from the loaded one"
screenshot long-name-saved

choose_menu_item "$MAIN" 20 4   # File, Exit
expect_exit_code 0
echo "a ${megabytes} MB name loaded with the game answering at once, and saved whole"
