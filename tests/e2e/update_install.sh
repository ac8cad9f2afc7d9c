#!/bin/sh
# Help, Update... against a loopback server that offers a newer version:
# first a tampered program, which fails its check and never runs; then the
# program as its publisher signed it, which starts while the game ends
# with exit code 0.
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/update_lib.sh"

NAME='Tarnel-Kwols-2$v`touch${IFS}pwned`;*'
OFFERED="$SERVER/tarnelkwols/$NAME"
start_ftp_server
make_keys
describe 2 "$NAME" "Version 2: a faster ball"
printf '#!/bin/sh\necho "$0" > "%s"\n' "$MARKER" >"$OFFERED"
minisign -S -s "$WORK/keys/sec" -m "$OFFERED" -t "version:2 file:$NAME" </dev/null >/dev/null || fail "minisign -S"
printf 'touch "%s"\n' "$MARKER" >>"$OFFERED"   # changed after signing

read_boxes
start_game_and_check
# The run has ended when its status says the check failed; the description
# and the signature are removed by then.
wait_for status_is "Error installing: The update does not match its signature." ||
    fail "the run did not end with the failed check: $(list_items "Updating Tarnel Kwols")"
[ ! -e "$PROGRAM/updates.txt" ] && [ ! -e "$PROGRAM/$NAME.minisig" ] || fail "left behind: $(ls -A "$PROGRAM")"
wait_idle "$main" || fail "the game did not answer after the failed check"
screenshot update-tampered
[ -e "$MARKER" ] && fail "the tampered program ran"
[ -x "$PROGRAM/$NAME" ] && fail "the tampered program was made executable"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended after a failed check"

# The publisher's own file and signature.
printf '#!/bin/sh\necho "$0" > "%s"\n' "$MARKER" >"$OFFERED"
minisign -S -s "$WORK/keys/sec" -m "$OFFERED" -t "version:2 file:$NAME" </dev/null >/dev/null || fail "minisign -S"
check_for_updates "$upd"
screenshot update-installing
expect_exit_code 0
wait_file "$MARKER" || fail "the new version did not start"
[ "$(cat "$MARKER" 2>/dev/null)" = "$PROGRAM/$NAME" ] || fail "the new version did not start"
[ "$(stat -c %a "$PROGRAM/$NAME")" = 755 ] || fail "mode $(stat -c %a "$PROGRAM/$NAME")"
[ -e "$PROGRAM/updates.txt" ] && fail "updates.txt left behind"
[ -e "$PROGRAM/pwned" ] || [ -e "$WORK/pwned" ] && fail "a name was run as a command"
echo "tampered update refused; signed update started, game ended with 0"
