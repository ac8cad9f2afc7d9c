#!/bin/sh
# The options dialog at its fixed size: a paddle colour typed into its
# list, a paddle size and a ball colour picked in the real colour dialog
# reach the game when OK is pressed, and not before.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/match_lib.sh"
. "$(dirname "$0")/options_lib.sh"

start_game
MAIN=$(wait_window "Tarnel Kwols!") || fail "no main window"
focus_game "$MAIN"
open_options
size=$(window_size "$OPS")
[ "$size" = 296x640 ] || fail "options window is $size"
for page in 1 2 3; do
    show_page $page
    import -window "$OPS" "$SHOTS/page-$page.png"
done

show_page 1
type_into 100 46 "blue"          # P1Color: case is ignored
type_into 130 156 "10"           # P1Size
eventually options_show player1-changed '#0000FF' 14x120+ || fail "the preview paddle is not blue and 120 high"

show_page 3
type_into 140 56 "Choose..."     # BallColor
dialog=$(wait_window "Select color For the ball") || fail "no colour dialog"
wait_idle "$dialog" || fail "the colour dialog did not answer"
screenshot colour-dialog
xdotool mousemove --window "$dialog" 395 347 click --repeat 3 1   # its HTML field
xdotool key ctrl+a
xdotool type "#ff00ff"
xdotool mousemove --window "$dialog" 392 381 click 1              # OK
wait_window_gone "Select color For the ball" || fail "colour dialog still up"
eventually options_show ball-picked '#FF00FF' || fail "the ball preview did not take the picked colour"

shoot_game before-ok
[ -z "$(box_of before-ok '#0000FF')" ] || fail "the paddle changed before OK"
[ -n "$(box_of before-ok '#00FFFF')" ] || fail "the ball changed before OK"

click_ok
expect_hidden "Options"
game_took_ok() { shoot_game after-ok; [ -n "$(box_of after-ok '#FF00FF')" ]; }
eventually game_took_ok || fail "the ball did not take the picked colour"
paddle=$(box_of after-ok '#0000FF')
[ "$paddle" = "14 120 0 $((136 + MENU_HEIGHT))" ] || fail "paddle 1 after OK: $paddle"
ball=$(box_of after-ok '#FF00FF')
[ -n "$ball" ] || fail "the ball did not take the picked colour"
[ -z "$(box_of after-ok '#00FFFF')" ] || fail "the old ball colour is still shown"
echo "paddle 1: $paddle; ball: $ball"

choose_menu_item "$MAIN" 20 4   # File, Exit
expect_exit_code 0
