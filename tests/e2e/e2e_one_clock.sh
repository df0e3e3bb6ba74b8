#!/usr/bin/env bash
# One clock per user and display. A second start leaves one clock, brings it to the front
# and ends with status 0; a hidden clock opens its menu instead; several starts at one
# moment leave one clock; a clock killed outright does not keep the next start from
# working. "ravix --settings" opens the running clock's settings dialog (one dialog at a
# time), or starts the clock with it open.
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

# All managed clock windows on the display, whichever process they belong to.
clock_windows() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
        xprop -id "$id" WM_CLASS 2>/dev/null | grep -q '= "ravix", "ravix"$' && echo "$id"
    done
}

AGAIN_STATUS=
AGAIN_ERR=$DESKTOP_DIR/log/again.err
# start_again [ARGUMENT...]: starts the clock once more and waits for that start to end;
# sets AGAIN_STATUS and keeps its standard error in $AGAIN_ERR.
start_again() {
    AGAIN_STARTED=$(date +%s%N)
    desktop_guard "$RAVIX_BIN" "$@" >>"$DESKTOP_DIR/log/ravix.log" 2>"$AGAIN_ERR" &
    local pid=$!
    desktop_track "$pid"
    process_wait_exit "$pid" || e2e_fail "a second start did not end"
    AGAIN_STATUS=$EXIT_STATUS
    AGAIN_MS=$((($(date +%s%N) - AGAIN_STARTED) / 1000000))
}

# start_hidden_clock: a clock that shows no face, only its tray icon (it maps no window for
# ravix_start to wait for).
start_hidden_clock() {
    store_write TimeType1=2
    desktop_guard "$RAVIX_BIN" >>"$DESKTOP_DIR/log/ravix.log" 2>&1 &
    RAVIX_PID=$!
    desktop_track "$RAVIX_PID"
    wait_for "the hidden clock's tray icon" tray_icon_window || e2e_fail "the hidden clock's tray icon did not appear"
}

expect_one_clock_line() {
    [ "$(wc -l <"$AGAIN_ERR")" = 1 ] && grep -q '^ravix: the clock already runs on this display' "$AGAIN_ERR" ||
        e2e_fail "the second start said: $(cat "$AGAIN_ERR")"
}

# Stacking order, bottom first.
stacked_above() { # stacked_above UPPER LOWER
    local order
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tr '\n' ' ')
    [[ "$order" == *"$2"*"$1"* ]]
}
xlogo_window() {
    xwininfo -root -tree | awk '/"xlogo": \("xlogo" "XLogo"\)/ { print $1 }' | head -n1
}

e2e_log "a second start shows the running clock and ends"
store_write APTOP=0 Wx=100 Wy=100
ravix_start
first=$RAVIX_PID
# Another window over the clock (the clock is not kept above others).
read -r x y w h < <(clock_geometry)
desktop_guard xlogo -geometry "$((w + 40))x$((h + 40))+$((x - 20))+$((y - 20))" >/dev/null 2>&1 &
XLOGO_PID=$!
desktop_track "$XLOGO_PID"
wait_for "xlogo" xlogo_window || e2e_fail "xlogo did not appear"
XLOGO=$(xlogo_window)
wait_for "xlogo above the clock" stacked_above "$XLOGO" "$CLOCK_WINDOW" || e2e_fail "xlogo is not above the clock"
start_again
expect_eq "status of the second start" 0 "$AGAIN_STATUS"
expect_one_clock_line
expect_eq "clock windows" "$CLOCK_WINDOW" "$(clock_windows)"
kill -0 "$first" 2>/dev/null || e2e_fail "the first clock ended"
wait_for "the clock above xlogo" stacked_above "$CLOCK_WINDOW" "$XLOGO" || e2e_fail "the clock was not raised"
e2e_screenshot raised
ravix_stop
desktop_kill "$XLOGO_PID"

settings_dialogs() { xwininfo -root -tree | grep -cF "\"$SETTINGS_TITLE\""; }
settings_dialog_active() { window_active "$(window_titled "$SETTINGS_TITLE")"; }

e2e_log "a second start with --settings opens the running clock's settings dialog, once"
start_hidden_clock
start_again --settings
expect_eq "status of the start with --settings" 0 "$AGAIN_STATUS"
grep -qx 'ravix: the clock already runs on this display; it has been asked to open its settings' "$AGAIN_ERR" ||
    e2e_fail "the start with --settings said: $(cat "$AGAIN_ERR")"
wait_for "the settings dialog" window_titled "$SETTINGS_TITLE" || e2e_fail "--settings opened no settings dialog"
wait_for "the settings dialog to be active" settings_dialog_active || e2e_fail "the settings dialog is not active"
e2e_screenshot settings-from-command-line
# Another window takes the focus; a second --settings brings the same dialog back.
desktop_guard xlogo >/dev/null 2>&1 &
XLOGO_PID=$!
desktop_track "$XLOGO_PID"
wait_for "xlogo" xlogo_window || e2e_fail "xlogo did not appear"
xlogo_active() { window_active "$(xlogo_window)"; }
wait_for "xlogo to be active" xlogo_active || e2e_fail "xlogo did not take the focus"
start_again --settings
expect_eq "status of the second start with --settings" 0 "$AGAIN_STATUS"
wait_for "the settings dialog to come back" settings_dialog_active || e2e_fail "the open dialog did not come to the front"
expect_eq "settings dialogs" 1 "$(settings_dialogs)"
ravix_stop
desktop_kill "$XLOGO_PID"

e2e_log "a first start with --settings opens the dialog at once"
store_write
RAVIX_ARGS=(--settings)
ravix_start
RAVIX_ARGS=()
wait_for "the settings dialog" window_titled "$SETTINGS_TITLE" || e2e_fail "the first start with --settings opened no dialog"
ravix_stop

e2e_log "a hidden clock opens its menu"
start_hidden_clock
start_again
expect_eq "status of the second start" 0 "$AGAIN_STATUS"
expect_one_clock_line
wait_for "the menu" menu_shown || e2e_fail "the hidden clock did not open its menu"
[ -z "$(clock_windows)" ] || e2e_fail "the hidden clock showed a window"
e2e_screenshot hidden-menu
xdotool key Escape
ravix_stop

e2e_log "starts at one moment leave one clock"
store_write
pids=()
for i in 1 2 3; do
    desktop_guard "$RAVIX_BIN" >>"$DESKTOP_DIR/log/ravix.log" 2>"$DESKTOP_DIR/log/start$i.err" &
    pids+=($!)
    desktop_track $!
done
running() {
    local pid n=0
    for pid in "${pids[@]}"; do
        process_runs "$pid" && n=$((n + 1))
    done
    [ "$n" = 1 ]
}
wait_for "two of three starts to end" running || e2e_fail "not exactly one of three starts kept running"
for pid in "${pids[@]}"; do
    if process_runs "$pid"; then
        RAVIX_PID=$pid
    else
        wait "$pid"
        expect_eq "status of a start that found the clock" 0 "$?"
    fi
done
wait_for "the clock window" _clock_window_mapped || e2e_fail "the one clock shows no window"
expect_eq "clock windows" "$CLOCK_WINDOW" "$(clock_windows)"

e2e_log "a clock killed outright does not block the next start"
socket=$(ls "$XDG_RUNTIME_DIR"/ravix-x11-*.socket) || e2e_fail "no socket in the runtime folder"
kill -KILL "$RAVIX_PID"
wait "$RAVIX_PID" 2>/dev/null
no_clock_windows() { [ -z "$(clock_windows)" ]; }
wait_for "the killed clock's window to go" no_clock_windows || e2e_fail "the killed clock's window stayed"
[ -S "$socket" ] || e2e_fail "the killed clock left no socket (nothing stale to test)"
ravix_start
start_again
expect_eq "status of a start after the new clock" 0 "$AGAIN_STATUS"
expect_eq "clock windows" "$CLOCK_WINDOW" "$(clock_windows)"
ravix_stop
[ ! -e "$socket" ] || e2e_fail "the socket stayed after the clock ended"

# A second start must end soon: a few seconds leave room for a loaded machine and still
# tell it from one that waits out its patience (10 s) for an answer that cannot come.
SOON_MS=5000
for taken in 1 3; do
    e2e_log "a folder at the first $taken of the socket's names"
    names=("$socket" "${socket%.socket}-2.socket" "${socket%.socket}-3.socket")
    for name in "${names[@]:0:taken}"; do
        mkdir "$name" && touch "$name/x" || e2e_fail "could not make a folder at $name"
    done
    ravix_start
    start_again
    e2e_log "the second start ended after $AGAIN_MS ms"
    expect_eq "status of the second start" 0 "$AGAIN_STATUS"
    expect_one_clock_line
    [ "$AGAIN_MS" -le "$SOON_MS" ] || e2e_fail "the second start took $AGAIN_MS ms"
    expect_eq "clock windows" "$CLOCK_WINDOW" "$(clock_windows)"
    if [ "$taken" = 1 ]; then
        grep -q 'asked to show itself$' "$AGAIN_ERR" || e2e_fail "the running clock was not reached"
    fi
    ravix_stop
    for name in "${names[@]:0:taken}"; do
        [ -d "$name" ] || e2e_fail "the folder at $name went"
        rm -r "$name"
    done
done

e2e_log "PASS"
