#!/usr/bin/env bash
# A chime that falls due while no sound server runs must not hold the clock up: the face
# shows every second across the chime's second, and the clock still ends and saves when
# it is told to. Once a sound server has been started, a later chime of the same clock
# is heard.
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
    kill -TERM "$RAVIX_PID"
    ravix_wait_exit || e2e_fail "selector $selector: the clock did not end after SIGTERM"
    expect_eq "selector $selector: exit status" 0 "$RAVIX_STATUS"
    RAVIX_PID=
    expect_eq "selector $selector: stored position" "$x $y" "$(store_read Wx) $(store_read Wy)"
done

e2e_log "case: the sound server starts after a silent chime; the countdown's end is heard"
ravix_start_chime 6 UWav=1 UseWav="$TONE" Th=0 Tm=0 Ts=3 TWav=1 TMWav="$TONE"
# The chime's second has been handled once the clock shows the next one.
wait_for_face $((CHIME_AT + 1))
# The same socket the clock was pointed at, now with PulseAudio and its null sink behind it.
_desktop_start_pulse || e2e_fail "PulseAudio did not start"
record_start after-start
# The sound library tries a failed server again 5 s after the failure: the countdown
# (the face menu's second item) is started so that it ends later than that.
wait_for_face $((CHIME_AT + 4))
click_window_center "$CLOCK_WINDOW" 3
wait_for "the menu" menu_shown || e2e_fail "a right click on the face opened no menu"
xdotool key Down Down Return
wait_for_bursts 1 "the countdown's end"
kill -0 "$RAVIX_PID" || e2e_fail "the clock ended"
expect_bursts 1 "the countdown's end after the sound server started"
expect_no_stall "the silent chime before the sound server started"
ravix_stop
e2e_log "PASS"
