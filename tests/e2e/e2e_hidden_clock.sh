#!/usr/bin/env bash
# A hidden clock (TimeType1 2) shows nothing on the screen. With Ibar 1 it keeps its
# taskbar entry, titled "ポラベル " with the empty face; with Ibar 0 it has none; any other
# value leaves the entry made at start, with the program's title.
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

# The clock's windows the window manager lists (the taskbar shows these).
listed() { _windows_of_pid "$RAVIX_PID"; }

# The clock's top-level windows that can be seen on the screen.
viewable() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | awk '/^     0x/ { print $1 }'); do
        xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $RAVIX_PID\$" || continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
    done
}

unlisted() { [ -z "$(listed)" ]; }
unseen() { [ -z "$(viewable)" ]; }

# titled_hidden_entry TITLE: the clock is listed, iconified, under that title.
titled_hidden_entry() {
    local id
    id=$(listed | head -n1)
    [ -n "$id" ] && xprop -id "$id" _NET_WM_NAME | grep -qF "= \"$1\"" &&
        xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN
}

# Ibar | the title of its taskbar entry, or none
cases=(
    "1 | ポラベル "
    "0 |"
    "2 | ポラベル Ver 1.98"
)
for row in "${cases[@]}"; do
    IFS='|' read -r ibar entry <<<"$row"
    ibar=$(echo $ibar) entry=${entry# }
    e2e_log "case: $row"
    store_write TimeType1=2 Ibar="$ibar"
    FACE_TRACE=$DESKTOP_DIR/face-trace.txt
    : >"$FACE_TRACE"
    desktop_guard env RAVIX_TRACE_FACE="$FACE_TRACE" "$RAVIX_BIN" >>"$DESKTOP_DIR/log/ravix.log" 2>&1 &
    RAVIX_PID=$!
    desktop_track "$RAVIX_PID"
    # The window is shown at the start and hidden by the first tick.
    wait_for "the first tick" test -s "$FACE_TRACE" || e2e_fail "Ibar=$ibar: the clock did not tick"
    if [ -n "$entry" ]; then
        wait_for "the hidden clock's taskbar entry" titled_hidden_entry "$entry" ||
            e2e_fail "Ibar=$ibar: no iconified entry titled '$entry' among '$(listed)'"
    else
        wait_for "no taskbar entry" unlisted || e2e_fail "Ibar=$ibar: the hidden clock is listed: $(listed)"
    fi
    wait_for "nothing on the screen" unseen ||
        e2e_fail "Ibar=$ibar: the hidden clock shows windows $(viewable)"
    kill -0 "$RAVIX_PID" || e2e_fail "Ibar=$ibar: the clock ended"
    e2e_screenshot "hidden-ibar-$ibar"
    ravix_stop
done
e2e_log "PASS"
