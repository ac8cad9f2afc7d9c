# Helpers for tests that drive the real program in an X server (Xvfb).
# Source it from a script that runs under xvfb-run.

GAME=${GAME:?the path of the tarnel-kwols program}
SHOTS=${SHOTS:-$PWD/screenshots}
mkdir -p "$SHOTS"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the game in the background; sets GAME_PID.
start_game() {
    "${1:-$GAME}" >"$SHOTS/game-output.txt" 2>&1 &
    GAME_PID=$!
}

# Prints the id of the window with this exact title, waiting up to 10 s.
wait_window() {
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    return 1
}

# Waits until no visible window has this title.
wait_window_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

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
expect_exit_code() {
    for _ in $(seq 100); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$GAME_PID" 2>/dev/null && { kill "$GAME_PID"; fail "the game did not end"; }
    wait "$GAME_PID"; rc=$?
    if [ "$rc" -ne "$1" ]; then
        # A sanitizer's report, when there is one, says why.
        sed -n '/^==[0-9]*==ERROR\|runtime error/,$p' "$SHOTS/game-output.txt" >&2
        fail "exit code $rc, expected $1"
    fi
}

# Opens a menu of the main window's menu bar by its place and picks the
# n-th item (1 = first) with the keyboard.
choose_menu_item() {
    window=$1 menu_x=$2 n=$3
    click_at "$window" "$menu_x" 8
    sleep 0.3
    for _ in $(seq "$n"); do xdotool key Down; sleep 0.05; done
    xdotool key Return
}

# Types a name into the file dialog with this title and presses Return.
type_name() {
    dialog=$(wait_window "$1") || fail "no dialog \"$1\""
    sleep 0.5
    xdotool key --window "$dialog" ctrl+a
    xdotool type --delay 15 "$2"
    sleep 0.3
    xdotool key Return
}

# Types a name into the file dialog with this title and confirms it.
confirm_name() {
    type_name "$1" "$2"
    wait_window_gone "$1" || fail "dialog \"$1\" still open"
    sleep 0.5
}
