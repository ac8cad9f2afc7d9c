#!/bin/sh
# Cancel and the close box of the options dialog undo what was chosen in
# it: "Black" chosen for player 1, then Cancel (or the close box); opened
# again, the dialog shows the paddle's green, and OK keeps it green.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/match_lib.sh"
. "$(dirname "$0")/options_lib.sh"

# Opens the File menu and waits for it, then closes it: the game has then
# handled everything that came before the click, the repaint after OK too.
settled() {
    before=$(shown_windows)
    click_at "$MAIN" 20 8
    eventually [ "$(shown_windows)" -gt "$before" ] || fail "the File menu did not open"
    xdotool key Escape
    eventually [ "$(shown_windows)" -eq "$before" ] || fail "the File menu did not close"
}

start_game
MAIN=$(wait_window "Tarnel Kwols!") || fail "no main window"
focus_game "$MAIN"

for way in cancel close-box; do
    open_options
    show_page 1
    eventually options_show "$way-shown" '#00FF00' 14x60+ || fail "$way: the preview paddle is not green"
    open_drop_down 100 46          # P1Color, on "Green"
    xdotool key Down Return        # "Black"
    no_green() { ! options_show "$way-black" '#00FF00'; }
    eventually no_green || fail "$way: the preview paddle did not turn black"
    if [ "$way" = cancel ]; then
        click_cancel
    else
        python3 "$(dirname "$0")/close_window.py" "$OPS"
    fi
    expect_hidden "Options"

    open_options
    eventually options_show "$way-reopened" '#00FF00' 14x60+ || fail "$way: reopened, the preview is not green"
    click_ok
    expect_hidden "Options"
    settled
    game_green() { shoot_game "$way-after-ok"; [ -n "$(box_of "$way-after-ok" '#00FF00')" ]; }
    eventually game_green || fail "$way: OK did not keep the paddle green"
    echo "$way: paddle 1 stays green: $(box_of "$way-after-ok" '#00FF00')"
done

choose_menu_item "$MAIN" 20 4   # File, Exit
expect_exit_code 0
