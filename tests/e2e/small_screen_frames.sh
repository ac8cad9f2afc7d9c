#!/bin/sh
# On an 800 x 600 screen under a window manager (openbox, started here),
# the main window's whole frame, title bar and borders included, lies
# inside the screen, so the time label at its bottom shows; the options
# dialog, taller than the screen, keeps its title bar and close box on it.
set -u
. "$(dirname "$0")/lib.sh"

openbox --sm-disable >"$SHOTS/openbox-output.txt" 2>&1 &
WM_PID=$!
trap 'kill "$GAME_PID" 2>/dev/null; kill "$WM_PID" 2>/dev/null' EXIT
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
screen=$(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
[ "$screen" = "800 600" ] || fail "the screen is $screen, not 800 600"

# "left top right bottom" of a window's frame on the screen, from its
# client area and the frame's extents as the window manager reports them;
# empty until the window is framed.
frame_box() {
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep '=' | sed 's/.*= //; s/,//g')
    [ -n "$extents" ] || return 1
    set -- $(client_of "$1") $extents
    echo $(($1 - $5)) $(($2 - $7)) $(($1 + $3 + $6)) $(($2 + $4 + $8))
}

# Waits until the window's frame passes the test (an awk condition on
# l, t, r, b), then prints the frame; fails with the last frame seen
# (called in $(...), so the caller exits on its failure).
expect_frame() {
    box=""
    for _ in $(seq 100); do
        box=$(frame_box "$1") &&
            echo "$box" | awk "{l=\$1; t=\$2; r=\$3; b=\$4} END {exit !($2)}" && { echo "$box"; return 0; }
        sleep 0.1
    done
    fail "$3: frame at ${box:-(none)}"
}

start_game
win=$(wait_window "Tarnel Kwols!") || fail "no main window"
main=$(expect_frame "$win" "l >= 0 && t >= 0 && r <= 800 && b <= 600" \
    "the main window's frame does not lie inside the 800x600 screen") || exit 1
echo "main window: frame $main (left top right bottom)"
screenshot main-window-on-800x600

choose_menu_item "$win" 60 1   # Settings, Options...
ops=$(wait_window "Options") || fail "no Options window"
frame=$(expect_frame "$ops" "t == 0 && l >= 0 && r <= 800" \
    "the options dialog's title bar is not on the screen") || exit 1
echo "options dialog: frame $frame"
screenshot options-on-800x600
# The close box at the title bar's right end, on the screen, hides it.
set -- $frame
xdotool mousemove $(($3 - 12)) $(($2 + 10)) click 1
wait_window_gone "Options" || fail "the options dialog's close box did not close it"

choose_menu_item "$win" 20 4   # File, Exit
expect_exit_code 0
echo "the main window's frame fits the 800x600 screen; a taller window keeps its title bar on it"
