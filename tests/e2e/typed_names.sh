#!/bin/sh
# Names with double quotes typed into the real save and open dialogs name
# one file each: `my "best" game` writes that file and leaves best.TKX
# alone; an existing `say "hi".TKX` brings the overwrite question, and the
# open dialog loads it by its typed name.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/match_lib.sh"

work=$(mktemp -d)
trap 'kill "$GAME_PID" 2>/dev/null; rm -rf "$work"' EXIT
echo kept >"$work/best.TKX"
echo kept >"$work/say \"hi\".TKX"

start_game
MAIN=$(wait_window "Tarnel Kwols!") || fail "no main window"

choose_menu_item "$MAIN" 20 3   # File, Save
confirm_name "Save Game As" "$work/my \"best\" game"
[ -f "$work/my \"best\" game.TKX" ] || fail "no file 'my \"best\" game.TKX': $(ls "$work")"
[ "$(cat "$work/best.TKX")" = kept ] || fail "best.TKX was replaced"
[ "$(ls "$work" | wc -l)" -eq 3 ] || fail "the folder holds: $(ls "$work")"

choose_menu_item "$MAIN" 20 3   # File, Save, over an existing file
type_name "Save Game As" "$work/say \"hi\".TKX"
# The question has the save dialog's title, and the keyboard.
question_has_focus() {
    focus=$(xdotool getwindowfocus 2>/dev/null)
    [ "$focus" != "$dialog" ] && xdotool search --onlyvisible --name '^Save Game As$' 2>/dev/null | grep -qx "$focus"
}
wait_for question_has_focus || fail "no overwrite question with the keyboard"
screenshot overwrite-question
xdotool key alt+y
wait_window_gone "Save Game As" || fail "the save dialog is still open"
wait_idle "$MAIN" || fail "the game did not answer after the save"
head -n 1 "$work/say \"hi\".TKX" | grep -qx '\[General\]' || fail "say \"hi\".TKX was not replaced"

# The same file with player 1's paddle blue, loaded by its typed name.
sed -i 's/^PlayerOneColour=.*/PlayerOneColour=clBlue/' "$work/say \"hi\".TKX"
choose_menu_item "$MAIN" 20 2   # File, Load
confirm_name "Open Tarnel Kwols Game" "$work/say \"hi\".TKX"
focus_game "$MAIN"
shoot_game loaded
[ -n "$(box_of loaded '#0000FF')" ] || fail "the file was not loaded: no blue paddle"

choose_menu_item "$MAIN" 20 4   # File, Exit
expect_exit_code 0
echo "quoted names saved, asked about and loaded as typed"
