#!/usr/bin/env bash
# The chimes as a user hears them: the sound server's null sink is recorded while the
# clock runs, and the recording must hold exactly the bursts of sound that the chimes
# make. A set-time chime with a WAVE file and with the warning beep, a countdown started,
# restarted and stopped from the tray icon's menu, and a chime whose WAVE is a named pipe
# (which sounds the beep and must not silence the countdown after it).
source "$(dirname "$0")/lib.sh" "$@"

icon_docked() { tray_icon_window >/dev/null; }
# sound_library_mapped: the clock has loaded libcanberra.
sound_library_mapped() { grep -q 'libcanberra\.so' "/proc/$RAVIX_PID/maps"; }

DESKTOP_PULSE=1 e2e_begin
tone_make

for selector in 1 0; do
    e2e_log "case: a set-time chime with selector $selector"
    record_for_case() { record_start "settime-$selector"; }
    CHIME_BEFORE_START=record_for_case ravix_start_chime 6 UWav="$selector" UseWav="$TONE"
    e2e_log "set time $(face_of "$CHIME_AT")"
    # A clock that has made no sound yet has not loaded the sound library.
    ! sound_library_mapped || e2e_fail "selector $selector: the sound library was loaded before the first sound"
    # Sounded at the set second, held off, and never again in the seconds after it.
    wait_for_face $((CHIME_AT + 1))
    wait_for_bursts 1 "the chime at $(face_of "$CHIME_AT")"
    sound_library_mapped || e2e_fail "selector $selector: a chime was heard, yet the sound library is not loaded"
    wait_for_face $((CHIME_AT + 5))
    kill -0 "$RAVIX_PID" || e2e_fail "the clock ended"
    expect_bursts 1 "set time $(face_of "$CHIME_AT"), selector $selector"
    ravix_stop
done

e2e_log "case: the countdown from the tray menu, started again after its end"
store_write Th=0 Tm=0 Ts=3 TWav=1 TMWav="$TONE"
ravix_start
wait_for "the icon in trayer's panel" icon_docked || e2e_fail "the tray icon did not dock"
record_start countdown
menu_choose_stimer # start: ends 3 s later
wait_for_bursts 1 "the end of the countdown"
# The end put the item back to start: choosing it starts a second countdown.
menu_choose_stimer
wait_for_bursts 2 "the end of the second countdown"
expect_bursts 2 "countdown started, and started again after its end"
ravix_stop

e2e_log "case: the countdown started and stopped before its end"
# Long enough that both menu steps surely fall inside it, yet judged by the clock's own
# face: the mark is played only once the clock has passed the second the countdown
# would have ended in.
COUNTDOWN=15
store_write Th=0 Tm=0 Ts=$COUNTDOWN TWav=1 TMWav="$TONE"
ravix_start
wait_for "the icon in trayer's panel" icon_docked || e2e_fail "the tray icon did not dock"
record_start countdown-stopped
started=$(date +%s)
menu_choose_stimer # start
menu_choose_stimer # stop
stopped=$(date +%s)
[ $((stopped - started)) -le $((COUNTDOWN - 2)) ] ||
    e2e_fail "starting and stopping took $((stopped - started)) s, too long for a countdown of $COUNTDOWN s"
wait_for_face $((stopped + COUNTDOWN + 2))
expect_bursts 0 "countdown started and stopped"
ravix_stop

e2e_log "case: a set-time chime whose WAVE is a named pipe, then the countdown"
# Nobody ever writes into the pipe: opening it to read would wait for ever.
PIPE=$DESKTOP_DIR/pipe.wav
mkfifo "$PIPE" || e2e_fail "mkfifo failed"
record_for_case() { record_start pipe-then-countdown; }
CHIME_BEFORE_START=record_for_case ravix_start_chime 6 UWav=1 UseWav="$PIPE" Th=0 Tm=0 Ts=3 TWav=1 TMWav="$TONE"
wait_for "the icon in trayer's panel" icon_docked || e2e_fail "the tray icon did not dock"
wait_for_face $((CHIME_AT + 1))
# The pipe is no sound file: the chime gives the beep, as any file that cannot be played.
wait_for_bursts 1 "the beep for the pipe at $(face_of "$CHIME_AT")"
menu_choose_stimer
wait_for_bursts 2 "the end of the countdown after the pipe"
expect_bursts 2 "a pipe as the chime's WAVE, then the countdown"
e2e_log "PASS"
