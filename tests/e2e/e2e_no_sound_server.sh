#!/usr/bin/env bash
# A chime that falls due while no sound server runs must not hold the clock up: the face
# shows every second across the chime's second, and the clock still ends and saves when
# it is told to. A sound server that comes up right after such a chime is found by the
# next sound of the same clock.
source "$(dirname "$0")/lib.sh" "$@"

# expect_no_stall WHAT: the clock showed every second from two before the set time to
# three after it.
expect_no_stall() {
    local missing
    missing=$(faces_missing $((CHIME_AT - 2)) $((CHIME_AT + 3)) | tr '\n' ' ')
    e2e_log "$1: faces missing around $(face_of "$CHIME_AT"): ${missing:-none}"
    [ -z "$missing" ] || e2e_fail "$1: the face stood still around the chime, never showing $missing"
}

e2e_begin
# The server named by the environment is not there (its socket is never made), and the
# client is not to spawn one of its own.
export PULSE_CLIENTCONFIG=$DESKTOP_DIR/pulse-client.conf
printf 'autospawn = no\n' >"$PULSE_CLIENTCONFIG"
export PULSE_SERVER=unix:$DESKTOP_DIR/pulse.sock
tone_make

# selector (1: the WAVE file, 0: the warning beep)
for selector in 1 0; do
    e2e_log "case: a set-time chime with selector $selector and no sound server"
    # Stored partly off the screen: the clock pulls itself in, and that position is what it
    # saves.
    ravix_start_chime 6 Wx=-50 Wy=760 UWav="$selector" UseWav="$TONE"
    wait_for_face $((CHIME_AT + 3))
    kill -0 "$RAVIX_PID" || e2e_fail "selector $selector: the clock ended"
    expect_no_stall "selector $selector"

    expect_soon "selector $selector: position of the clock pulled in" "0 B" clock_place
    read -r x y _ < <(clock_geometry)
    ravix_end "selector $selector"
    expect_eq "selector $selector: exit status" 0 "$RAVIX_STATUS"
    expect_eq "selector $selector: stored position" "$x $y" "$(stored_place)"
done

# The sound server comes up right after a chime that found none: a chime due a moment
# later is heard. The clock is pointed at a socket that is not there yet; PulseAudio runs
# behind another one, and the clock's socket appears as a link to it. A failed connection
# must not keep the clock from the server for the next seconds: the countdown of 1 s (the
# face menu's second item) is started at once, by 3.5 s after the chime's second began,
# so that it ends within the five seconds after the chime. A machine too slow for that
# starts the case again.
e2e_log "case: the sound server comes up right after a silent chime; the countdown ending a moment later is heard"
_desktop_start_pulse || e2e_fail "PulseAudio did not start"
RECORD_SERVER=$PULSE_SERVER
LATE_SOCKET=$DESKTOP_DIR/late-pulse.sock
heard=
for try in 1 2 3; do
    rm -f "$LATE_SOCKET"
    # Run by the clock's start, whose environment names the clock's socket.
    record_for_case() { PULSE_SERVER=$RECORD_SERVER record_start "server-up-$try"; }
    PULSE_SERVER=unix:$LATE_SOCKET CHIME_BEFORE_START=record_for_case \
        ravix_start_chime 6 UWav=1 UseWav="$TONE" Th=0 Tm=0 Ts=1 TWav=1 TMWav="$TONE"
    # The chime's second has been handled once the clock shows the next one.
    wait_for_face $((CHIME_AT + 1))
    ln -s "$DESKTOP_DIR/pulse.sock" "$LATE_SOCKET" || e2e_fail "could not link the clock's socket"
    click_window_center "$CLOCK_WINDOW" 3
    wait_for "the menu" menu_shown || e2e_fail "a right click on the face opened no menu"
    xdotool key Down Down Return
    wait_for "the menu to close" no_menu || e2e_fail "the menu did not close"
    started_ms=$(date +%s%3N)
    e2e_log "countdown started $((started_ms - CHIME_AT * 1000)) ms after the chime's second began"
    if [ "$started_ms" -le $((CHIME_AT * 1000 + 3500)) ]; then
        wait_for_bursts 1 "the countdown's end"
        kill -0 "$RAVIX_PID" || e2e_fail "the clock ended"
        expect_bursts 1 "the countdown's end a moment after the sound server came up"
        expect_no_stall "the silent chime before the sound server came up"
        heard=1
        ravix_stop
        break
    fi
    e2e_log "too late for the five seconds after the chime: once more"
    record_stop
    ravix_stop
done
[ -n "$heard" ] || e2e_fail "the countdown could never be started within 3.5 s of the chime"
e2e_log "PASS"
