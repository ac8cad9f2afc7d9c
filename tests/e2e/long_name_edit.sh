#!/bin/sh
# Long names edited in the options dialog: a 1000-character name is held
# whole, so typing at its end and saving gives the 1000 characters and the
# typed one; a 10 MB name shows an excerpt that typing does not change, and
# saves back whole. The File menu answers within the bound of long_name.sh.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/match_lib.sh"
. "$(dirname "$0")/options_lib.sh"

work=$(mktemp -d)
trap 'kill "$GAME_PID" 2>/dev/null; rm -rf "$work"' EXIT
limit_ms=${LIMIT_MS:-8000}

python3 - "$work/long.TKX" <<'END'
import sys
lines = ["[General]", "GameTime=0", "BallColour=clAqua",
         "Obstacles=NOT AVALABLE YET.... COMING IN VERSION 2", "[Player1]", "PlayerOneScore=0",
         "PlayerOneName=" + "W" * 1000, "PlayerOneAuto=FALSE", "PlayerOnePosition=2", "PlayerOneColour=clLime",
         "PlayerOneDown=65", "PlayerOneUp=81", "PlayerOneSize=5", "[Player2]", "PlayerTwoScore=0",
         "PlayerTwoName=" + "N" * 10_000_000, "PlayerTwoAuto=FALSE", "PlayerTwoPosition=2", "PlayerTwoColour=clRed",
         "PlayerTwoDown=40", "PlayerTwoUp=38", "PlayerTwoSize=5", "Level=1"]
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
END

now_ms() { date +%s%3N; }
# The game's windows on the screen; an open menu is one more.
visible() { xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | wc -l; }

# Clicks File until its menu opens (a click that comes while a closing
# dialog still holds the input is dropped); prints the time from $1 (ms).
file_menu_after() {
    # The main window alone first: a closing dialog's popups gone.
    while [ "$(visible)" -ne 1 ] && [ $(($(now_ms) - $1)) -lt 60000 ]; do sleep 0.02; done
    before=1
    while [ $(($(now_ms) - $1)) -lt 60000 ]; do
        click_at "$MAIN" 20 8
        clicked=$(now_ms)
        while [ $(($(now_ms) - clicked)) -lt 1000 ]; do
            if [ "$(visible)" -gt "$before" ]; then
                echo $(($(now_ms) - $1))
                xdotool key Escape
                return 0
            fi
            sleep 0.02
        done
    done
    return 1
}

start_game
MAIN=$(wait_window "Tarnel Kwols!") || fail "no main window"
focus_game "$MAIN"

choose_menu_item "$MAIN" 20 2   # File, Load
type_name "Open Tarnel Kwols Game" "$work/long.TKX"
confirmed=$(now_ms)
wait_window_gone "Open Tarnel Kwols Game" || fail "the open dialog is still open"
took=$(file_menu_after "$confirmed") || fail "the File menu did not open"
echo "File menu open ${took} ms after the load was confirmed"
[ "$took" -le "$limit_ms" ] || fail "the menu took ${took} ms (limit ${limit_ms} ms)"
eventually [ "$(visible)" -eq 1 ] || fail "the File menu did not close"

open_options
show_page 1
click_page 100 102              # P1Name
xdotool key End
xdotool type "X"
show_page 2
click_page 100 102              # P2Name, read-only
xdotool key End BackSpace
xdotool type "Y"
import -window "$OPS" "$SHOTS/long-names.png"
click_ok
expect_hidden "Options"

started=$(now_ms)
took=$(file_menu_after "$started") || fail "the File menu did not open after OK"
echo "File menu open ${took} ms after OK"
[ "$took" -le "$limit_ms" ] || fail "the menu took ${took} ms after OK (limit ${limit_ms} ms)"
eventually [ "$(visible)" -eq 1 ] || fail "the File menu did not close"

choose_menu_item "$MAIN" 20 3   # File, Save
type_name "Save Game As" "$work/saved"
saved_whole() { [ -f "$work/saved.TKX" ] && [ "$(wc -l <"$work/saved.TKX")" -eq 23 ]; }
eventually saved_whole || fail "no whole saved file"
python3 - "$work/long.TKX" "$work/saved.TKX" <<'END' || fail "the saved names differ from what was typed"
import sys
loaded = open(sys.argv[1], "rb").read().split(b"\n")
saved = open(sys.argv[2], "rb").read().split(b"\n")
assert saved[6] == b"PlayerOneName=" + b"W" * 1000 + b"X", saved[6][:40] + b"..." + saved[6][-20:]
assert saved[15] == loaded[15], "player 2's name is %d bytes" % len(saved[15])
assert [l for i, l in enumerate(saved) if i != 6] == [l for i, l in enumerate(loaded) if i != 6]
END

choose_menu_item "$MAIN" 20 4   # File, Exit
expect_exit_code 0
echo "the 1000-character name was edited whole; the 10 MB one saved back whole"
