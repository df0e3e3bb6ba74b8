#!/usr/bin/env bash
# Where the clock shows itself: in a Wayland session with XWayland it runs on the X server
# (without handing the platform choice on to the programs it starts); with no display to
# reach it says so in one line and ends with status 1; an unknown option ends it with
# status 2 before it shows anything.
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

# run_briefly [ENV...] [-- ARGUMENTS...]: runs the clock with this environment and these
# arguments, expecting it to end by itself; sets RUN_STATUS, RUN_OUT and RUN_ERR.
run_briefly() {
    local out=$DESKTOP_DIR/log/run.out err=$DESKTOP_DIR/log/run.err env=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        env+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    desktop_guard env "${env[@]}" "$RAVIX_BIN" "$@" >"$out" 2>"$err" &
    RAVIX_PID=$!
    desktop_track "$RAVIX_PID"
    ravix_wait_exit || e2e_fail "the clock kept running with $*"
    RUN_STATUS=$RAVIX_STATUS
    RUN_OUT=$(cat "$out")
    RUN_ERR=$(cat "$err")
    RAVIX_PID=
}

e2e_log "a Wayland session: the clock runs through XWayland"
store_write
unset QT_QPA_PLATFORM
ravix_start WAYLAND_DISPLAY=wayland-ravix-test XDG_SESSION_TYPE=wayland
export QT_QPA_PLATFORM=xcb
[ -n "$CLOCK_WINDOW" ] || e2e_fail "no clock window on the X server"
tr '\0' '\n' <"/proc/$RAVIX_PID/environ" | grep -q '^QT_QPA_PLATFORM=' &&
    e2e_fail "the clock put QT_QPA_PLATFORM into its environment, which the programs it starts inherit"
ravix_stop

e2e_log "no display"
run_briefly -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM
expect_eq "status without a display" 1 "$RUN_STATUS"
expect_eq "message without a display" "ravix: no X display: set DISPLAY, or start ravix inside a graphical session" "$RUN_ERR"
expect_eq "standard output without a display" "" "$RUN_OUT"

e2e_log "a display that does not answer"
run_briefly -u QT_QPA_PLATFORM DISPLAY=:999
expect_eq "status with a display that does not answer" 1 "$RUN_STATUS"
[ "$(echo "$RUN_ERR" | wc -l)" = 1 ] && [[ "$RUN_ERR" == "ravix: cannot open the X display :999: "* ]] ||
    e2e_fail "message with a display that does not answer: '$RUN_ERR'"

e2e_log "a Wayland session without XWayland"
run_briefly -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-ravix-test XDG_SESSION_TYPE=wayland
expect_eq "status without XWayland" 1 "$RUN_STATUS"
[ "$(echo "$RUN_ERR" | wc -l)" = 1 ] && [[ "$RUN_ERR" == "ravix: no X display in this Wayland session"* ]] ||
    e2e_fail "message without XWayland: '$RUN_ERR'"

e2e_log "an unknown option"
windows_before=$(xprop -root _NET_CLIENT_LIST)
run_briefly -- --bogus
expect_eq "status with an unknown option" 2 "$RUN_STATUS"
expect_eq "first line with an unknown option" "ravix: Unknown option 'bogus'." "$(echo "$RUN_ERR" | head -n1)"
expect_eq "usage after it" "Usage: ravix [options]" "$(echo "$RUN_ERR" | sed -n 2p)"
expect_eq "managed windows after it" "$windows_before" "$(xprop -root _NET_CLIENT_LIST)"

e2e_log "PASS"
