# Helpers for the match's real-window tests: where the paddles and the ball
# stand, read from a screenshot of the main window. Source after lib.sh.

MENU_HEIGHT=0

# Focuses the main window for the keyboard and notes its menu bar's height
# (the field begins right under it).
focus_game() {
    MAIN=$1
    h=$(window_size "$MAIN" | cut -dx -f2)
    MENU_HEIGHT=$((h - 434))
    focus_window "$MAIN" || fail "the game did not get the keyboard"
}

# Saves a screenshot of the main window alone.
shoot_game() { import -window "$MAIN" "$SHOTS/$1.png"; }

# Gives a game that should stand still the time to move, were it running:
# the span over which "nothing moved" is seen. A busy machine only makes
# it fewer ticks, never fails the test.
watch_still() { sleep "$1"; }

# "width height left top" of the pixels of one exact colour in a picture,
# in the window's coordinates; empty when the colour is not there.
box_of() {
    convert "$SHOTS/$1.png" -fill black +opaque "$2" -format '%@' info: 2>/dev/null |
        awk -F'[x+]' '$1 > 0 && $1 < 1000 {print $1, $2, $3, $4}'
}

# The top of a paddle within the field: the left paddle is clLime, the
# right one clRed.
paddle_top() {
    colour='#00FF00'
    [ "$2" = right ] && colour='#FF0000'
    box_of "$1" "$colour" | awk -v m="$MENU_HEIGHT" '{print $4 - m}'
}

# The ball's box within the field: "width height left top".
ball_box() { box_of "$1" '#00FFFF' | awk -v m="$MENU_HEIGHT" '{print $1, $2, $3, $4 - m}'; }

# Presses keys on the focused game and waits until it has handled them and
# drawn the result.
keys() {
    xdotool key --delay 60 "$@"
    wait_idle "$MAIN" || fail "the game did not answer the keys $*"
}

expect_paddles() {
    shoot_game "$1"
    left=$(paddle_top "$1" left)
    right=$(paddle_top "$1" right)
    [ "$left" = "$2" ] && [ "$right" = "$3" ] ||
        fail "$1: paddles at $left and $right, expected $2 and $3"
    echo "$1: paddles at $left and $right"
}

# Waits until the paddles stand at these tops; leaves the last screenshot
# under the given name.
paddles_at() {
    shoot_game "$1"
    [ "$(paddle_top "$1" left)" = "$2" ] && [ "$(paddle_top "$1" right)" = "$3" ]
}
expect_paddles_soon() {
    wait_for paddles_at "$@" ||
        fail "$1: paddles at $(paddle_top "$1" left) and $(paddle_top "$1" right), expected $2 and $3"
    echo "$1: paddles at $2 and $3"
}
