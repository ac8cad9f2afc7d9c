#!/bin/sh
# "Play!" serves with Beginner's spread from the start; the ball flies,
# drawn whole inside the field in every frame, meets the right paddle,
# passes the left one that was moved away, and the goal box names the
# scorer. Pause stops and restarts the ball; New Game during a rally puts
# it back in the middle, where it waits for a serve: "Pause" is disabled.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/match_lib.sh"

read_boxes
start_game
win=$(wait_window "Tarnel Kwols!") || fail "no main window"
focus_game "$win"
# The first serve of every run goes right and up, 4 pixels a tick: the
# right paddle one step up meets it (top 116 at the paddle), and the left
# one low in the field lets it pass on its way back.
keys a a a a a a a Up
expect_paddles paddles-placed 276 116
shoot_game before-serve
set -- $(ball_box before-serve)
[ "$3" -ge 334 ] && [ "$3" -le 337 ] && [ "$4" -ge 180 ] && [ "$4" -le 183 ] || fail "ball not in the middle: $*"

play_y=$((MENU_HEIGHT + 380))
click_at "$win" 343 "$play_y"   # Play!
# Each frame shows one whole ball, somewhere else, inside the field: no
# trail, no frame without the ball.
# The next frame is the first one that differs from the last.
ball_moved_from() { shoot_game "rally-$frames"; [ "$(ball_box "rally-$frames")" != "$1" ]; }
seen=" "
frames=0
shoot_game rally-0
while [ "$frames" -lt 8 ]; do
    box=$(ball_box "rally-$frames")
    if [ -z "$box" ]; then
        # Gone: past a goal line, so the goal box comes with the next tick.
        wait_window tarnel-kwols >/dev/null && break
        fail "frame $frames without the ball"
    fi
    set -- $box
    [ "$1" -le 18 ] && [ "$2" -le 17 ] && [ "$1" -ge 10 ] || fail "frame $frames: ball drawn as $1x$2"
    [ "$4" -ge 0 ] && [ "$(($4 + $2))" -le 360 ] || fail "frame $frames: ball at height $4"
    echo "frame $frames: ball at $3,$4 ($1x$2)"
    # Coming back from the right paddle the ball passes its old columns, so
    # two frames may catch it in one; over the rally it must move on.
    case "$seen" in *" $3 "*) ;; *) seen="$seen$3 " ;; esac
    frames=$((frames + 1))
    wait_for ball_moved_from "$box" || fail "the ball stood still at $3,$4"
done
[ "$frames" -ge 2 ] || fail "only $frames frames of the rally"
[ "$(echo $seen | wc -w)" -ge 2 ] || fail "the ball stood still at$seen"
box=$(wait_window tarnel-kwols) || fail "no goal box"
text=$(box_text tarnel-kwols) || fail "no text in the goal box"
[ "$text" = "Player 2 Scores!" ] || fail "goal box says '$text'"
screenshot goal-box
focus_window "$box" || fail "the goal box did not get the keyboard"
xdotool key Return
wait_window_gone tarnel-kwols || fail "goal box still open"
wait_idle "$win" || fail "the game did not answer after the goal box"
shoot_game after-goal
set -- $(ball_box after-goal)
[ "$3" -ge 334 ] && [ "$3" -le 337 ] || fail "ball not back in the middle: $*"

# The next serve; Pause stops the ball, a second Pause lets it go on.
focus_game "$win"
click_at "$win" 343 "$play_y"   # Play!
wait_idle "$win" || fail "the game did not answer Play!"
choose_menu_item "$win" 60 3   # Settings, Pause
wait_idle "$win" || fail "the game did not answer Pause"
shoot_game paused
watch_still 0.3
# "Play!" took the focus with the click and lost it when it was disabled:
# the keys still reach the game, also while it is paused.
keys a
expect_paddles paused-keys 296 116
[ -n "$(ball_box paused)" ] || fail "no ball after the serve"
[ "$(ball_box paused)" = "$(ball_box paused-keys)" ] || fail "the ball moved while paused"
choose_menu_item "$win" 60 3   # Settings, Pause
resumed() { shoot_game resumed; [ "$(ball_box resumed)" != "$(ball_box paused)" ]; }
wait_for resumed || fail "the ball did not go on after Pause"

# New Game during the rally, paused again so that no goal can come first
# on a slow machine: the ball waits in the middle for a serve.
choose_menu_item "$win" 60 3   # Settings, Pause
choose_menu_item "$win" 20 1   # File, New Game
wait_idle "$win" || fail "the game did not answer New Game"
shoot_game new-game
set -- $(ball_box new-game)
[ "$3" -ge 334 ] && [ "$3" -le 337 ] && [ "$4" -ge 180 ] && [ "$4" -le 183 ] || fail "New Game left the ball at $*"
# "Pause" is disabled: a click on it starts nothing.
click_at "$win" 60 8   # Settings
wait_for _menu_shown || fail "the Settings menu did not open"
wait_idle "$win" || fail "the game did not answer the Settings menu"
screenshot settings-after-new-game
click_at "$win" 82 73  # Pause
wait_idle "$win" || fail "the game did not answer the click on Pause"
watch_still 0.5
xdotool key Escape
wait_for _no_menu_shown || fail "Escape did not close the Settings menu"
wait_idle "$win" || fail "the game did not answer Escape"
shoot_game pause-after-new-game
[ "$(ball_box pause-after-new-game)" = "$(ball_box new-game)" ] || fail "Pause after New Game moved the ball"
# "Play!" serves as usual.
click_at "$win" 343 "$play_y"   # Play!
served() { shoot_game served-after-new-game; [ "$(ball_box served-after-new-game)" != "$(ball_box new-game)" ]; }
wait_for served || fail "Play! after New Game did not serve"
choose_menu_item "$win" 20 4   # File, Exit
expect_exit_code 0
echo "rally ended in '$text'; Pause and New Game work"
