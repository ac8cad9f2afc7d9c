#!/bin/sh
# Help, Update... against a loopback server that offers no newer version:
# the status list, all three rows done, and the message box.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/update_lib.sh"

start_ftp_server
make_keys
describe 1 tarnel-kwols-2 "Nothing new"
start_game
main=$(wait_window "Tarnel Kwols!") || fail "no main window"
upd=$(open_update_window "$main") || fail "no update window"
size=$(window_size "$upd")
[ "$size" = 355x311 ] || fail "update window size $size"
wait_idle "$upd" || fail "the update window did not answer"
screenshot update-window-before
check_for_updates "$upd"
box=$(wait_window "tarnel-kwols") || fail "no message box"
wait_idle "$box" || fail "the message box did not answer"
screenshot update-up-to-date-box
focus_window "$box" || fail "the message box did not get the keyboard"
xdotool key Return
wait_window_gone "tarnel-kwols" || fail "message box still up"
wait_idle "$main" || fail "the game did not answer after the message box"
screenshot update-up-to-date
[ -e "$PROGRAM/updates.txt" ] && fail "updates.txt left behind"
[ -e "$PROGRAM/update.sh" ] && fail "update.sh left behind"
choose_menu_item "$main" 20 4   # File, Exit
expect_exit_code 0
echo "update window $size; up-to-date run ended, files removed"
