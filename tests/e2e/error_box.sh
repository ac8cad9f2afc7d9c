#!/bin/sh
# The error box that a bad game file brings up carries on with Escape and
# with its close box, as with OK: the game runs on and takes the next
# command. Only its Cancel button ends the program, with exit code 0.
set -u
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'kill "$GAME_PID" 2>/dev/null; rm -rf "$work"' EXIT
printf '%s\n' '[General]' GameTime=0 BallColour=clAqua Obstacles=x '[Player1]' PlayerOneScore=0 \
    PlayerOneName=Ann PlayerOneAuto=FALSE PlayerOnePosition=soon PlayerOneColour=clLime PlayerOneDown=65 \
    PlayerOneUp=81 PlayerOneSize=5 '[Player2]' PlayerTwoScore=0 PlayerTwoName=Bob PlayerTwoAuto=FALSE \
    PlayerTwoPosition=2 PlayerTwoColour=clRed PlayerTwoDown=40 PlayerTwoUp=38 PlayerTwoSize=5 Level=1 \
    >"$work/bad.TKX"

# Loads the bad file and prints the error box's id once it is up.
load_bad_file() {
    choose_menu_item "$win" 20 2   # File, Load
    confirm_name "Open Tarnel Kwols Game" "$work/bad.TKX"
    box=$(wait_window tarnel-kwols) || fail "no error box"
    text=$(box_text tarnel-kwols) || fail "no text in the error box"
    case "$text" in '"soon" is an invalid integer.'*) ;; *) fail "the box says '$text'" ;; esac
    echo "$box"
}

# The box is gone and the game runs on (the next load shows it takes
# commands).
expect_game_goes_on() {
    wait_window_gone tarnel-kwols || fail "the error box is still open after $1"
    wait_idle "$win" || fail "the game did not answer after $1"
    kill -0 "$GAME_PID" 2>/dev/null || fail "$1 ended the game"
}

read_boxes
start_game
win=$(wait_window "Tarnel Kwols!") || fail "no main window"
box=$(load_bad_file) || exit 1
screenshot error-box
focus_window "$box" || fail "the error box did not get the keyboard"
xdotool key Escape
expect_game_goes_on escape

box=$(load_bad_file) || exit 1
python3 "$(dirname "$0")/close_window.py" "$box"
expect_game_goes_on close-box

box=$(load_bad_file) || exit 1
focus_window "$box" || fail "the error box did not get the keyboard"
xdotool key Tab Return   # Cancel
expect_exit_code 0
echo "Escape and the close box carried on with the rally; Cancel ended the game with 0"
