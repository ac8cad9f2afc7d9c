#!/bin/sh
# Under a window manager (openbox, started here) a layout's place is that of
# the window's frame, as a window manager places a window at a requested
# position: every title bar and close box is on the screen, the update
# window's right at its top edge, and the client areas keep their sizes.
# Its title bar moves the update window, and its close box hides it.
set -u
. "$(dirname "$0")/lib.sh"

openbox --sm-disable >"$SHOTS/openbox-output.txt" 2>&1 &
WM_PID=$!
trap 'kill "$GAME_PID" 2>/dev/null; kill "$WM_PID" 2>/dev/null' EXIT
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for wm_running || fail "openbox did not start"

# "left top" of a window's frame: its client area less the frame's left
# border and title bar, as the window manager reports them.
frame_of() {
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    [ -n "$extents" ] || fail "no frame around window $1"
    set -- $(client_of "$1") $extents
    echo $(($1 - $5)) $(($2 - $7))
}

frame_at() { [ "$(frame_of "$1" 2>/dev/null)" = "$2" ]; }

# Checks a window's frame place and client size; its title bar must show.
expect_window() {
    id=$(wait_window "$1") || fail "no window \"$1\""
    wait_for frame_at "$id" "$2"   # the frame comes a moment after the window
    [ "$(frame_of "$id")" = "$2" ] || fail "\"$1\" has its frame at $(frame_of "$id"), not at $2"
    size=$(client_of "$id" | awk '{print $3 "x" $4}')
    [ "$size" = "$3" ] || fail "\"$1\" is $size, not $3"
    echo "$1: frame at $2, client area $size at $(client_of "$id" | awk '{print $1 "," $2}')"
}

start_game
expect_window "Tarnel Kwols!" "218 182" 688x453
win=$(wait_window "Tarnel Kwols!")
choose_menu_item "$win" 122 2   # Help, How To Play
expect_window "How To Play Tarnel Kwols" "562 344" 339x220
choose_menu_item "$win" 122 3   # Help, About
expect_window "About Tarnel Kwols" "368 100" 299x392
choose_menu_item "$win" 122 1   # Help, Update...
expect_window "Updating Tarnel Kwols" "462 0" 355x311
update=$(wait_window "Updating Tarnel Kwols")
choose_menu_item "$win" 60 1    # Settings, Options... (over the menu bar: last)
expect_window "Options" "239 100" 296x640
screenshot windows-framed
python3 "$(dirname "$0")/close_window.py" "$(wait_window Options)"
wait_window_gone Options || fail "Options still open"

# The title bar takes the mouse: dragged down by 60, the window follows.
xdotool mousemove 560 10 mousedown 1 sleep 0.2 mousemove 580 40 sleep 0.2 mousemove 600 70 sleep 0.2 mouseup 1
wait_for frame_at "$update" "502 60"
[ "$(frame_of "$update")" = "502 60" ] || fail "dragging the title bar left the frame at $(frame_of "$update")"
# The close box at the title bar's right end hides the window.
set -- $(client_of "$update")
xdotool mousemove $(($1 + $3 - 12)) $(($2 - 10)) click 1
wait_window_gone "Updating Tarnel Kwols" || fail "the close box did not close the update window"
kill -0 "$GAME_PID" || fail "the game ended"
# Opened again, it comes back where it was left.
choose_menu_item "$win" 122 1   # Help, Update...
expect_window "Updating Tarnel Kwols" "502 60" 355x311

choose_menu_item "$win" 20 4   # File, Exit
expect_exit_code 0
echo "every window's frame stood at its layout's place, all title bars on the screen"
