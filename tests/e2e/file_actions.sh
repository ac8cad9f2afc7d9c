#!/bin/sh
# The open dialog offers no Delete or Rename for a file whose name is
# markup: the Delete key and the file's menu bring no question (Qt's
# question showed the name as rich text, drawing red.png from the game's
# current folder), and the file stays.
set -u
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'kill "$GAME_PID" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || fail "no work folder"
convert -size 300x300 xc:'#FF0000' red.png
echo kept >'<img src=red.png width=300 height=300>.TKX'
echo kept >'<img width=20000 height=20000>x.TKX'

shown_windows() { xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | wc -l; }
# Pixels of red.png's colour on the screen, the right paddle's 14 x 60 aside.
red_pixels() {
    convert "$SHOTS/$1.png" -fill black +opaque '#FF0000' -fill white -opaque '#FF0000' -format '%[fx:int(mean*w*h+0.5)]' info:
}

start_game
MAIN=$(wait_window "Tarnel Kwols!") || fail "no main window"
choose_menu_item "$MAIN" 20 2   # File, Load
dialog=$(wait_window "Open Tarnel Kwols Game") || fail "no open dialog"
# The list is filled in the background: wait until its first row shows a
# name (dark pixels of text).
first_row_shown() {
    import -window "$dialog" "$SHOTS/open-dialog.png"
    [ "$(convert "$SHOTS/open-dialog.png" -crop 120x12+180+64 +repage -threshold 50% -negate \
        -format '%[fx:int(mean*w*h+0.5)]' info:)" -gt 0 ]
}
wait_for first_row_shown || fail "the open dialog lists no file"
before=$(shown_windows)
one_more_window() { [ "$(shown_windows)" -eq $((before + 1)) ]; }

click_at "$dialog" 240 70       # the first file of the list
xdotool key Delete
# A question would be on the screen once the dialog has handled the key.
wait_idle "$dialog" || fail "the open dialog did not answer Delete"
[ "$(shown_windows)" -eq "$before" ] || fail "the Delete key brought a box"

xdotool mousemove --window "$dialog" 240 70 click 3
wait_for one_more_window || fail "no menu for the file"
wait_idle "$dialog" || fail "the open dialog did not answer the right click"
screenshot file-menu
xdotool key Escape
wait_for _no_menu_shown || fail "Escape did not close the file's menu"
[ "$(red_pixels file-menu)" -le 840 ] || fail "red.png was drawn: $(red_pixels file-menu) red pixels"

for f in '<img src=red.png width=300 height=300>.TKX' '<img width=20000 height=20000>x.TKX'; do
    [ "$(cat "$f")" = kept ] || fail "$f is gone"
done

xdotool key --window "$dialog" Escape
wait_window_gone "Open Tarnel Kwols Game" || fail "the open dialog is still open"
choose_menu_item "$MAIN" 20 4   # File, Exit
expect_exit_code 0
echo "no Delete or Rename for a markup-named file; nothing of its markup drawn"
