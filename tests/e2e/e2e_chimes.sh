#!/usr/bin/env bash
# The chimes as a user hears them: the sound server's null sink is recorded while the
# clock runs, and the recording must hold exactly the bursts of sound that the chimes
# make. A set-time chime with a WAVE file and with the warning beep, and a countdown
# started, restarted and stopped from the tray icon's menu.
source "$(dirname "$0")/lib.sh" "$@"

RECORD_PID=
RECORDING=

# record_start NAME: records the null sink's monitor into NAME.wav.
record_start() {
    RECORDING=$DESKTOP_DIR/$1.wav
    parecord --latency-msec=20 --device="$DESKTOP_PULSE_MONITOR" --file-format=wav \
        --channels=1 --rate=44100 --format=s16le "$RECORDING" &
    RECORD_PID=$!
    desktop_track "$RECORD_PID"
    sleep 0.5
}

record_stop() {
    desktop_kill "$RECORD_PID"
    RECORD_PID=
    mkdir -p "$E2E_ARTIFACTS"
    cp "$RECORDING" "$E2E_ARTIFACTS/"
}

# bursts: the bursts of sound in the recording, one line each: start and length in
# seconds. Sound is any 10 ms block louder than 0.05 of full scale; a burst ends after
# 300 ms of silence.
bursts() {
    sox "$RECORDING" -t dat - 2>/dev/null | awk '
        /^;/ { next }
        {
            v = $2 < 0 ? -$2 : $2
            n++
            if (v > peak) peak = v
            if (n == 441) { block(); n = 0; peak = 0 }
        }
        function block() {
            b++
            if (peak > 0.05) {
                if (!inburst) { inburst = 1; start = b }
                last = b
            } else if (inburst && b - last >= 30) {
                printf "%.2f %.2f\n", start / 100, (last - start + 1) / 100
                inburst = 0
            }
        }
        END { if (inburst) printf "%.2f %.2f\n", start / 100, (last - start + 1) / 100 }'
}

# expect_bursts COUNT WHAT
expect_bursts() {
    local found
    found=$(bursts)
    e2e_log "$2: bursts (start length): $(echo "$found" | tr '\n' ';')"
    expect_eq "$2: bursts of sound" "$1" "$(echo -n "$found" | grep -c .)"
}

# The time of day SECONDS from now as the set time is written: hour without a leading zero.
set_time_in() { date -d "@$(($(date +%s) + $1))" '+%-H %M %S'; }

# menu_choose_stimer: opens the menu from the tray icon and chooses the countdown's
# item (the second command, after the settings). The pointer may already rest on the
# icon, so the move is not waited for (a synced move to the same place never ends).
menu_choose_stimer() {
    local icon x y w h
    icon=$(tray_icon_window) || e2e_fail "no tray icon"
    read -r x y w h < <(window_geometry "$icon")
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.1 click 3
    desktop_wait 5 "the menu" menu_shown || e2e_fail "the tray icon opened no menu"
    xdotool key Down Down Return
    desktop_wait 5 "the menu to close" no_menu || e2e_fail "the menu did not close"
}
no_menu() { ! menu_shown; }
icon_docked() { tray_icon_window >/dev/null; }

DESKTOP_PULSE=1 e2e_begin
TONE=$DESKTOP_DIR/tone.wav
sox -n -r 44100 -c 1 -b 16 "$TONE" synth 0.5 sine 880 || e2e_fail "sox could not make the test tone"

for selector in 1 0; do
    e2e_log "case: a set-time chime with selector $selector"
    read -r h m s < <(set_time_in 5)
    store_write ARMTIME=5 Ah="$h" Am="$m" Asec="$s" UWav="$selector" UseWav="$TONE"
    record_start "settime-$selector"
    ravix_start
    # Sounded at the set second, held off, and never again in the seconds after it.
    sleep 9
    record_stop
    kill -0 "$RAVIX_PID" || e2e_fail "the clock ended"
    expect_bursts 1 "set time $h:$m:$s, selector $selector"
    ravix_stop
done

e2e_log "case: the countdown from the tray menu"
store_write Th=0 Tm=0 Ts=3 TWav=1 TMWav="$TONE"
ravix_start
desktop_wait 10 "the icon in trayer's panel" icon_docked || e2e_fail "the tray icon did not dock"
record_start countdown
menu_choose_stimer # start: ends after 3 s
sleep 5
# The end put the item back to start: choosing it starts a second countdown.
menu_choose_stimer
sleep 5
# Start and stop again before the end: no sound.
menu_choose_stimer
sleep 1
menu_choose_stimer
sleep 4
record_stop
expect_bursts 2 "countdown started, restarted after its end, then started and stopped"
e2e_log "PASS"
