#!/bin/sh
# While no timer runs (before the first serve, paused) the program does not
# wake up at all: its threads make no context switch over some seconds.
# During a rally it wakes for every tick.
set -u
. "$(dirname "$0")/lib.sh"

# Context switches of all the game's threads so far.
switches() {
    cat /proc/"$GAME_PID"/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ {s += $2} END {print s}'
}

# Context switches over the given seconds.
switches_over() {
    before=$(switches); sleep "$1"; after=$(switches)
    echo $((after - before))
}

start_game
win=$(wait_window "Tarnel Kwols!") || fail "no main window"
wait_idle "$win" || fail "the game did not answer after start-up"
idle=$(switches_over 4)
echo "before the first serve: $idle context switches in 4 s"
[ "$idle" -le 2 ] || fail "the idle game woke up $idle times"

menu_height=$(($(window_size "$win" | cut -dx -f2) - 434))
click_at "$win" 343 $((menu_height + 380))   # Play!
wait_idle "$win" || fail "the game did not answer Play!"
rally=$(switches_over 1)
echo "during a rally: $rally context switches in 1 s"
[ "$rally" -ge 8 ] || fail "only $rally wake-ups in a second of play"

choose_menu_item "$win" 60 3   # Settings, Pause
wait_for _no_menu_shown || fail "the Settings menu is still open"
wait_idle "$win" || fail "the game did not answer Pause"
paused=$(switches_over 4)
echo "paused: $paused context switches in 4 s"
[ "$paused" -le 2 ] || fail "the paused game woke up $paused times"

choose_menu_item "$win" 20 4   # File, Exit
expect_exit_code 0
