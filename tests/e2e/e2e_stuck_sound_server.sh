#!/usr/bin/env bash
# A sound server that takes the connection and then never answers must not hold the
# clock up: the face shows every second across a chime and a second chime after it, the
# second chime costs no second connection, and the clock ends at once when told to,
# saving its place.
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin
tone_make

# The stuck server: accepts every connection, reads what comes, never answers, and notes
# each connection in its log.
STUCK_SOCKET=$DESKTOP_DIR/stuck-pulse.sock
STUCK_LOG=$DESKTOP_DIR/log/stuck-server.log
: >"$STUCK_LOG"
desktop_guard /usr/bin/python3 -c '
import os, select, socket, sys
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(16)
log = open(sys.argv[2], "a", buffering=1)
clients = []
while True:
    ready, _, _ = select.select([server] + clients, [], [])
    for s in ready:
        if s is server:
            clients.append(server.accept()[0])
            log.write("connection\n")
        elif not s.recv(65536):
            clients.remove(s)
            s.close()
' "$STUCK_SOCKET" "$STUCK_LOG" &
desktop_track $!
wait_for "the stuck server's socket" test -S "$STUCK_SOCKET" || e2e_fail "the stuck server did not start"
export PULSE_CLIENTCONFIG=$DESKTOP_DIR/pulse-client.conf
printf 'autospawn = no\n' >"$PULSE_CLIENTCONFIG"
export PULSE_SERVER=unix:$STUCK_SOCKET

# A set-time chime with a WAVE file; the countdown of 3 s ends with the beep.
ravix_start_chime 6 Wx=-50 Wy=760 UWav=1 UseWav="$TONE" Th=0 Tm=0 Ts=3 TWav=0
e2e_log "set time $(face_of "$CHIME_AT")"
wait_for "the sound library at the stuck server" test -s "$STUCK_LOG" ||
    e2e_fail "the chime never reached the stuck server"
# A second sound while the first attempt still hangs must not hold the face up either:
# the countdown (the face menu's second item), started after the chime.
wait_for_face $((CHIME_AT + 1))
click_window_center "$CLOCK_WINDOW" 3
wait_for "the menu" menu_shown || e2e_fail "a right click on the face opened no menu"
xdotool key Down Down Return
countdown_from=$(date +%s)
wait_for_face $((countdown_from + 6))
missing=$(faces_missing $((CHIME_AT - 2)) $((countdown_from + 6)) | tr '\n' ' ')
e2e_log "faces missing from $(face_of $((CHIME_AT - 2))) to $(face_of $((countdown_from + 6))): ${missing:-none}"
[ -z "$missing" ] || e2e_fail "the face stood still while the sound server did not answer, never showing $missing"

# A dead server costs one connection, not one a sound: the countdown's sound waited behind
# the first attempt and was dropped as too late.
expect_eq "connections to the stuck server" 1 "$(grep -c connection "$STUCK_LOG")"

expect_soon "position of the clock pulled in" "0 B" clock_place
read -r x y _ < <(clock_geometry)
told=$(date +%s%N)
kill -TERM "$RAVIX_PID"
# At once: a few seconds leave room for a loaded machine and still tell it from a clock
# that waits for the sound server (about half a minute).
E2E_DEADLINE=5 ravix_wait_exit || e2e_fail "the clock still ran 5 s after SIGTERM"
e2e_log "ended $((($(date +%s%N) - told) / 1000000)) ms after SIGTERM"
expect_eq "exit status" 0 "$RAVIX_STATUS"
RAVIX_PID=
expect_eq "stored position" "$x $y" "$(stored_place)"
e2e_log "PASS"
