#!/bin/sh
# The real program in a folder whose name is not valid UTF-8 (Latin-1's
# 0xE9): start-up touches nothing, in that folder or elsewhere (it does not
# take "/" for its folder and make /old), and the updater refuses with one
# line.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/update_lib.sh"

root="$WORK/root"
folder="$root/$(printf 'Tarnel \351')"
mkdir -p "$folder"
cp "$GAME" "$folder/tarnel-kwols"
echo older >"$folder/tarnelkwols"
echo older >"$folder/TarnelKwols-0.9BETA"
echo elsewhere >"$root/TarnelKwols"
listing() { (cd "$1" && ls -A | od -c); }
before_folder=$(listing "$folder")
before_root=$(listing "$root")
had_root_old=no
[ -e /old ] && had_root_old=yes

read_boxes
start_game "$folder/tarnel-kwols"
win=$(wait_window "Tarnel Kwols!") || fail "no main window"
wait_idle "$win" || fail "the game did not answer after start-up"
if [ "$had_root_old" = no ] && [ -e /old ]; then
    rmdir /old 2>/dev/null
    fail "start-up made /old"
fi
[ "$(listing "$folder")" = "$before_folder" ] || fail "the program folder changed: $(ls -A "$folder")"
[ "$(listing "$root")" = "$before_root" ] || fail "the folder above it changed: $(ls -A "$root")"

update=$(open_update_window "$win") || fail "no update window"
check_for_updates "$update"
wait_for status_begins "Error" || fail "the updater did not refuse: $(list_items "Updating Tarnel Kwols")"
list_items "Updating Tarnel Kwols"
import -window "$update" "$SHOTS/update-refused.png"
[ "$(listing "$folder")" = "$before_folder" ] || fail "the updater changed the program folder: $(ls -A "$folder")"
[ -e /updates.txt ] && fail "the updater wrote /updates.txt"

choose_menu_item "$win" 20 4   # File, Exit
expect_exit_code 0
echo "a folder with a Latin-1 name was left alone by start-up and the updater"
