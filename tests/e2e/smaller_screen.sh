#!/bin/sh
# Without a window manager the windows stand at their layout's places, as
# ever. After the screen shrinks (xrandr, while the game runs) a window
# whose remembered or layout place lies outside it comes back inside it,
# its Close button and all, at the same size.
set -u
. "$(dirname "$0")/lib.sh"

trap 'kill "$GAME_PID" 2>/dev/null' EXIT

# Fails unless the window lies whole in a screen of this width and height.
expect_inside() {
    set -- "$1" "$2" "$3" $(client_of "$1")
    [ "$4" -ge 0 ] && [ "$5" -ge 0 ] && [ $(($4 + $6)) -le "$2" ] && [ $(($5 + $7)) -le "$3" ] ||
        fail "a window at $4,$5 (${6}x$7) reaches out of the ${2}x$3 screen"
}

start_game
win=$(wait_window "Tarnel Kwols!") || fail "no main window"
choose_menu_item "$win" 122 1   # Help, Update...
update=$(wait_window "Updating Tarnel Kwols") || fail "no update window"
[ "$(client_of "$update")" = "462 0 355 311" ] || fail "the update window stands at $(client_of "$update")"
click_at "$update" 255 288   # Close
wait_window_gone "Updating Tarnel Kwols" || fail "the update window is still open"

choose_menu_item "$win" 110 3   # Help, About
about=$(wait_window "About Tarnel Kwols") || fail "no About window"
xdotool windowmove --sync "$about" 668 410
click_at "$about" 150 373   # Close
wait_window_gone "About Tarnel Kwols" || fail "About is still open"

# A mode of 800 x 600 for the screen's one output; the X server keeps it
# while a client (the game) is connected.
xrandr --newmode 800x600_test 40 800 840 968 1056 600 601 605 628
xrandr --addmode screen 800x600_test
xrandr --output screen --mode 800x600_test || fail "xrandr did not shrink the screen"
[ "$(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}')" = 800x600 ] ||
    fail "the screen did not shrink"
wait_idle "$win" || fail "the game did not answer after the screen shrank"

choose_menu_item "$win" 110 3   # Help, About
about=$(wait_window "About Tarnel Kwols") || fail "About does not open again"
wait_idle "$about" || fail "the About window did not answer"
expect_inside "$about" 800 600
[ "$(client_of "$about" | cut -d' ' -f3-)" = "299 392" ] || fail "About changed its size"
screenshot about-on-a-smaller-screen
click_at "$about" 150 373   # Close: on the screen, so it takes the click
wait_window_gone "About Tarnel Kwols" || fail "About's Close button did not close it"

choose_menu_item "$win" 122 1   # Help, Update... (its layout's place reaches past x 800)
update=$(wait_window "Updating Tarnel Kwols") || fail "the update window does not open again"
wait_idle "$update" || fail "the update window did not answer"
expect_inside "$update" 800 600
screenshot update-on-a-smaller-screen

choose_menu_item "$win" 20 4   # File, Exit
expect_exit_code 0
echo "windows kept their places, and came back inside the shrunken screen"
