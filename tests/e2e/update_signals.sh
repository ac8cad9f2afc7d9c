#!/bin/sh
# The updater against what may happen on a player's machine: a named pipe
# under the offered name (the game goes on, the pipe stays), and the game
# ended by SIGTERM or killed with SIGKILL while the program downloads
# slowly (no FTP client lives on; the next run leaves nothing behind).
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/update_lib.sh"

# The X server resets when its last client goes, and takes no one
# meanwhile: one client stays for the whole test, between the games.
xev -root >/dev/null 2>&1 &
HOLDER=$!
trap 'kill "$HOLDER" 2>/dev/null; cleanup' EXIT INT TERM

NAME=tarnel-kwols-2
OFFERED="$SERVER/tarnelkwols/$NAME"
SLOW_SERVER="--slow 200"
start_ftp_server
make_keys
PORT=$TARNELKWOLS_UPDATE_FTP_PORT

# The FTP clients of this test that still run.
clients() { pgrep -f -- "ftp -v -n -g -q [0-9]* -- 127.0.0.1 $PORT" 2>/dev/null; }

# Waits until the program's download has begun in the private folder.
download_begun() { ls "$PROGRAM"/.tarnel-kwols-update-*/program >/dev/null 2>&1; }
wait_download() { wait_for download_begun || fail "no download under way"; }

# Waits until no FTP client of this test runs. A client that lives on would
# go on with the download for seconds more; this wait is shorter.
no_clients() { [ -z "$(clients)" ]; }
clients_end() { DEADLINE=5 wait_for no_clients; }

# What the updater may leave in the program folder.
leftovers() { ls -a "$PROGRAM" | grep -E '^(\.tarnel-kwols-update-.*|update\.sh|updates\.txt)$'; }

# 1. A pipe under the offered name, which the server does not have.
describe 2 "$NAME" "Version 2"
mkfifo "$PROGRAM/$NAME"
read_boxes
start_game_and_check
wait_for status_is "Error installing: Something other than a regular file stands under the update's name." || fail "the run did not end: $(list_items "Updating Tarnel Kwols")"
wait_idle "$main" || fail "the game did not answer after the run"
screenshot update-pipe
[ -p "$PROGRAM/$NAME" ] || fail "the pipe was changed"
choose_menu_item "$main" 110 3   # Help, About: the game still answers
wait_window "About Tarnel Kwols" >/dev/null || fail "the game froze at the pipe"
[ -z "$(leftovers)" ] || fail "left behind: $(leftovers)"
kill -TERM "$GAME_PID"
expect_exit_code 0
rm "$PROGRAM/$NAME"
echo "pipe under the offered name: the game answered, the pipe stayed"

# A slow, signed offer for the rest.
{ printf '#!/bin/sh\necho "$0" > "%s"\n' "$MARKER"; head -c 3000 /dev/zero | tr '\0' '#'; echo; } >"$OFFERED"
minisign -S -s "$WORK/keys/sec" -m "$OFFERED" -t "version:2 file:$NAME" </dev/null >/dev/null || fail "minisign -S"

# 2. SIGTERM during the download: the run ends as Exit does, then the game.
start_game_and_check
wait_download
[ -n "$(clients)" ] || fail "no FTP client under way"
kill -TERM "$GAME_PID"
expect_exit_code 0
clients_end || fail "an FTP client lives on after SIGTERM"
[ -z "$(leftovers)" ] || fail "left behind after SIGTERM: $(leftovers)"
[ -e "$PROGRAM/$NAME" ] && fail "installed after SIGTERM"
echo "SIGTERM during a download: client ended, nothing left"

# 3. SIGKILL during the download: the client goes with the game; the next
# run removes what the killed one left.
start_game_and_check
wait_download
kill -KILL "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
clients_end || fail "an FTP client lives on after SIGKILL"
echo "SIGKILL during a download left: $(leftovers | tr '\n' ' ')"
describe 1 "$NAME" "Nothing new"
start_game_and_check
box=$(wait_window "tarnel-kwols") || fail "no message box"
focus_window "$box" || fail "the message box did not get the keyboard"
xdotool key Return
wait_window_gone "tarnel-kwols" || fail "message box still up"
wait_idle "$main" || fail "the game did not answer after the message box"
[ -z "$(leftovers)" ] || fail "left behind after the next run: $(leftovers)"
choose_menu_item "$main" 20 4   # File, Exit
expect_exit_code 0
echo "SIGKILL during a download: client ended with the game; the next run left nothing"
