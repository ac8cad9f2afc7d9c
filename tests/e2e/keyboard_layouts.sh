#!/bin/sh
# The paddle keys work on every keyboard layout; run by with_layout.sh with
# the layout as argument. Keys are pressed by their place (X key codes),
# as a player's fingers find them.
# ru: the keys at the places of Q and A move the left paddle; a key
# captured in "Select Key" is known by its place and moves the paddle after
# OK, and no other key does.
# de: a letter key is the letter it shows (Z is where US has Y).
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/match_lib.sh"
. "$(dirname "$0")/options_lib.sh"

# X key codes of some places on a PC keyboard.
Q=24 A=38 K=45 L=46 Y_PLACE=29 Z_PLACE=52 SEMICOLON=47 GRAVE=49 MUTE=121

# Whether the X server's keyboard has this key symbol.
keymap_has() { xkbcomp -xkb "$DISPLAY" - 2>/dev/null | grep -q "$1"; }

start_game
MAIN=$(wait_window "Tarnel Kwols!") || fail "no main window"
focus_game "$MAIN"
expect_paddles start 136 136
keys $Q $A $A
expect_paddles q-a-places 156 136

case $1 in
ru)
    keymap_has Cyrillic_shorti || fail "the keyboard is not Russian"
    # Player 1 up becomes the key at the K place, captured in Select Key.
    # "Choose..." is picked from the drop-down: Latin text typed on this
    # layout would need xdotool to remap keys, which a busy server can miss.
    open_options
    open_drop_down 40 236
    xdotool key End Return
    select=$(wait_window "Select Key") || fail "no Select Key window"
    xdotool windowfocus --sync "$select"; sleep 0.2
    xdotool key $K
    expect_hidden "Select Key"
    xdotool windowfocus --sync "$OPS"; sleep 0.2
    xdotool key Return
    expect_hidden "Options"
    focus_game "$MAIN"
    keys $K
    expect_paddles_soon captured-k 136 136
    # The old key, other Cyrillic letters, punctuation, a dead-key place
    # and the mute key move nothing.
    keys $Q $L $SEMICOLON $GRAVE $MUTE
    expect_paddles_soon other-keys 136 136
    ;;
de)
    keymap_has odiaeresis || fail "the keyboard is not German"
    # Player 1 down becomes "Z", the key that shows Z.
    open_options
    type_into 170 236 "Z"
    xdotool windowfocus --sync "$OPS"; sleep 0.2
    xdotool key Return
    expect_hidden "Options"
    focus_game "$MAIN"
    keys $Y_PLACE
    expect_paddles_soon z 176 136
    keys $Z_PLACE $A
    expect_paddles_soon y-and-old-a 176 136
    ;;
*) fail "no checks for layout $1" ;;
esac

choose_menu_item "$MAIN" 20 4   # File, Exit
expect_exit_code 0
echo "the $1 layout plays"
