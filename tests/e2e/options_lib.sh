# Helpers for the options dialog's real-window tests. Source after lib.sh
# and match_lib.sh.

# Where a page's area begins in the options window, under the tab row.
PAGE_X=2
PAGE_Y=85

# Opens Settings, Options... of the main window $MAIN; sets OPS.
open_options() {
    choose_menu_item "$MAIN" 60 1
    OPS=$(wait_window "Options") || fail "no Options window"
    wait_idle "$OPS" || fail "the Options window did not answer"
}

# Shows a page by its tab: 1 "Player 1", 2 "Player 2", 3 "Other".
show_page() {
    case $1 in 1) x=35 ;; 2) x=110 ;; 3) x=175 ;; esac
    click_at "$OPS" "$x" 70
    wait_idle "$OPS" || fail "the Options window did not answer the tab"
}

# Clicks a point given in the page's coordinates.
click_page() {
    click_at "$OPS" $((PAGE_X + $1)) $((PAGE_Y + $2))
    wait_idle "$OPS" || fail "the Options window did not answer the click"
}

# Replaces the text of the field at a point of the page by typing.
type_into() {
    click_page "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 30 "$3"
    wait_idle "$OPS" || fail "the Options window did not answer the typing"
}

# Clicks OK or Cancel of the options window.
click_ok() { click_at "$OPS" 197 623; wait_idle "$MAIN" || fail "the game did not answer OK"; }
click_cancel() { click_at "$OPS" 101 623; wait_idle "$MAIN" || fail "the game did not answer Cancel"; }

# Runs a check until it holds, up to the deadline: what a screenshot shows
# can lag behind a busy machine.
eventually() { wait_for "$@"; }

# The number of the game's windows on screen, drop-down lists included.
shown_windows() { xdotool search --onlyvisible --pid "$GAME_PID" "" 2>/dev/null | wc -l; }
more_windows_than() { [ "$(shown_windows)" -gt "$1" ]; }

# Opens the drop-down of the list at a point of the page and waits for it.
open_drop_down() {
    before=$(shown_windows)
    click_page "$1" "$2"
    xdotool key alt+Down
    eventually more_windows_than "$before" || fail "the drop-down did not open"
}

expect_hidden() {
    wait_window_gone "$1" || fail "window \"$1\" still shown"
}

# Whether a screenshot of the options window shows a colour in a box of
# this size ("14x120"); any size when none is given.
options_show() {
    import -window "$OPS" "$SHOTS/$1.png"
    box=$(convert "$SHOTS/$1.png" -fill black +opaque "$2" -format '%@' info:)
    case "$box" in 0x0*) return 1 ;; "${3:-}"*) return 0 ;; *) return 1 ;; esac
}
