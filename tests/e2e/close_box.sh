#!/bin/sh
# The main window's close box ends the program like File, Exit, with the
# other windows open.
set -u
. "$(dirname "$0")/lib.sh"

start_game
win=$(wait_window "Tarnel Kwols!") || fail "no main window"
choose_menu_item "$win" 110 3   # Help, About
wait_window "About Tarnel Kwols" >/dev/null || fail "no About window"
python3 "$(dirname "$0")/close_window.py" "$win"
expect_exit_code 0
echo "close box ended the program with 0"
