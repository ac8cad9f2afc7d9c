#!/bin/sh
# A hard-linked game file that may be written but not read, saved over by
# the real program under a file-size limit of one block: the error box
# says why it was not written, the game goes on, and the file and its
# second name are as they were (it was left as 1024 new bytes and the old
# rest, which loaded without a word). Root's power to read any file is
# dropped, as a player does not have it.
set -u
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'kill "$GAME_PID" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"

printf '%s\n' '[General]' GameTime=7 BallColour=clAqua Obstacles=x '[Player1]' PlayerOneScore=3 \
    PlayerOneName=Ann PlayerOneAuto=FALSE PlayerOnePosition=2 PlayerOneColour=clLime PlayerOneDown=65 \
    PlayerOneUp=81 PlayerOneSize=5 '[Player2]' PlayerTwoScore=1 PlayerTwoName=Bob PlayerTwoAuto=FALSE \
    PlayerTwoPosition=2 PlayerTwoColour=clRed PlayerTwoDown=40 PlayerTwoUp=38 PlayerTwoSize=5 Level=1 \
    >"$work/game.TKX"
cp "$work/game.TKX" "$work/before"
ln "$work/game.TKX" "$work/second"
chmod 0200 "$work/game.TKX"

read_boxes
(ulimit -f 1 && exec setpriv --bounding-set=-dac_override,-dac_read_search "$GAME") >/dev/null 2>&1 &
GAME_PID=$!
win=$(wait_window "Tarnel Kwols!") || fail "no main window"

choose_menu_item "$win" 20 3   # File, Save
type_name "Save Game As" "$work/game"
# The dialog asks before game.TKX is replaced (the question has its title
# and takes the keyboard).
save_windows() { xdotool search --onlyvisible --name '^Save Game As$' 2>/dev/null; }
question_has_focus() {
    focus=$(xdotool getwindowfocus 2>/dev/null)
    [ "$focus" != "$dialog" ] && save_windows | grep -qx "$focus"
}
wait_for question_has_focus || fail "no overwrite question"
close_completions "$focus"
xdotool key alt+y

box=$(wait_window tarnel-kwols) || fail "no error box"
text=$(box_text tarnel-kwols) || fail "no text in the error box"
case "$text" in
    "Unable to write file \"$work/game.TKX\": the file may be written but not read, so what it holds"*) ;;
    *) fail "the box says '$text'" ;;
esac
screenshot write-only-refused
focus_window "$box" || fail "the error box did not get the keyboard"
xdotool key Return
wait_window_gone tarnel-kwols || fail "the error box is still open"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended"

cmp -s "$work/before" "$work/game.TKX" || fail "the game file changed"
[ "$(stat -c %h "$work/game.TKX")" = 2 ] || fail "the file lost its second name"
[ "$(ls -A "$work")" = "$(printf 'before\ngame.TKX\nsecond')" ] || fail "files were left: $(ls -A "$work")"

choose_menu_item "$win" 20 4   # File, Exit
expect_exit_code 0
echo "the write-only game file was refused and left as it was; the game ended with 0"
