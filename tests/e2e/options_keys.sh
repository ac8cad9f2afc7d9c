#!/bin/sh
# "Choose..." in a key list opens the "Select Key" window, which takes the
# next key pressed in it, Return included, and closes; the release of that
# Return in the options window does not press OK. After OK the captured
# keys move the paddle and the old ones do not.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/match_lib.sh"
. "$(dirname "$0")/options_lib.sh"

start_game
MAIN=$(wait_window "Tarnel Kwols!") || fail "no main window"
focus_game "$MAIN"
open_options

# P1Up: "Choose..." picked from the drop-down with the keyboard.
open_drop_down 40 236
xdotool key End Return
select=$(wait_window "Select Key") || fail "no Select Key window"
size=$(window_size "$select")
[ "$size" = 146x98 ] || fail "Select Key window is $size"
screenshot select-key
import -window "$select" "$SHOTS/select-key-window.png"
focus_window "$select" || fail "Select Key did not get the keyboard"
xdotool key k
expect_hidden "Select Key"

# P1Down: "Choose..." typed; Return is the key to capture. Its release
# comes in the options window and must not count as OK there.
type_into 170 236 "Choose..."
select=$(wait_window "Select Key") || fail "no Select Key window for P1Down"
focus_window "$select" || fail "Select Key did not get the keyboard"
xdotool keydown Return
expect_hidden "Select Key"
focus_window "$OPS" || fail "the Options window did not get the keyboard"
xdotool keyup Return
# Escape is not Cancel either. A drop-down opened after these keys shows
# that the dialog has handled them.
xdotool key Escape
open_drop_down 170 236
xdotool key Escape
import -window "$OPS" "$SHOTS/after-return-release.png"
xdotool search --onlyvisible --name "^Options\$" >/dev/null || fail "the captured Return or Escape closed the dialog"

# Return pressed and released in the dialog is OK.
focus_window "$OPS" || fail "the Options window did not get the keyboard"
xdotool key Return
expect_hidden "Options"

focus_game "$MAIN"
expect_paddles_soon start 136 136
keys k
expect_paddles_soon k-moves-up 116 136
keys q q Return Return
expect_paddles_soon old-keys-nothing-return-down 156 136

choose_menu_item "$MAIN" 20 4   # File, Exit
expect_exit_code 0
