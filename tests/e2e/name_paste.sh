#!/bin/sh
# A name pasted from another program with line breaks in it becomes one
# line in the options dialog's name field: the game saves it on one line
# and its own Load takes the file back without calling it corrupt.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/match_lib.sh"
. "$(dirname "$0")/options_lib.sh"

work=$(mktemp -d)
clip_pid=""
trap 'kill "$GAME_PID" $clip_pid 2>/dev/null; rm -rf "$work"' EXIT

# Another program owns the clipboard, as a text editor would after a copy.
offer_on_clipboard() {
    [ -n "$clip_pid" ] && kill "$clip_pid" 2>/dev/null
    printf "$1" | xclip -selection clipboard -quiet >/dev/null 2>&1 &
    clip_pid=$!
    wait_for clipboard_holds "$1" || fail "the clipboard does not hold the text"
}
clipboard_holds() { [ "$(python3 "$(dirname "$0")/clipboard.py" 2>/dev/null)" = "$(printf "$1")" ]; }

read_boxes
start_game
MAIN=$(wait_window "Tarnel Kwols!") || fail "no main window"
open_options
show_page 1
offer_on_clipboard 'Ann\nLee\n'
click_page 100 102           # P1Name
xdotool key ctrl+a ctrl+v
wait_idle "$OPS" || fail "the Options window did not answer the paste"
import -window "$OPS" "$SHOTS/pasted-name.png"
click_ok
expect_hidden "Options"

choose_menu_item "$MAIN" 20 3   # File, Save
confirm_name "Save Game As" "$work/pasted"
[ "$(wc -l <"$work/pasted.TKX")" -eq 23 ] || fail "the file has $(wc -l <"$work/pasted.TKX") lines"
line=$(sed -n 7p "$work/pasted.TKX")
[ "$line" = "PlayerOneName=Ann Lee" ] || fail "line 7 is '$line'"

choose_menu_item "$MAIN" 20 2   # File, Load
confirm_name "Open Tarnel Kwols Game" "$work/pasted.TKX"
# The game has handled the load: a box it brought up would be shown now.
if xdotool search --onlyvisible --name "^tarnel-kwols\$" >/dev/null 2>&1; then
    fail "the load showed '$(box_text tarnel-kwols)'"
fi

choose_menu_item "$MAIN" 20 4   # File, Exit
expect_exit_code 0
echo "a pasted two-line name was saved on one line and loaded back"
