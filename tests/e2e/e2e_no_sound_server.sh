#!/usr/bin/env bash
# A chime that falls due while no sound server runs must not hold the clock up: the face
# goes on changing every second across the chime's second, and the clock still ends and
# saves when it is told to. Once a sound server has been started, a later chime of the
# same clock is heard.
source "$(dirname "$0")/lib.sh" "$@"

# The longest pause between two face changes that still counts as a steady clock.
MAX_GAP_MS=1500

# The time of day SECONDS from now as the set time is written: hour without a leading zero.
set_time_in() { date -d "@$(($(date +%s) + $1))" '+%-H %M %S'; }

# max_gap FROM_MS TO_MS: the longest time in ms between face changes in the trace from
# FROM_MS to TO_MS (the edges of the span count as changes, so a trace that stops early
# shows as a long gap).
max_gap() {
    awk -v from="$1" -v to="$2" '
        BEGIN { last = from }
        $1 > from && $1 <= to { if ($1 - last > gap) gap = $1 - last; last = $1 }
        END { if (to - last > gap) gap = to - last; print gap + 0 }' "$TRACE"
}

e2e_begin
# The server named by the environment is not there (its socket is never made), and the
# client is not to spawn one of its own.
export PULSE_CLIENTCONFIG=$DESKTOP_DIR/pulse-client.conf
printf 'autospawn = no\n' >"$PULSE_CLIENTCONFIG"
export PULSE_SERVER=unix:$DESKTOP_DIR/pulse.sock
TONE=$DESKTOP_DIR/tone.wav
sox -n -r 44100 -c 1 -b 16 "$TONE" synth 0.5 sine 880 || e2e_fail "sox could not make the test tone"
TRACE=$DESKTOP_DIR/face-trace.txt

# selector (1: the WAVE file, 0: the warning beep)
for selector in 1 0; do
    e2e_log "case: a set-time chime with selector $selector and no sound server"
    : >"$TRACE"
    chime_at=$(($(date +%s) + 4))
    read -r ah am asec < <(set_time_in 4)
    # Stored off the screen: the clock pulls itself in, and that position is what it saves.
    store_write Wx=-500 Wy=3000 ARMTIME=5 Ah="$ah" Am="$am" Asec="$asec" UWav="$selector" UseWav="$TONE"
    ravix_start RAVIX_TRACE_FACE="$TRACE"
    sleep $((chime_at + 4 - $(date +%s)))
    kill -0 "$RAVIX_PID" || e2e_fail "selector $selector: the clock ended"
    gap=$(max_gap $(((chime_at - 2) * 1000)) $(((chime_at + 3) * 1000)))
    e2e_log "selector $selector: longest pause between faces around $ah:$am:$asec: $gap ms"
    [ "$gap" -le "$MAX_GAP_MS" ] || e2e_fail "selector $selector: the face stood still for $gap ms around the chime"

    read -r x y _ < <(clock_geometry)
    kill -TERM "$RAVIX_PID"
    ravix_wait_exit 10 || e2e_fail "selector $selector: the clock did not end within 10 s of SIGTERM"
    expect_eq "selector $selector: exit status" 0 "$RAVIX_STATUS"
    RAVIX_PID=
    expect_eq "selector $selector: stored position" "$x $y" "$(store_read Wx) $(store_read Wy)"
done

e2e_log "case: the sound server starts after a silent chime; the countdown's end is heard"
: >"$TRACE"
chime_at=$(($(date +%s) + 4))
read -r ah am asec < <(set_time_in 4)
store_write ARMTIME=5 Ah="$ah" Am="$am" Asec="$asec" UWav=1 UseWav="$TONE" Th=0 Tm=0 Ts=3 TWav=1 TMWav="$TONE"
ravix_start RAVIX_TRACE_FACE="$TRACE"
sleep $((chime_at + 1 - $(date +%s)))
# The same socket the clock was pointed at, now with PulseAudio and its null sink behind it.
_desktop_start_pulse || e2e_fail "PulseAudio did not start"
RECORDING=$DESKTOP_DIR/after-start.wav
parecord --latency-msec=20 --device="$DESKTOP_PULSE_MONITOR" --file-format=wav \
    --channels=1 --rate=44100 --format=s16le "$RECORDING" &
RECORD_PID=$!
desktop_track "$RECORD_PID"
# The countdown (the face menu's second item) ends more than five seconds after the
# silent chime.
sleep $((chime_at + 3 - $(date +%s)))
click_window_center "$CLOCK_WINDOW" 3
desktop_wait 5 "the menu" menu_shown || e2e_fail "a right click on the face opened no menu"
xdotool key Down Down Return
sleep 5
desktop_kill "$RECORD_PID"
mkdir -p "$E2E_ARTIFACTS"
cp "$RECORDING" "$E2E_ARTIFACTS/"
peak=$(sox "$RECORDING" -n stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }')
e2e_log "loudest sample after the sound server started: $peak"
awk -v p="$peak" 'BEGIN { exit !(p > 0.05) }' || e2e_fail "the countdown's end was not heard (peak '$peak')"
kill -0 "$RAVIX_PID" || e2e_fail "the clock ended"
gap=$(max_gap $(((chime_at - 2) * 1000)) $(((chime_at + 3) * 1000)))
[ "$gap" -le "$MAX_GAP_MS" ] || e2e_fail "the face stood still for $gap ms around the silent chime"
ravix_stop
e2e_log "PASS"
