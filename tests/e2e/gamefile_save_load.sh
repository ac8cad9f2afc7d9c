#!/bin/sh
# File, Save and File, Load through the real dialogs: a name typed into the
# save dialog gives the 23-line file; loading another file changes the
# paddles and labels on the screen; saving that gives it back byte for
# byte; loading the first file restores the start.
set -u
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'kill "$GAME_PID" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || fail "no work folder"

cat >expected.TKX <<'END'
[General]
GameTime=0
BallColour=clAqua
Obstacles=NOT AVALABLE YET.... COMING IN VERSION 2
[Player1]
PlayerOneScore=0
PlayerOneName=Player 1
PlayerOneAuto=FALSE
PlayerOnePosition=2
PlayerOneColour=clLime
PlayerOneDown=65
PlayerOneUp=81
PlayerOneSize=5
[Player2]
PlayerTwoScore=0
PlayerTwoName=Player 2
PlayerTwoAuto=FALSE
PlayerTwoPosition=2
PlayerTwoColour=clRed
PlayerTwoDown=40
PlayerTwoUp=38
PlayerTwoSize=5
Level=1
END
cat >changed.TKX <<'END'
[General]
GameTime=12
BallColour=clFuchsia
Obstacles=NOT AVALABLE YET.... COMING IN VERSION 2
[Player1]
PlayerOneScore=4
PlayerOneName=Ann
PlayerOneAuto=FALSE
PlayerOnePosition=3
PlayerOneColour=clBlue
PlayerOneDown=83
PlayerOneUp=87
PlayerOneSize=10
[Player2]
PlayerTwoScore=6
PlayerTwoName=Bob
PlayerTwoAuto=FALSE
PlayerTwoPosition=1
PlayerTwoColour=clYellow
PlayerTwoDown=76
PlayerTwoUp=79
PlayerTwoSize=2
Level=3
END

# The colour of a pixel of the screenshot, as RRGGBB.
pixel() {
    convert "$SHOTS/$1.png" -format "%[hex:u.p{$2,$3}]" info: | cut -c1-6
}

start_game
win=$(wait_window "Tarnel Kwols!") || fail "no main window"
wait_idle "$win" || fail "the main window did not answer"
# The playing field's top-left corner on the screen, under the menu bar.
x0=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ {print $4}')
y0=$(xwininfo -id "$win" | awk '/Absolute upper-left Y/ {print $4}')
height=$(xwininfo -id "$win" | awk '/Height:/ {print $2}')
y0=$((y0 + height - 434))
# Points inside the paddles: near the top, and 100 pixels down (inside a
# paddle of size 10 only).
left=$((x0 + 6)) right=$((x0 + 678)) top=$((y0 + 140)) low=$((y0 + 236))

screenshot gamefile-start
[ "$(pixel gamefile-start $left $top)" = 00FF00 ] || fail "left paddle not lime at the start"

choose_menu_item "$win" 20 3   # File, Save
dialog=$(wait_window "Save Game As") || fail "no save dialog"
size=$(window_size "$dialog")
[ "$size" = 441x468 ] || fail "save dialog size $size"
wait_idle "$dialog" || fail "the save dialog did not answer"
screenshot gamefile-save-dialog
confirm_name "Save Game As" "$work/game"
[ -f game.TKX ] || fail "no game.TKX written: $(ls)"
cmp game.TKX expected.TKX || fail "game.TKX differs: $(diff game.TKX expected.TKX)"

choose_menu_item "$win" 20 2   # File, Load
dialog=$(wait_window "Open Tarnel Kwols Game") || fail "no open dialog"
size=$(window_size "$dialog")
[ "$size" = 441x468 ] || fail "open dialog size $size"
wait_idle "$dialog" || fail "the open dialog did not answer"
screenshot gamefile-open-dialog
confirm_name "Open Tarnel Kwols Game" "$work/changed.TKX"
screenshot gamefile-changed
[ "$(pixel gamefile-changed $left $low)" = 0000FF ] || fail "left paddle not blue and 120 high after the load"
[ "$(pixel gamefile-changed $right $top)" = FFFF00 ] || fail "right paddle not yellow after the load"

choose_menu_item "$win" 20 3   # File, Save: the dialog shows the last stem
dialog=$(wait_window "Save Game As") || fail "no save dialog"
wait_idle "$dialog" || fail "the save dialog did not answer"
screenshot gamefile-save-dialog-stem
confirm_name "Save Game As" "$work/resaved.tkx"
cmp resaved.TKX changed.TKX || fail "resaved.TKX differs: $(diff resaved.TKX changed.TKX)"

choose_menu_item "$win" 20 2   # File, Load
confirm_name "Open Tarnel Kwols Game" "$work/game.TKX"
screenshot gamefile-restored
[ "$(pixel gamefile-restored $left $top)" = 00FF00 ] || fail "left paddle not lime after loading game.TKX"
[ "$(pixel gamefile-restored $left $low)" != 00FF00 ] || fail "left paddle not back to 60 high"
[ "$(pixel gamefile-restored $right $top)" = FF0000 ] || fail "right paddle not red after loading game.TKX"

# Escape keeps the open dialog's name but loads nothing: game.TKX, changed
# on disk since, is not loaded again.
cp changed.TKX game.TKX
choose_menu_item "$win" 20 2   # File, Load
dialog=$(wait_window "Open Tarnel Kwols Game") || fail "no open dialog"
wait_focus "$dialog" || fail "the open dialog did not get the keyboard"
xdotool key Escape
wait_window_gone "Open Tarnel Kwols Game" || fail "open dialog still up after Escape"
wait_idle "$win" || fail "the game did not answer after Escape"
screenshot gamefile-escape
[ "$(pixel gamefile-escape $left $top)" = 00FF00 ] || fail "Escape loaded game.TKX again"

choose_menu_item "$win" 20 4   # File, Exit
expect_exit_code 0
echo "saved the 23 lines through the dialog; loaded, resaved byte for byte, restored; Escape loaded nothing"
