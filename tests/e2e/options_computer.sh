#!/bin/sh
# Computer control acts at once, without OK, and Cancel ends it: with
# player 2 switched to the computer at the highest skill while the dialog
# is open, its paddle follows the ball once the ball comes near, while
# player 1's stays; after Cancel it moves no more.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/match_lib.sh"
. "$(dirname "$0")/options_lib.sh"

start_game
MAIN=$(wait_window "Tarnel Kwols!") || fail "no main window"
focus_game "$MAIN"
keys Up Up Up Up Up
expect_paddles right-paddle-up 136 36

open_options
show_page 2
click_page 73 270            # P2Auto
click_page 130 340           # P2IQ
xdotool key End               # "Very High"
wait_idle "$OPS" || fail "the Options window did not answer End"
import -window "$OPS" "$SHOTS/player2-computer.png"

# The first serve goes right from the middle (top 180, 4 pixels up a
# tick): the computer's paddle comes down from 36 to meet it.
click_at "$MAIN" 343 $((MENU_HEIGHT + 380))   # Play!, beside the open dialog
# Each frame until the computer's paddle is down: player 1's stays.
frames=0
right=36
computer_came_down() {
    shoot_game "rally-$frames"
    right=$(paddle_top "rally-$frames" right)
    left=$(paddle_top "rally-$frames" left)
    [ "$left" = 136 ] || fail "frame $frames: player 1's paddle moved to $left"
    echo "frame $frames: computer paddle at $right"
    frames=$((frames + 1))
    [ -n "$right" ] && [ "$right" -ge 96 ]
}
wait_for computer_came_down || fail "the computer's paddle stayed at $right"

click_cancel
expect_hidden "Options"
choose_menu_item "$MAIN" 20 4   # File, Exit
expect_exit_code 0

# Switched on and cancelled before the serve: nobody moves player 2's
# paddle, and the ball flies past it for player 1's goal.
start_game
MAIN=$(wait_window "Tarnel Kwols!") || fail "no main window"
focus_game "$MAIN"
keys Up Up Up Up Up
expect_paddles cancel-right-paddle-up 136 36
open_options
show_page 2
click_page 73 270            # P2Auto
click_page 130 340           # P2IQ
xdotool key End              # "Very High"
wait_idle "$OPS" || fail "the Options window did not answer End"
click_cancel
expect_hidden "Options"
focus_game "$MAIN"
click_at "$MAIN" 343 $((MENU_HEIGHT + 380))   # Play!
goal_with_paddle_still() {
    shoot_game cancelled-rally
    right=$(paddle_top cancelled-rally right)
    [ "$right" = 36 ] || fail "after Cancel the computer moved the paddle to $right"
    xdotool search --onlyvisible --name "^tarnel-kwols\$" >/dev/null 2>&1
}
eventually goal_with_paddle_still || fail "no goal box"
screenshot cancelled-goal
xdotool key Return

choose_menu_item "$MAIN" 20 4   # File, Exit
expect_exit_code 0
