#!/bin/sh
# The paddle keys work on every keyboard layout. Keys are pressed by their
# place (X key codes), as a player's fingers find them.
# Russian: the keys at the places of Q and A move the left paddle; a key
# captured in "Select Key" is known by its place, moves the paddle after
# OK, and no other key does.
# German: a letter key is the letter it shows (Z is where US has Y).
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/match_lib.sh"
. "$(dirname "$0")/options_lib.sh"

# X key codes of some places on a PC keyboard.
Q=24 A=38 K=45 L=46 Y_PLACE=29 Z_PLACE=52 SEMICOLON=47 GRAVE=49 MUTE=121

# Whether the X server's keyboard now has this key symbol.
keymap_has() { xkbcomp -xkb "$DISPLAY" - 2>/dev/null | grep -q "$1"; }

# Some X servers (Debian 12's Xvfb among them) keep their US keymap
# whatever setxkbmap asks. The keys still go by place then, so the Russian
# part holds on either; the German part needs the German keymap.
setxkbmap ru || fail "setxkbmap ru"
if keymap_has Cyrillic_shorti; then echo "Russian layout active"; else echo "NOTE: the X server kept its keymap"; fi
start_game
MAIN=$(wait_window "Tarnel Kwols!") || fail "no main window"
focus_game "$MAIN"
expect_paddles ru-start 136 136
keys $Q
expect_paddles ru-q-place 116 136
keys $A $A
expect_paddles ru-a-place 156 136

# Player 1 up becomes the key at the K place, captured in Select Key.
open_options
type_into 40 236 "Choose..."
select=$(wait_window "Select Key") || fail "no Select Key window"
xdotool windowfocus --sync "$select"; sleep 0.2
xdotool key $K
expect_hidden "Select Key"
xdotool windowfocus --sync "$OPS"; sleep 0.2
xdotool key Return
expect_hidden "Options"

focus_game "$MAIN"
keys $K
expect_paddles_soon ru-captured-k 136 136
# The old key, other Cyrillic letters, punctuation, a dead-key place and
# the mute key move nothing.
keys $Q $L $SEMICOLON $GRAVE $MUTE
expect_paddles_soon ru-other-keys 136 136
choose_menu_item "$MAIN" 20 4   # File, Exit
expect_exit_code 0

setxkbmap de || fail "setxkbmap de"
if ! keymap_has odiaeresis; then
    echo "SKIP: the X server does not switch to the German layout"
    exit 77
fi
start_game
MAIN=$(wait_window "Tarnel Kwols!") || fail "no main window"
focus_game "$MAIN"
keys $Q $A $A
expect_paddles de-q-a 156 136
# Player 1 down becomes "Z", the key that shows Z.
open_options
type_into 170 236 "Z"
xdotool windowfocus --sync "$OPS"; sleep 0.2
xdotool key Return
expect_hidden "Options"
focus_game "$MAIN"
keys $Y_PLACE
expect_paddles_soon de-z 176 136
keys $Z_PLACE $A
expect_paddles_soon de-y-and-old-a 176 136
choose_menu_item "$MAIN" 20 4   # File, Exit
expect_exit_code 0
echo "Russian and German layouts play"
