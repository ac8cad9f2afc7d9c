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
sleep 0.5
upd=$(open_update_window "$main") || fail "no update window"
size=$(window_size "$upd")
[ "$size" = 355x311 ] || fail "update window size $size"
sleep 0.3
screenshot update-window-before
check_for_updates "$upd"
box=$(wait_window "tarnel-kwols") || fail "no message box"
sleep 0.3
screenshot update-up-to-date-box
xdotool windowfocus --sync "$box" key Return
wait_window_gone "tarnel-kwols" || fail "message box still up"
sleep 0.3
screenshot update-up-to-date
[ -e "$PROGRAM/updates.txt" ] && fail "updates.txt left behind"
[ -e "$PROGRAM/update.sh" ] && fail "update.sh left behind"
choose_menu_item "$main" 20 4   # File, Exit
expect_exit_code 0
echo "update window $size; up-to-date run ended, files removed"
