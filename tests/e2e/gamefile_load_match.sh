#!/bin/sh
# A loaded game's scores go on from the file: load 5:3, move both paddles
# away, serve; the goal makes the scorer's label 6 or 4 (not 1). A save
# right after the load gives the file back byte for byte.
# After New Game, Load and Escape load nothing: still 0:0.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/match_lib.sh"

work=$(mktemp -d)
trap 'kill "$GAME_PID" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || fail "no work folder"

printf '%s\n' '[General]' GameTime=7 BallColour=clAqua 'Obstacles=NOT AVALABLE YET.... COMING IN VERSION 2' \
    '[Player1]' PlayerOneScore=5 PlayerOneName=Ann PlayerOneAuto=FALSE PlayerOnePosition=2 PlayerOneColour=clLime \
    PlayerOneDown=65 PlayerOneUp=81 PlayerOneSize=5 '[Player2]' PlayerTwoScore=3 PlayerTwoName=Bob \
    PlayerTwoAuto=FALSE PlayerTwoPosition=2 PlayerTwoColour=clRed PlayerTwoDown=40 PlayerTwoUp=38 PlayerTwoSize=5 \
    Level=1 >five-three.TKX

read_boxes
start_game
win=$(wait_window "Tarnel Kwols!") || fail "no main window"
focus_game "$win"

choose_menu_item "$win" 20 2   # File, Load
confirm_name "Open Tarnel Kwols Game" "$work/five-three.TKX"
choose_menu_item "$win" 20 3   # File, Save
confirm_name "Save Game As" "$work/resaved"
cmp resaved.TKX five-three.TKX || fail "resaved.TKX differs: $(diff resaved.TKX five-three.TKX)"

focus_game "$win"
keys q q q q q q q Up Up Up Up Up Up Up
expect_paddles paddles-away 0 0
click_at "$win" 343 $((MENU_HEIGHT + 380))   # Play!
box=$(wait_window tarnel-kwols) || fail "no goal box"
text=$(box_text tarnel-kwols) || fail "no text in the goal box"
screenshot loaded-goal
focus_window "$box" || fail "the goal box did not get the keyboard"
xdotool key Return
wait_window_gone tarnel-kwols || fail "goal box still open"

choose_menu_item "$win" 20 3   # File, Save: the labels as they now stand
confirm_name "Save Game As" "$work/after-goal"
case "$text" in
"Ann Scores!") want="PlayerOneScore=6 PlayerTwoScore=3" ;;
"Bob Scores!") want="PlayerOneScore=5 PlayerTwoScore=4" ;;
*) fail "goal box says '$text'" ;;
esac
for line in $want; do
    grep -qx "$line" after-goal.TKX || fail "after '$text' the file has no $line: $(grep Score= after-goal.TKX)"
done

# New Game, then Load and Escape: the dialog still names five-three.TKX,
# which must not load again; the game stays at 0:0.
choose_menu_item "$win" 20 1   # File, New Game
choose_menu_item "$win" 20 2   # File, Load
dialog=$(wait_window "Open Tarnel Kwols Game") || fail "no open dialog"
focus_window "$dialog" || fail "the open dialog did not get the keyboard"
xdotool key Escape
wait_window_gone "Open Tarnel Kwols Game" || fail "open dialog still up after Escape"
choose_menu_item "$win" 20 3   # File, Save
confirm_name "Save Game As" "$work/after-escape"
for line in GameTime=0 PlayerOneScore=0 PlayerTwoScore=0; do
    grep -qx "$line" after-escape.TKX || fail "Escape loaded the file again: $(grep -e Score= -e Time= after-escape.TKX)"
done

choose_menu_item "$win" 20 4   # File, Exit
expect_exit_code 0
echo "loaded 5:3; '$text' gave $want; New Game, Load, Escape kept 0:0"
