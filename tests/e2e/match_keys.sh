#!/bin/sh
# Real key presses move the paddles 20 pixels: Q and A the left one, the
# cursor keys the right one; Shift and Caps Lock change nothing; the keypad
# gives cursor keys with Num Lock off and its own codes with it on; a lone
# Alt leaves the keys with the game. Keys typed into another window of the
# game move no paddle.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/match_lib.sh"

start_game
win=$(wait_window "Tarnel Kwols!") || fail "no main window"
focus_game "$win"
expect_paddles start 136 136
keys q
expect_paddles q 116 136
keys a a
expect_paddles a-twice 156 136
keys shift+q
expect_paddles shift-q 136 136
keys Caps_Lock q q Caps_Lock
expect_paddles caps-lock-q 96 136
keys Up
expect_paddles up 96 116
keys Down Down Down
expect_paddles down 96 176
# Num Lock off: keypad 8 and 2 are the cursor keys.
keys KP_Up KP_Up KP_Down
expect_paddles keypad-cursor 96 156
# Num Lock on: keypad 8 and 2 are digit keys, no control keys.
keys Num_Lock KP_8 KP_2 KP_8 Num_Lock
expect_paddles keypad-digits 96 156
# Held down: the auto-repeated presses move it on to the top edge.
xdotool keydown q
expect_paddles_soon held-q 0 156
xdotool keyup q
wait_idle "$win" || fail "the game did not answer the release of q"
# A lone Alt gives the menu bar nothing: the cursor keys still move the
# paddle, no menu opens.
keys Alt_L
keys Down Down
expect_paddles alt-then-down 0 196

# The About box has the keyboard now: its keys are its own.
choose_menu_item "$win" 110 3   # Help, About
about=$(wait_window "About Tarnel Kwols") || fail "no About window"
focus_window "$about" || fail "the About window did not get the keyboard"
keys a a Down
expect_paddles keys-in-about 0 196
focus_window "$win" || fail "the game did not get the keyboard back"
keys a
expect_paddles back-in-game 20 196

choose_menu_item "$win" 20 4   # File, Exit
expect_exit_code 0
