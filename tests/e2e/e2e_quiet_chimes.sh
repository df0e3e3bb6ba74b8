#!/usr/bin/env bash
# The chimes kept silent, as a user hears them on the recorded null sink: a set-time
# chime inside the quiet hours is not heard while the countdown's end inside them is; a
# set-time chime while a full-screen window is active is not heard, and is heard once that
# window is no longer full screen.
source "$(dirname "$0")/lib.sh" "$@"

icon_docked() { tray_icon_window >/dev/null; }
# hour_minute STORE_PREFIX EPOCH: the hour and minute of EPOCH as the store's two values.
hour_minute() { date -d "@$2" "+Quiet${1}Hour=%-H Quiet${1}Minute=%-M"; }

DESKTOP_PULSE=1 e2e_begin
tone_make

e2e_log "case: the quiet hours: the set-time chime is not heard, the countdown's end is"
quiet_span() {
    # From ten minutes before the chime to ten minutes after it (across midnight too).
    # shellcheck disable=SC2046
    set -- $(hour_minute From $(($(date +%s) - 600))) $(hour_minute To $(($(date +%s) + 600)))
    QUIET_SPAN=("$@")
}
quiet_span
record_for_case() { record_start quiet-hours; }
CHIME_BEFORE_START=record_for_case ravix_start_chime 6 UWav=1 UseWav="$TONE" QuietHours=1 "${QUIET_SPAN[@]}" \
    Th=0 Tm=0 Ts=3 TWav=1 TMWav="$TONE"
e2e_log "set time $(face_of "$CHIME_AT"), quiet hours ${QUIET_SPAN[*]}"
wait_for "the icon in trayer's panel" icon_docked || e2e_fail "the tray icon did not dock"
# The chime's second and its hold-off have gone by in silence.
wait_for_face $((CHIME_AT + 3))
expect_eq "bursts of sound by $(face_of $((CHIME_AT + 3))), in the quiet hours" 0 "$(burst_count)"
menu_choose_stimer # ends 3 s later, inside the quiet hours
wait_for_bursts 1 "the end of the countdown in the quiet hours"
expect_bursts 1 "a set-time chime and the countdown's end in the quiet hours"
ravix_stop

# --- A full-screen window -------------------------------------------------------------
USER_WINDOW=
_user_window_mapped() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
        xprop -id "$id" WM_CLASS 2>/dev/null | grep -q '"XLogo"' && { USER_WINDOW=$id; return 0; }
    done
    return 1
}
user_window_active() { window_active "$USER_WINDOW"; }
user_full_screen() { xprop -id "$USER_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
user_not_full_screen() { ! user_full_screen; }
desktop_guard xlogo -geometry 200x150+20+300 >>"$DESKTOP_DIR/log/xlogo.log" 2>&1 &
desktop_track $!
wait_for "xlogo's window" _user_window_mapped || e2e_fail "xlogo's window did not appear"

# full_screen_case add|remove HEARD: the set-time chime with xlogo active and made full
# screen, or not; heard (1) or not (0).
full_screen_case() {
    local change=$1 heard=$2
    e2e_log "case: the set-time chime with xlogo active, full screen: $change"
    wmctrl -i -r "$USER_WINDOW" -b "$change,fullscreen"
    if [ "$change" = add ]; then
        wait_for "xlogo to be full screen" user_full_screen || e2e_fail "xlogo did not become full screen"
    else
        wait_for "xlogo to leave full screen" user_not_full_screen || e2e_fail "xlogo stayed full screen"
    fi
    xdotool windowactivate "$USER_WINDOW" 2>/dev/null
    wait_for "xlogo to be active" user_window_active || e2e_fail "xlogo never became active"
    record_for_case() { record_start "full-screen-$change"; }
    CHIME_BEFORE_START=record_for_case ravix_start_chime 6 UWav=1 UseWav="$TONE" QuietWhileFullScreen=1
    # The clock takes no focus: xlogo is still the active window, as the user left it.
    wait_for_face $((CHIME_AT - 1))
    user_window_active || e2e_fail "xlogo lost the focus to $(xdotool getactivewindow 2>/dev/null)"
    wait_for_face $((CHIME_AT + 3))
    user_window_active || e2e_fail "xlogo lost the focus at the chime"
    expect_bursts "$heard" "a set-time chime, xlogo full screen: $change"
    ravix_stop
}
full_screen_case add 0
full_screen_case remove 1
e2e_log "PASS"
