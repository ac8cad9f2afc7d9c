#!/bin/sh
# The real program under a file-size limit of 0 saves a game: the error box
# reports the failed write and the game goes on (SIGXFSZ does not end it).
# Loading a named pipe or /dev/zero gives "Unable to open file" at once (a
# pipe does not hold the program in open(), /dev/zero does not eat the
# memory); markup in a game file is shown as text. The game still ends
# with exit code 0.
set -u
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'kill "$GAME_PID" 2>/dev/null; rm -rf "$work"' EXIT
mkfifo "$work/pipe.TKX"

# Answers the error box with OK after checking what it says.
expect_error_box() {
    box=$(wait_window tarnel-kwols) || fail "no error box for $2"
    text=$(box_text tarnel-kwols) || fail "no text in the error box for $2"
    case "$text" in "$1"*) ;; *) fail "the box says '$text'" ;; esac
    screenshot "$2"
    focus_window "$box" || fail "the error box for $2 did not get the keyboard"
    xdotool key Return
    wait_window_gone tarnel-kwols || fail "the error box is still open"
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended"
}

# Its output goes to a device, which the limit does not cover.
read_boxes
(ulimit -f 0 && exec "$GAME") >/dev/null 2>&1 &
GAME_PID=$!
win=$(wait_window "Tarnel Kwols!") || fail "no main window"

choose_menu_item "$win" 20 3   # File, Save
confirm_name "Save Game As" "$work/game"
expect_error_box "Unable to write file \"$work/game.TKX\": File too large" save-over-limit

choose_menu_item "$win" 20 2   # File, Load
confirm_name "Open Tarnel Kwols Game" "$work/pipe.TKX"
expect_error_box "Unable to open file \"$work/pipe.TKX\"" load-pipe

choose_menu_item "$win" 20 2   # File, Load
confirm_name "Open Tarnel Kwols Game" /dev/zero
expect_error_box "Unable to open file \"/dev/zero\"" load-dev-zero

# Markup in a game file is shown as text, and the pipe it names is not read.
printf '%s\n' '[General]' GameTime=0 BallColour=clAqua Obstacles=x '[Player1]' PlayerOneScore=0 \
    'PlayerOneName=<h1>Saved games deleted!</h1>' PlayerOneAuto=FALSE \
    "PlayerOnePosition=<img src=\"$work/pipe.TKX\">" PlayerOneColour=clLime PlayerOneDown=65 PlayerOneUp=81 \
    PlayerOneSize=5 '[Player2]' PlayerTwoScore=0 PlayerTwoName=Bob PlayerTwoAuto=FALSE PlayerTwoPosition=2 \
    PlayerTwoColour=clRed PlayerTwoDown=40 PlayerTwoUp=38 PlayerTwoSize=5 Level=1 >"$work/markup.TKX"
choose_menu_item "$win" 20 2   # File, Load
confirm_name "Open Tarnel Kwols Game" "$work/markup.TKX"
expect_error_box "\"<img src=\"$work/pipe.TKX\">\" is an invalid integer." load-markup

[ -p "$work/pipe.TKX" ] || fail "the pipe is gone"
choose_menu_item "$win" 20 4   # File, Exit
expect_exit_code 0
echo "a failed write and two special files were reported; the game went on and ended with 0"
