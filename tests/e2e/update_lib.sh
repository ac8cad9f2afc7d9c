# Helpers for the updater's real-window tests: the game copied into a
# program folder whose name a shell would misread, a loopback FTP server,
# minisign keys and the updater's settings in the environment.
# Source it after lib.sh.

WORK=$(mktemp -d)
PROGRAM="$WORK/Tarnel Kwols 'e2e' \$HOME ;*"
SERVER="$WORK/server"
MARKER="$WORK/new version ran"
mkdir -p "$PROGRAM" "$SERVER/tarnelkwols" "$WORK/config" "$WORK/keys"
cp "$GAME" "$PROGRAM/tarnel-kwols"
GAME="$PROGRAM/tarnel-kwols"

FTP_PID=""
cleanup() {
    [ -n "$FTP_PID" ] && kill "$FTP_PID" 2>/dev/null
    [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

# Starts the FTP server for the account "tk" and points the game at it.
start_ftp_server() {
    # shellcheck disable=SC2086 # a test's server options, split on purpose
    /usr/bin/python3 "$(dirname "$0")/../update/ftp_server.py" "$SERVER" tk 'pass word $x' ${SLOW_SERVER:-} >"$WORK/port" &
    FTP_PID=$!
    wait_for [ -s "$WORK/port" ] || fail "no FTP server"
    export XDG_CONFIG_HOME="$WORK/config"
    export TARNELKWOLS_UPDATE_WEB_HOST=127.0.0.1
    export TARNELKWOLS_UPDATE_FTP_HOST=127.0.0.1
    export TARNELKWOLS_UPDATE_FTP_PORT="$(head -n 1 "$WORK/port")"
    export TARNELKWOLS_UPDATE_FTP_LOGIN=tk
    export TARNELKWOLS_UPDATE_FTP_PASSWORD='pass word $x'
}

make_keys() {
    minisign -G -W -p "$WORK/keys/pub" -s "$WORK/keys/sec" </dev/null >/dev/null || fail "minisign -G"
    TARNELKWOLS_UPDATE_PUBLIC_KEY=$(sed -n 2p "$WORK/keys/pub")
    export TARNELKWOLS_UPDATE_PUBLIC_KEY
}

# describe VERSION FILENAME MESSAGE
describe() {
    printf '[TarnelKwolsUpdateFile]\nVersion=%s\nFileName=%s\nMessage=%s\n[End]\n' "$1" "$2" "$3" \
        >"$SERVER/tarnelkwols/updates.txt"
}

# Opens Help, Update... and prints the update window's id.
open_update_window() {
    choose_menu_item "$1" 122 1   # Help, Update...
    _update=$(wait_window "Updating Tarnel Kwols") && wait_idle "$_update" && echo "$_update"
}

# Whether the update window's status list has this line last, or a last
# line that begins so.
status_is() { [ "$(list_items "Updating Tarnel Kwols" 2>/dev/null | tail -n 1)" = "$1" ]; }
status_begins() {
    case "$(list_items "Updating Tarnel Kwols" 2>/dev/null | tail -n 1)" in "$1"*) return 0 ;; *) return 1 ;; esac
}

# Clicks "Check for updates".
check_for_updates() { click_at "$1" 100 288; }

# Starts the game, opens Help, Update... and clicks "Check for updates";
# sets main and upd to the two windows' ids.
start_game_and_check() {
    start_game
    main=$(wait_window "Tarnel Kwols!") || fail "no main window"
    upd=$(open_update_window "$main") || fail "no update window"
    check_for_updates "$upd"
}
