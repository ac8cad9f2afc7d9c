#!/bin/sh
# Help, About and Help, How To Play open their windows beside the game;
# their Close buttons hide them, and they open again as they were, where
# they were left.
set -u
. "$(dirname "$0")/lib.sh"

start_game
win=$(wait_window "Tarnel Kwols!") || fail "no main window"
choose_menu_item "$win" 110 3   # Help, About
about=$(wait_window "About Tarnel Kwols") || fail "no About window"
[ "$(window_size "$about")" = 299x392 ] || fail "About is $(window_size "$about")"
choose_menu_item "$win" 110 2   # Help, How To Play
howto=$(wait_window "How To Play Tarnel Kwols") || fail "no How To Play window"
[ "$(window_size "$howto")" = 339x220 ] || fail "How To Play is $(window_size "$howto")"
choose_menu_item "$win" 110 3   # About again: still one window
wait_idle "$win" || fail "the game did not answer About"
[ "$(xdotool search --onlyvisible --name '^About Tarnel Kwols$' | wc -l)" -eq 1 ] || fail "two About windows"
wait_idle "$about" || fail "the About window did not answer"
wait_idle "$howto" || fail "the How To Play window did not answer"
screenshot both-windows
import -window "$about" "$SHOTS/about.png"
import -window "$howto" "$SHOTS/how-to-play.png"
# The About picture is there, in its place (the middle of the image box).
colours=$(convert "$SHOTS/about.png" -crop 150x100+80+200 +repage -unique-colors -format '%w' info:)
[ "$colours" -gt 20 ] || fail "no picture in the About box ($colours colours)"

click_at "$howto" 171 203   # Close
wait_window_gone "How To Play Tarnel Kwols" || fail "How To Play still open"
click_at "$about" 150 373   # Close
wait_window_gone "About Tarnel Kwols" || fail "About still open"
kill -0 "$GAME_PID" || fail "closing a window ended the game"

choose_menu_item "$win" 110 2
howto=$(wait_window "How To Play Tarnel Kwols") || fail "How To Play does not open again"
wait_idle "$howto" || fail "the How To Play window did not answer"
import -window "$howto" "$SHOTS/how-to-play-again.png"
cmp -s "$SHOTS/how-to-play.png" "$SHOTS/how-to-play-again.png" || fail "How To Play changed on reopening"

# Moved aside and closed with Return (its Close button has the focus), the
# About box opens again where it was left.
choose_menu_item "$win" 110 3
about=$(wait_window "About Tarnel Kwols") || fail "no About window"
xdotool windowmove --sync "$about" 700 300
place=$(xdotool getwindowgeometry "$about" | awk '/Position/ {print $2}')
focus_window "$about" || fail "the About window did not get the keyboard"
xdotool key Return
wait_window_gone "About Tarnel Kwols" || fail "Return did not close About"
choose_menu_item "$win" 110 3
about=$(wait_window "About Tarnel Kwols") || fail "About does not open again"
wait_idle "$about" || fail "the About window did not answer"
again=$(xdotool getwindowgeometry "$about" | awk '/Position/ {print $2}')
[ "$again" = "$place" ] || fail "About came back at $again, not at $place"

choose_menu_item "$win" 20 4   # File, Exit
expect_exit_code 0
echo "About and How To Play open, close and open again"
