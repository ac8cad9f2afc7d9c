#!/bin/sh
# The paddle keys work on every keyboard layout; run by with_layout.sh with
# the layout as argument. Keys are pressed by their place (X key codes),
# as a player's fingers find them.
# ru: the keys at the places of Q and A move the left paddle; a key
# captured in "Select Key" is known by its place and moves the paddle after
# OK, and no other key does.
# de: a letter key is the letter it shows (Z is where US has Y).
# br: a key captured as "ç" is not also the ABNT2 "/" key.
# us(dvorak), fr: a punctuation key has its own code, not the one of the US
# letter at its place; the keypad entries of the key lists and the special
# keys Refresh, Stop and right Super give their own codes.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/match_lib.sh"
. "$(dirname "$0")/options_lib.sh"

# X key codes of some places on a PC keyboard.
Q=24 W=25 E=26 A=38 K=45 L=46 Y_PLACE=29 Z_PLACE=52 X_PLACE=53 M_PLACE=58 COMMA=59 SEMICOLON=47 GRAVE=49
MUTE=121 REFRESH=181 STOP=136 SUPER_LEFT=133 SUPER_RIGHT=134 ABNT_SLASH=97 RIGHT_ALT=108

# Whether the X server's keyboard has this key symbol.
keymap_has() { xkbcomp -xkb "$DISPLAY" - 2>/dev/null | grep -q "$1"; }

# "Choose..." in the key list at this point of the options page shown,
# picked from its drop-down, then this key (an X key code) pressed in
# "Select Key".
capture_key() {
    open_drop_down "$1" "$2"
    xdotool key End Return
    select=$(wait_window "Select Key") || fail "no Select Key window"
    focus_window "$select" || fail "Select Key did not get the keyboard"
    xdotool key "$3"
    expect_hidden "Select Key"
}

# OK in the options window with Return; the game has the keyboard again.
options_ok() {
    focus_window "$OPS" || fail "the Options window did not get the keyboard"
    xdotool key Return
    expect_hidden "Options"
    focus_game "$MAIN"
}

start_game
MAIN=$(wait_window "Tarnel Kwols!") || fail "no main window"
focus_game "$MAIN"
expect_paddles start 136 136
case $1 in
ru | de)
    keys $Q $A $A
    expect_paddles q-a-places 156 136
    ;;
esac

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
    focus_window "$select" || fail "Select Key did not get the keyboard"
    xdotool key $K
    expect_hidden "Select Key"
    focus_window "$OPS" || fail "the Options window did not get the keyboard"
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
    focus_window "$OPS" || fail "the Options window did not get the keyboard"
    xdotool key Return
    expect_hidden "Options"
    focus_game "$MAIN"
    keys $Y_PLACE
    expect_paddles_soon z 176 136
    keys $Z_PLACE $A
    expect_paddles_soon y-and-old-a 176 136
    ;;
"us(dvorak)")
    keymap_has "English (Dvorak)" || fail "the keyboard is not Dvorak"
    # Apostrophe, comma, full stop and semicolon, where US has Q, W, E and
    # Z, are no letters: no paddle moves. Q is where US has X.
    keys $Q $W $E $Z_PLACE
    expect_paddles_soon punctuation 136 136
    keys $X_PLACE $X_PLACE $A
    expect_paddles_soon q-q-a 116 136
    # "- (Num Pad)" up and "+ (Num Pad)" down for player 2.
    open_options
    show_page 2
    open_drop_down 40 236
    xdotool key Home Down Down Return
    open_drop_down 170 236
    xdotool key Home Down Down Return
    options_ok
    keys KP_Subtract
    expect_paddles_soon keypad-minus 116 116
    keys KP_Add KP_Add
    expect_paddles_soon keypad-plus 116 156
    # The apostrophe key captured for player 1 up: it moves the paddle,
    # the Q key does not.
    open_options
    show_page 1
    capture_key 40 236 $Q
    options_ok
    keys $Q
    expect_paddles_soon apostrophe 96 156
    keys $X_PLACE
    expect_paddles_soon q-no-more 96 156
    ;;
fr)
    keymap_has ugrave || fail "the keyboard is not French"
    # A is where US has Q, Q where US has A.
    keys $A $A $Q
    expect_paddles_soon a-a-q 116 136
    # The comma key (where US has M) for player 1 up; M (where US has ;)
    # is not the comma. Refresh for player 1 down; the browser's Stop and
    # the right Super key for player 2 up and down.
    open_options
    show_page 1
    capture_key 40 236 $M_PLACE
    capture_key 170 236 $REFRESH
    show_page 2
    capture_key 40 236 $STOP
    capture_key 170 236 $SUPER_RIGHT
    options_ok
    keys $M_PLACE
    expect_paddles_soon comma 96 136
    keys $SEMICOLON $COMMA $SUPER_LEFT
    expect_paddles_soon m-semicolon-left-super 96 136
    keys $REFRESH $REFRESH $STOP
    expect_paddles_soon refresh-stop 136 116
    keys $SUPER_RIGHT $SUPER_RIGHT
    expect_paddles_soon right-super 136 156
    ;;
br)
    keymap_has ccedilla || fail "the keyboard is not Brazilian"
    # Player 1 up becomes "ç" (where US has ";"), captured in Select Key.
    # The ABNT2 "/" key left of the right Shift is a key of its own: it
    # moves nothing, alone or with AltGr; "ç" moves the paddle again.
    open_options
    show_page 1
    capture_key 40 236 $SEMICOLON
    options_ok
    keys $SEMICOLON
    expect_paddles_soon cedilla 116 136
    keys $ABNT_SLASH
    xdotool keydown $RIGHT_ALT key $ABNT_SLASH keyup $RIGHT_ALT
    expect_paddles_soon slash-moves-nothing 116 136
    keys $SEMICOLON
    expect_paddles_soon cedilla-again 96 136
    ;;
*) fail "no checks for layout $1" ;;
esac

choose_menu_item "$MAIN" 20 4   # File, Exit
expect_exit_code 0
echo "the $1 layout plays"
