#!/usr/bin/env bash
# Nothing that grows with the input stalls the face: a registered command line as long as
# the path box takes (32,766 characters, "a " over and over) chosen from the menu, and a
# flood of connections to the socket that later starts ask the clock on. A face with
# milliseconds traces every frame; the longest gap between frames while each happens is
# held against the longest gap of a quiet time of the same length in the same run, so that
# the check holds on a loaded machine.
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

now_ms() { date +%s%3N; }
# longest_gap FROM_MS TO_MS: the longest time between two frames of the trace that
# overlaps that time.
longest_gap() {
    awk -v from="$1" -v to="$2" '{
        if (last && $1 > from && last < to && $1 - last > max) max = $1 - last
        last = $1
    } END { print max + 0 }' "$FACE_TRACE"
}
trace_reaches() { [ "$(tail -n1 "$FACE_TRACE" | cut -d' ' -f1)" -ge "$1" ]; }
# quiet_gap LENGTH_MS [COMMAND...]: runs the command (the same steps as the case, without
# what is measured) and gives the longest gap of the LENGTH_MS from its start on.
quiet_gap() {
    local length=$1 from
    shift
    from=$(now_ms)
    "$@"
    wait_for "the trace of a quiet time" trace_reaches $((from + length)) || e2e_fail "the face stopped"
    longest_gap "$from" $((from + length))
}
# expect_no_stall WHAT GAP QUIET_GAP: the longest gap while WHAT happened is within twice
# that of the quiet time and 100 ms.
expect_no_stall() {
    e2e_log "$1: longest gap between frames $2 ms; in a quiet time of the same length $3 ms"
    [ "$2" -le $((2 * $3 + 100)) ] || e2e_fail "$1 stalled the face $2 ms (a quiet time: $3 ms)"
}

long_line=$(printf 'a %.0s' $(seq 16383))
store_write GAP1=0 GAP2=0 GAP3=0 GAP4=0 GAP5=0 GAP6=0 TimeType3=2 Shint=0
store_register "$long_line" "長い"
ravix_start

e2e_log "case: a command line of 32,766 characters chosen from the menu"
told() { grep -qF "ravix: cannot start 'a a a" "$DESKTOP_DIR/log/ravix.log"; }
from=$(now_ms)
open_menu_from_tray
# ポラベルの設定, タイマー　スタート, ポラベルの終了, Windows の終了, 外部ｱﾌﾟﾘｹｰｼｮﾝ, then its first item
xdotool key --delay 100 Down Down Down Down Down Right Return
# The menu closes as the item is chosen; the line is tried right after.
wait_for "the menu to close" no_menu || e2e_fail "the menu stayed open"
to=$(($(now_ms) + 1000))
wait_for "the trace after it" trace_reaches "$to" || e2e_fail "the face stopped"
gap=$(longest_gap "$from" "$to")
# The same steps without the long line: the menu opened and closed, the box closed.
close_box() {
    local box
    box=$(window_titled "ポラベル Ver 1.98") && xdotool windowclose "$box" 2>/dev/null
    clock_sync
}
expect_no_stall "the long line" "$gap" "$(quiet_gap $((to - from)) close_box)"
wait_for "the line to be told" told || e2e_fail "choosing the long line told nothing"

e2e_log "case: a flood of connections to the one-clock socket"
socket=$(ls "$XDG_RUNTIME_DIR"/ravix-x11-*.socket) || e2e_fail "no socket in the runtime folder"
FLOOD_S=3
# At the lowest priority: on a machine of few cores the flood is not to starve the clock
# of the processor, only to keep its socket busy.
from=$(now_ms)
nice -n 19 python3 "$E2E_DIR/socketflood.py" "$socket" "$FLOOD_S" >"$DESKTOP_DIR/flood1.txt" &
flood1=$!
nice -n 19 python3 "$E2E_DIR/socketflood.py" "$socket" "$FLOOD_S" >"$DESKTOP_DIR/flood2.txt" &
flood2=$!
wait "$flood1" "$flood2"
to=$(now_ms)
made=$(($(cat "$DESKTOP_DIR/flood1.txt") + $(cat "$DESKTOP_DIR/flood2.txt")))
e2e_log "the flood made $made connections in $((to - from)) ms"
[ "$made" -gt 1000 ] || e2e_fail "the flood made only $made connections"
wait_for "the trace after it" trace_reaches "$to" || e2e_fail "the face stopped"
gap=$(longest_gap "$from" "$to")
expect_no_stall "the flood" "$gap" "$(quiet_gap $((to - from)))"
kill -0 "$RAVIX_PID" 2>/dev/null || e2e_fail "the clock ended"
e2e_screenshot after-the-flood
ravix_stop
e2e_log PASS
