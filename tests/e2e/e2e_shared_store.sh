#!/usr/bin/env bash
# One store, shared: two clocks of one user on two displays (the second a bare X server of
# its own), and the user's own edits. On clock A, "12時間表示" and "Ｏ   Ｋ" store
# TimeType2 0; ending clock B (SIGTERM) must not write its 1 back, whether B ends while A
# runs or after A has ended. A hand edit of the store made while a clock runs survives its
# close. Each clock stores its own place.
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

TITLE=$SETTINGS_TITLE
# In the dialog's client area: "12時間表示" on the page "表示", and OK.
HOUR12_AT=(60 90)
OK_AT=(472 44)

dialog_gone() { ! window_titled "$TITLE" >/dev/null; }

# The second display: an X server without window manager or tray.
DISPLAY_B_FD=$DESKTOP_DIR/displayfd-b
: >"$DISPLAY_B_FD"
desktop_guard Xvfb -displayfd 7 -screen 0 800x600x24 -nolisten tcp -noreset 7>"$DISPLAY_B_FD" \
    >"$DESKTOP_DIR/log/xvfb-b.log" 2>&1 &
desktop_track $!
wait_for "the second X server" grep -q '^[0-9][0-9]*$' "$DISPLAY_B_FD" || e2e_fail "the second Xvfb did not start"
DISPLAY_B=":$(head -n1 "$DISPLAY_B_FD")"
B_TRACE=$DESKTOP_DIR/face-trace-b.txt
B_PID=

# start_b: clock B on the second display, started once its first face is traced.
start_b() {
    : >"$B_TRACE"
    desktop_guard env DISPLAY="$DISPLAY_B" RAVIX_TRACE_FACE="$B_TRACE" "$RAVIX_BIN" \
        >>"$DESKTOP_DIR/log/ravix-b.log" 2>&1 &
    B_PID=$!
    desktop_track "$B_PID"
    wait_for "clock B's first face" test -s "$B_TRACE" || e2e_fail "clock B showed no face"
}

# end_clock PID WHAT: SIGTERM, and waits until the clock has ended with status 0.
end_clock() {
    kill -TERM "$1"
    process_wait_exit "$1" || e2e_fail "$2 did not end after SIGTERM"
    expect_eq "$2: exit status" 0 "$EXIT_STATUS"
}

# commit_12_hours_on_a: "12時間表示" on the page "表示" of A's settings dialog, then OK,
# and waits until the store holds it.
commit_12_hours_on_a() {
    local dialog
    open_settings_from_tray
    dialog=$DIALOG
    xdotool key --delay 100 ctrl+Tab
    click_in "$dialog" "${HOUR12_AT[@]}"
    e2e_screenshot twelve-hours-on-a
    click_in "$dialog" "${OK_AT[@]}"
    wait_for "the dialog to close" dialog_gone || e2e_fail "OK did not close the dialog"
    expect_soon "stored TimeType2 after A's OK" 0 store_read TimeType2
}

for order in "B ends first" "A ends first"; do
    e2e_log "case: A stores 12 hours, then $order"
    store_write TimeType2=1 Wx=100 Wy=100
    ravix_start
    start_b
    commit_12_hours_on_a
    a_place=$(clock_xy)
    if [ "$order" = "B ends first" ]; then
        end_clock "$B_PID" "clock B"
        expect_eq "$order: stored TimeType2 after B's end" 0 "$(store_read TimeType2)"
        end_clock "$RAVIX_PID" "clock A"
        expect_eq "$order: A's place" "$a_place" "$(stored_place)"
    else
        end_clock "$RAVIX_PID" "clock A"
        end_clock "$B_PID" "clock B"
        # B stood where the store put it: its own place is the last one written.
        expect_eq "$order: B's place" "100 100" "$(stored_place)"
    fi
    RAVIX_PID=
    B_PID=
    expect_eq "$order: stored TimeType2 at the end" 0 "$(store_read TimeType2)"
done

e2e_log "case: a hand edit while the clock runs survives its close"
store_write FSZ=20 Wx=100 Wy=100
ravix_start
grep -q '^"FSZ"=dword:00000014$' "$STORE_FILE" || e2e_fail "the fixture store holds no FSZ 20"
sed -i 's/^"FSZ"=dword:00000014$/"FSZ"=dword:0000001e/; s|^"UseWav"=""$|"UseWav"="/home/me/chime.wav"|' "$STORE_FILE"
end_clock "$RAVIX_PID" "the clock"
RAVIX_PID=
expect_eq "FSZ edited by hand" 30 "$(store_read FSZ)"
expect_eq "UseWav edited by hand" /home/me/chime.wav "$(store_read UseWav)"
e2e_log "PASS"
