# Helpers for the options dialog's real-window tests. Source after lib.sh
# and match_lib.sh.

# Where a page's area begins in the options window, under the tab row.
PAGE_X=2
PAGE_Y=85

# Opens Settings, Options... of the main window $MAIN; sets OPS.
open_options() {
    choose_menu_item "$MAIN" 60 1
    OPS=$(wait_window "Options") || fail "no Options window"
    sleep 0.3
}

# Shows a page by its tab: 1 "Player 1", 2 "Player 2", 3 "Other".
show_page() {
    case $1 in 1) x=35 ;; 2) x=110 ;; 3) x=175 ;; esac
    click_at "$OPS" "$x" 70
    sleep 0.2
}

# Clicks a point given in the page's coordinates.
click_page() { click_at "$OPS" $((PAGE_X + $1)) $((PAGE_Y + $2)); sleep 0.1; }

# Replaces the text of the field at a point of the page by typing.
type_into() {
    click_page "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 30 "$3"
    sleep 0.3
}

# Clicks OK or Cancel of the options window.
click_ok() { click_at "$OPS" 197 623; sleep 0.3; }
click_cancel() { click_at "$OPS" 101 623; sleep 0.3; }

expect_hidden() {
    wait_window_gone "$1" || fail "window \"$1\" still shown"
}
