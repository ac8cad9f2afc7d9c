#!/bin/sh
# The real program opens its main window and ends with File, Exit.
set -u
. "$(dirname "$0")/lib.sh"

start_game
win=$(wait_window "Tarnel Kwols!") || fail "no main window"
size=$(window_size "$win")
# The client area is 688 x 434 under the menu bar.
case "$size" in 688x4[4-9][0-9]) ;; *) fail "window size $size" ;; esac
wait_idle "$win" || fail "the main window did not answer"
screenshot main-window
choose_menu_item "$win" 20 4   # File, Exit
expect_exit_code 0
echo "main window: $size, File Exit ended with 0"
