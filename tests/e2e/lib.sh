# Helpers for tests that drive the real program in an X server (Xvfb).
# Source it from a script that runs under xvfb-run.
#
# Every step waits for what it needs (a window shown or gone, a menu open,
# the keyboard focus, the program's answer, its end, a file) rather than
# for a time. Each wait has the same generous deadline, which only a real
# fault reaches, also on a busy machine and with the sanitizers.

GAME=${GAME:?the path of the tarnel-kwols program}
SHOTS=${SHOTS:-$PWD/screenshots}
DEADLINE=${DEADLINE:-60}
E2E=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$SHOTS"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the game in the background; sets GAME_PID.
start_game() {
    "${1:-$GAME}" >"$SHOTS/game-output.txt" 2>&1 &
    GAME_PID=$!
}

# Runs a check until it holds, for up to DEADLINE seconds; fails (returns
# 1) when it still does not hold then.
wait_for() {
    _wait_end=$(($(date +%s) + DEADLINE))
    until "$@"; do
        [ "$(date +%s)" -lt "$_wait_end" ] || return 1
        sleep 0.05
    done
}

# Whether a window with this exact title is shown; sets _shown to its id.
_window_shown() {
    _shown=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$_shown" ]
}
_window_not_shown() { ! _window_shown "$1"; }

# Prints the id of the window with this exact title once it is shown.
wait_window() {
    wait_for _window_shown "$1" || return 1
    echo "$_shown"
}

# Waits until no visible window has this title.
wait_window_gone() { wait_for _window_not_shown "$1"; }

# Waits until this window has the keyboard focus.
_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
wait_focus() { wait_for _has_focus "$1"; }

# Gives a window the keyboard focus and waits until it has it.
focus_window() {
    xdotool windowfocus --sync "$1" 2>/dev/null
    wait_focus "$1"
}

# Waits until the program of this window has handled all that was sent to
# it so far (keys, clicks) and drawn the result.
wait_idle() { /usr/bin/python3 "$E2E/sync_window.py" "$1" "$DEADLINE"; }

# Ids of the game's pop-ups on the screen: menus, and the lists that
# drop down from a field. They are the game's windows that bypass the
# window manager ("override redirect").
_popups_shown() {
    for _popup in $(xdotool search --onlyvisible --pid "$GAME_PID" "" 2>/dev/null); do
        xprop -id "$_popup" _NET_WM_PID 2>/dev/null | grep -q "= $GAME_PID\$" &&
            xwininfo -id "$_popup" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$_popup"
    done
}
_menu_shown() { [ -n "$(_popups_shown)" ]; }
_no_menu_shown() { [ -z "$(_popups_shown)" ]; }

# Waits until the file exists.
_file_there() { [ -e "$1" ]; }
wait_file() { wait_for _file_there "$1"; }

# Client size of a window as "WIDTHxHEIGHT".
window_size() {
    xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

# "left top width height" of a window's client area on the screen.
client_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

screenshot() { import -window root "$SHOTS/$1.png"; }

# Clicks at a point of a window, given in its own coordinates.
click_at() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Waits for the game to end and checks its exit code.
_game_ended() { ! kill -0 "$GAME_PID" 2>/dev/null; }
expect_exit_code() {
    wait_for _game_ended || { kill "$GAME_PID"; fail "the game did not end"; }
    wait "$GAME_PID"; rc=$?
    if [ "$rc" -ne "$1" ]; then
        # A sanitizer's report, when there is one, says why.
        sed -n '/^==[0-9]*==ERROR\|runtime error/,$p' "$SHOTS/game-output.txt" >&2
        fail "exit code $rc, expected $1"
    fi
}

# Opens a menu of the main window's menu bar by its place and picks the
# n-th item (1 = first) with the keyboard. The click goes out once the game
# has handled all before it (a click while a dialog is still closing is
# lost), the keys once the menu is on the screen: from then on the menu
# takes them, in order.
choose_menu_item() {
    window=$1 menu_x=$2 n=$3
    wait_for _no_menu_shown || fail "a menu is still open"
    wait_idle "$window" || fail "the game did not answer before its menu"
    click_at "$window" "$menu_x" 8
    wait_for _menu_shown || fail "the menu at x $menu_x did not open"
    for _ in $(seq "$n"); do xdotool key Down; done
    xdotool key Return
}

# Types a name into the file dialog with this title and presses Return.
type_name() {
    dialog=$(wait_window "$1") || fail "no dialog \"$1\""
    wait_focus "$dialog" || fail "dialog \"$1\" did not get the keyboard"
    xdotool key --window "$dialog" ctrl+a
    xdotool type --delay 15 "$2"
    xdotool key Return
}

# Closes the list of completions that a file dialog's name field may still
# show when a question about the name has come up (the list fills in from
# the folder on a thread of its own): while it is up it takes every key.
close_completions() {
    wait_idle "$1" || fail "the game did not answer"
    if _menu_shown; then
        xdotool key Escape
        wait_for _no_menu_shown || fail "the list of completions stayed open"
    fi
}

# Types a name into the file dialog with this title and confirms it; waits
# until the game has done what the name asked for.
confirm_name() {
    type_name "$1" "$2"
    wait_window_gone "$1" || fail "dialog \"$1\" still open"
    wait_idle "$(wait_window "Tarnel Kwols!")" || fail "the game did not answer after \"$1\""
}

# Lets the tests read what a box says: turns on the accessibility that a
# screen reader asks for. Call before the game starts; needs the session bus
# that the tests run on (dbus-run-session).
read_boxes() {
    dbus-send --session --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:IsEnabled variant:boolean:true || fail "no accessibility bus"
    # The screen reader's registry is started on demand; the game finds it
    # running.
    /usr/bin/python3 "$E2E/accessible.py" ready || fail "no accessibility registry"
}

# Prints the text of the shown box with this title, as a screen reader
# reads it, once the box is there.
box_text() { /usr/bin/python3 "$E2E/accessible.py" box-text "$1" "$DEADLINE"; }

# Prints the items of the lists in the window with this title, one a line.
list_items() { /usr/bin/python3 "$E2E/accessible.py" list-items "$1"; }
