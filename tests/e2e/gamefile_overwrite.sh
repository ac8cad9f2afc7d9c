#!/bin/sh
# Saving over a game file through the real dialog, in a game whose files
# may hold 512 bytes at most (ulimit -f 1):
# - typing "game" asks before game.TKX is replaced, never replaces it
#   silently; No writes nothing, Yes writes the game;
# - game.TKX with two hard links, saved with a 4 KB name, gives the error
#   box and stays byte for byte as it was, with both its links.
set -u
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'kill "$GAME_PID" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || fail "no work folder"
echo kept >game.TKX

long=$(printf '%04000d' 0 | tr 0 x)
printf '%s\n' '[General]' GameTime=0 BallColour=clAqua 'Obstacles=NOT AVALABLE YET.... COMING IN VERSION 2' \
    '[Player1]' PlayerOneScore=0 "PlayerOneName=$long" PlayerOneAuto=FALSE PlayerOnePosition=2 \
    PlayerOneColour=clLime PlayerOneDown=65 PlayerOneUp=81 PlayerOneSize=5 '[Player2]' PlayerTwoScore=0 \
    PlayerTwoName=Bob PlayerTwoAuto=FALSE PlayerTwoPosition=2 PlayerTwoColour=clRed PlayerTwoDown=40 \
    PlayerTwoUp=38 PlayerTwoSize=5 Level=1 >long-name.TKX

# Waits for the overwrite question, which has the save dialog's title, and
# for its keyboard focus.
save_windows() { xdotool search --onlyvisible --name '^Save Game As$' 2>/dev/null; }
two_save_windows() { [ "$(save_windows | wc -l)" -ge 2 ]; }
one_save_window() { [ "$(save_windows | wc -l)" -eq 1 ]; }
# The question is the one of the two that is not the dialog typed into.
question_has_focus() {
    focus=$(xdotool getwindowfocus 2>/dev/null)
    [ "$focus" != "$dialog" ] && save_windows | grep -qx "$focus"
}
expect_question() {
    wait_for question_has_focus || fail "no overwrite question $1 with the keyboard"
    close_completions "$focus"
    screenshot "$1"
}

# Its output goes to a device, which the limit does not cover.
read_boxes
(ulimit -f 1 && exec "$GAME") >/dev/null 2>&1 &
GAME_PID=$!
win=$(wait_window "Tarnel Kwols!") || fail "no main window"

choose_menu_item "$win" 20 3   # File, Save
type_name "Save Game As" "$work/game"
expect_question question-no
xdotool key n                  # No: back in the dialog
wait_for one_save_window || fail "the question is still up"
focus_window "$dialog" || fail "the save dialog did not get the keyboard back"
xdotool key Escape
wait_window_gone "Save Game As" || fail "the save dialog is still open"
[ "$(cat game.TKX)" = kept ] || fail "No replaced game.TKX"

choose_menu_item "$win" 20 3   # File, Save
type_name "Save Game As" "$work/game"
expect_question question-yes
xdotool key alt+y
wait_window_gone "Save Game As" || fail "the save dialog is still open"
wait_idle "$win" || fail "the game did not answer after the save"
grep -qx "PlayerOneName=Player 1" game.TKX || fail "Yes did not write game.TKX: $(cat game.TKX)"
[ "$(ls | wc -l)" -eq 2 ] || fail "the folder holds: $(ls)"

ln game.TKX second-name.TKX
before=$(sha256sum <game.TKX)
choose_menu_item "$win" 20 2   # File, Load
confirm_name "Open Tarnel Kwols Game" "$work/long-name.TKX"
choose_menu_item "$win" 20 3   # File, Save
type_name "Save Game As" "$work/game"
expect_question question-linked
xdotool key alt+y
box=$(wait_window tarnel-kwols) || fail "no error box for the save over the limit"
text=$(box_text tarnel-kwols) || fail "no text in the error box"
case "$text" in "Unable to write file \"$work/game.TKX\": File too large"*) ;; *) fail "the box says '$text'" ;; esac
screenshot save-over-limit
focus_window "$box" || fail "the error box did not get the keyboard"
xdotool key Return
wait_window_gone tarnel-kwols || fail "the error box is still open"
[ "$(sha256sum <game.TKX)" = "$before" ] || fail "game.TKX changed: $(wc -c <game.TKX) bytes"
[ "$(stat -c %h game.TKX)" = 2 ] || fail "game.TKX has $(stat -c %h game.TKX) links"

choose_menu_item "$win" 20 4   # File, Exit
expect_exit_code 0
echo "asked about game.TKX for 'game'; No kept it, Yes wrote it; the linked file survived a failed save whole"
