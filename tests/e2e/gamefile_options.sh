#!/bin/sh
# Settings changed in the real options dialog (name, colour, size, OK) go
# away when a game file saved before is loaded: the paddle and the caption
# over the score on the screen are the saved ones again, and a save of the
# changed game holds the changes.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/match_lib.sh"
. "$(dirname "$0")/options_lib.sh"

work=$(mktemp -d)
trap 'kill "$GAME_PID" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || fail "no work folder"

start_game
MAIN=$(wait_window "Tarnel Kwols!") || fail "no main window"
focus_game "$MAIN"
choose_menu_item "$MAIN" 20 3   # File, Save
confirm_name "Save Game As" "$work/start"
grep -qx "PlayerOneName=Player 1" start.TKX || fail "start.TKX: $(cat start.TKX)"

open_options
show_page 1
type_into 100 46 "blue"      # P1Color
type_into 100 102 "Zed"      # P1Name
type_into 130 156 "10"       # P1Size
click_ok
expect_hidden "Options"
focus_game "$MAIN"
shoot_game options-changed
paddle=$(box_of options-changed '#0000FF')
[ "$paddle" = "14 120 0 $((136 + MENU_HEIGHT))" ] || fail "paddle 1 after OK: $paddle"

choose_menu_item "$MAIN" 20 3   # File, Save: the changed game
confirm_name "Save Game As" "$work/changed"
for line in PlayerOneName=Zed PlayerOneColour=clBlue PlayerOneSize=10; do
    grep -qx "$line" changed.TKX || fail "changed.TKX has no $line: $(cat changed.TKX)"
done

choose_menu_item "$MAIN" 20 2   # File, Load
confirm_name "Open Tarnel Kwols Game" "$work/start.TKX"
shoot_game start-restored
paddle=$(box_of start-restored '#00FF00')
[ "$paddle" = "14 60 0 $((136 + MENU_HEIGHT))" ] || fail "paddle 1 after the load: $paddle"
[ -z "$(box_of start-restored '#0000FF')" ] || fail "a blue paddle is still shown"

choose_menu_item "$MAIN" 20 3   # File, Save: the loaded game is the saved one
confirm_name "Save Game As" "$work/again"
cmp again.TKX start.TKX || fail "again.TKX differs: $(diff again.TKX start.TKX)"

choose_menu_item "$MAIN" 20 4   # File, Exit
expect_exit_code 0
echo "options changes saved, and undone by loading the earlier file"
