#!/bin/sh
# While the new version comes slowly from the server, the game goes on:
# the paddle keys move the paddles and a served ball flies. Then the
# update installs and the game ends.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/match_lib.sh"
. "$(dirname "$0")/update_lib.sh"

NAME=tarnel-kwols-2
OFFERED="$SERVER/tarnelkwols/$NAME"
SLOW_SERVER="--slow 300"
start_ftp_server
make_keys
describe 2 "$NAME" "Version 2"
{ printf '#!/bin/sh\necho "$0" > "%s"\n' "$MARKER"; head -c 3000 /dev/zero | tr '\0' '#'; echo; } >"$OFFERED"
minisign -S -s "$WORK/keys/sec" -m "$OFFERED" -t "version:2 file:$NAME" </dev/null >/dev/null || fail "minisign -S"

start_game_and_check
# The program's download has begun when its private file stands beside
# the game.
download_begun() { download=$(ls "$PROGRAM"/.tarnel-kwols-update-*/program 2>/dev/null | head -n 1); [ -n "$download" ]; }
wait_for download_begun || fail "no download under way"
started=$(date +%s.%N)

focus_game "$main"
keys q q
expect_paddles during-download 96 136
keys Down
expect_paddles during-download-2 96 156
click_at "$main" 343 $((MENU_HEIGHT + 380))   # Play!
wait_idle "$main" || fail "the game did not answer Play!"
shoot_game ball-1
b1=$(ball_box ball-1)
ball_flew() { shoot_game ball-2; b2=$(ball_box ball-2); [ -n "$b2" ] && [ "$b1" != "$b2" ]; }
[ -n "$b1" ] && wait_for ball_flew || fail "the ball stood still: '$b1' then '$b2'"
size=$(stat -c %s "$download" 2>/dev/null) && [ "$size" -lt "$(stat -c %s "$OFFERED")" ] ||
    fail "the download ended before the game was tried"
echo "during the download: paddles moved, ball at '$b1' then '$b2'"
screenshot update-slow-download

# Goal boxes that come meanwhile are answered; the update then installs.
answer_goal_boxes() {
    kill -0 "$GAME_PID" 2>/dev/null || return 0
    box=$(xdotool search --onlyvisible --name '^tarnel-kwols$' 2>/dev/null | head -n 1)
    [ -n "$box" ] && xdotool windowfocus --sync "$box" key Return 2>/dev/null
    return 1
}
wait_for answer_goal_boxes
expect_exit_code 0
wait_file "$MARKER" || fail "the new version did not start"
[ "$(cat "$MARKER" 2>/dev/null)" = "$PROGRAM/$NAME" ] || fail "the new version did not start"
ls -a "$PROGRAM" | grep -q '^\.tarnel-kwols-update-' && fail "private downloads left behind"
echo "slow download: the game went on; installed after $(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN {printf "%.1f", b - a}') s"
