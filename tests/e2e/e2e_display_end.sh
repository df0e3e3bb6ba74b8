#!/usr/bin/env bash
# The X session ends and the clock neither loses its place nor hangs. The X server ended
# (SIGTERM, the end of a session without a session manager) after a drag: the clock stores
# its settings and the dragged place, says so, and ends with status 1. A stopped X server
# (SIGSTOP), then SIGTERM of the clock: it ends within a second or so, with the place
# stored. A start against a display that takes the connection and never answers gives up
# within its patience, with a line that says so and status 1.
source "$(dirname "$0")/lib.sh" "$@"

# A few seconds leave room for a loaded machine, and still tell an end from a hang.
SOON_MS=3000
# The start's patience with a display (5 s), and room for the rest of the start.
START_PATIENCE_MS=8000

now_ms() { date +%s%3N; }
xvfb_pid() { echo "${DESKTOP_PIDS[0]}"; }

# ravix_wait_exit_within MS: waits at most MS for the clock to end; sets RAVIX_STATUS
# and ENDED_MS (how long it took from ENDING_FROM).
ravix_wait_exit_within() {
    local deadline=$(($(now_ms) + $1))
    while process_runs "$RAVIX_PID"; do
        [ "$(now_ms)" -ge "$deadline" ] && return 1
        sleep 0.05
    done
    ENDED_MS=$(($(now_ms) - ENDING_FROM))
    wait "$RAVIX_PID"
    RAVIX_STATUS=$?
    RAVIX_PID=
}
# ends_while_x_stopped MS: waits at most MS for the clock to end while its X server is
# stopped (ENDING_FROM is set to now), then lets the server go on; fails when the clock
# still ran.
ends_while_x_stopped() {
    local ended=1
    ENDING_FROM=$(now_ms)
    ravix_wait_exit_within "$1" || ended=0
    kill -CONT "$(xvfb_pid)"
    [ "$ended" = 1 ]
}
said() { grep -qF "$1" "$DESKTOP_DIR/log/ravix.log"; }

e2e_log "case: the X server ends after a drag"
e2e_begin
store_write MRL=0 MUD=0 Wx=100 Wy=100
ravix_start
clock_drop_by 150 90 1
ENDING_FROM=$(now_ms)
kill -TERM "$(xvfb_pid)"
E2E_DEADLINE=10 ravix_wait_exit || e2e_fail "the clock did not end when its X server ended"
RAVIX_PID=
expect_eq "exit status" 1 "$RAVIX_STATUS"
said "ravix: the connection to the display broke" ||
    e2e_fail "standard error did not say that the display broke: $(tail -n 3 "$DESKTOP_DIR/log/ravix.log")"
said "the settings and the clock's place were saved without it in $STORE_FILE" ||
    e2e_fail "standard error did not say that the place was saved: $(tail -n 3 "$DESKTOP_DIR/log/ravix.log")"
expect_eq "stored place" "$DROPPED" "$(stored_place)"
desktop_stop

e2e_log "case: SIGTERM while the X server is stopped"
e2e_begin
store_write MRL=0 MUD=0 Wx=100 Wy=100
ravix_start
clock_drop_by 120 70 1
kill -STOP "$(xvfb_pid)"
kill -TERM "$RAVIX_PID"
ends_while_x_stopped "$SOON_MS" || e2e_fail "the clock still ran ${SOON_MS} ms after SIGTERM with its X server stopped"
e2e_log "the clock ended ${ENDED_MS} ms after SIGTERM"
expect_eq "exit status" 0 "$RAVIX_STATUS"
expect_eq "stored place" "$DROPPED" "$(stored_place)"
desktop_stop

e2e_log "case: a start against an X server that does not answer"
e2e_begin
store_write
kill -STOP "$(xvfb_pid)"
desktop_guard "$RAVIX_BIN" >>"$DESKTOP_DIR/log/ravix.log" 2>&1 &
RAVIX_PID=$!
desktop_track "$RAVIX_PID"
ends_while_x_stopped "$START_PATIENCE_MS" || e2e_fail "the start still waited for the display after ${START_PATIENCE_MS} ms"
e2e_log "the start gave up after ${ENDED_MS} ms"
expect_eq "exit status" 1 "$RAVIX_STATUS"
said "ravix: the X display $DISPLAY took the connection but did not answer within 5 s" ||
    e2e_fail "the start did not say why it ended: $(tail -n 3 "$DESKTOP_DIR/log/ravix.log")"
e2e_log PASS
