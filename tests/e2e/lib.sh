#!/usr/bin/env bash
# Shared by the end-to-end tests: a private desktop, the clock started on it with a
# fixture store, and small readers of what a user sees (window geometry, window-manager
# state, the tray) and of what the clock stored.
#
# A test script starts with
#   source "$(dirname "$0")/lib.sh" "$@"     # arguments: RAVIX_BINARY STORE_TOOL
#   e2e_begin                                # a fresh desktop
# and uses store_write / ravix_start / clock_geometry ... ; e2e_fail ends it with a
# screenshot in $E2E_ARTIFACTS.

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=desktop.sh
source "$E2E_DIR/desktop.sh"

RAVIX_BIN=${1:-${RAVIX_BIN:-}}
RAVIX_STORE_TOOL=${2:-${RAVIX_STORE_TOOL:-}}
E2E_NAME=$(basename "$0" .sh)
E2E_ARTIFACTS=${E2E_ARTIFACTS:-${TMPDIR:-/tmp}/ravix-e2e-artifacts}/$E2E_NAME
RAVIX_PID=
CLOCK_WINDOW=

if [ ! -x "$RAVIX_BIN" ] || [ ! -x "$RAVIX_STORE_TOOL" ]; then
    echo "usage: $0 RAVIX_BINARY STORE_TOOL (got '$RAVIX_BIN' '$RAVIX_STORE_TOOL')" >&2
    exit 2
fi

e2e_log() { echo "[$E2E_NAME] $*"; }

e2e_screenshot() {
    local name=$1
    mkdir -p "$E2E_ARTIFACTS"
    import -window root "$E2E_ARTIFACTS/$name.png" 2>/dev/null && e2e_log "screenshot: $E2E_ARTIFACTS/$name.png"
}

# e2e_fail MESSAGE: reports, keeps a screenshot and the window tree, and ends the test.
e2e_fail() {
    echo "[$E2E_NAME] FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && [ -n "${DESKTOP_DIR:-}" ]; then
        e2e_screenshot failure
        xwininfo -root -tree >"$E2E_ARTIFACTS/window-tree.txt" 2>&1
        [ -f "$DESKTOP_DIR/log/ravix.log" ] && cp "$DESKTOP_DIR/log/ravix.log" "$E2E_ARTIFACTS/"
        [ -f "$DESKTOP_DIR/log/ravix.log" ] && tail -n 20 "$DESKTOP_DIR/log/ravix.log" >&2
    fi
    exit 1
}

# expect_eq WHAT EXPECTED ACTUAL
expect_eq() {
    [ "$2" = "$3" ] || e2e_fail "$1: expected '$2', got '$3'"
}

e2e_begin() {
    desktop_start || { echo "[$E2E_NAME] FAIL: the private desktop did not start" >&2; exit 1; }
    read -r SCREEN_W SCREEN_H < <(xwininfo -root | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w, h }')
    STORE_FILE=$XDG_CONFIG_HOME/morvane/ravix.reg
    export SCREEN_W SCREEN_H STORE_FILE
}

# store_write [NAME=VALUE...]: a complete store of defaults with these values changed.
store_write() {
    "$RAVIX_STORE_TOOL" write "$STORE_FILE" "$@" || e2e_fail "could not write the fixture store ($*)"
}

# store_read NAME: the value as the clock would load it.
store_read() { "$RAVIX_STORE_TOOL" read "$STORE_FILE" "$1"; }

# Managed top-level windows (the window manager's client list) of one process.
_windows_of_pid() {
    local pid=$1 id
    for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
        if xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$"; then
            echo "$id"
        fi
    done
}

_clock_window_mapped() {
    local id
    id=$(_windows_of_pid "$RAVIX_PID" | head -n1)
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || return 1
    CLOCK_WINDOW=$id
}

# ravix_start [ENV=VALUE...]: starts the clock with the store as it is and waits until
# its window is shown and managed. Sets RAVIX_PID and CLOCK_WINDOW.
ravix_start() {
    desktop_guard env "$@" "$RAVIX_BIN" >>"$DESKTOP_DIR/log/ravix.log" 2>&1 &
    RAVIX_PID=$!
    desktop_track "$RAVIX_PID"
    CLOCK_WINDOW=
    desktop_wait 20 "the clock window" _clock_window_mapped || e2e_fail "the clock window did not appear"
    # The first tick sizes and places the window; give it a moment to settle.
    sleep 0.5
}

# ravix_wait_exit SECONDS: waits for the clock to end and sets RAVIX_STATUS to its exit
# status; fails when it still runs after SECONDS.
ravix_wait_exit() {
    local deadline=$((SECONDS + $1))
    while kill -0 "$RAVIX_PID" 2>/dev/null && [ "$(ps -o stat= -p "$RAVIX_PID" | cut -c1)" != Z ]; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
    wait "$RAVIX_PID"
    RAVIX_STATUS=$?
}

# ravix_stop: ends the clock (if it still runs) before the next case.
ravix_stop() {
    [ -n "$RAVIX_PID" ] && desktop_kill "$RAVIX_PID"
    RAVIX_PID=
    CLOCK_WINDOW=
}

# window_geometry ID: "X Y W H" as seen on the screen.
window_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print x, y, w, h }'
}

clock_geometry() { window_geometry "$CLOCK_WINDOW"; }

# The window-manager state atoms of the clock window, one per line.
clock_wm_state() { xprop -id "$CLOCK_WINDOW" _NET_WM_STATE | grep -o '_NET_WM_STATE_[A-Z_]*'; }

clock_wm_name() { xprop -id "$CLOCK_WINDOW" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }

# Mapped override-redirect windows: menus and tool tips.
popup_windows() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | awk '/^     0x/ { print $1 }'); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        echo "$id"
    done
}

# The clock's mapped menus: its override-redirect windows that are not tool tips (Qt
# types a pop-up menu under X11 as a normal window, so the type cannot tell more).
menu_windows() {
    local id
    for id in $(popup_windows); do
        xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $RAVIX_PID\$" || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_TOOLTIP' && continue
        echo "$id"
    done
}

menu_shown() { [ -n "$(menu_windows)" ]; }

# The clock's window inside trayer's panel (docked tray icon), if any.
tray_icon_window() {
    local id
    [ -n "${DESKTOP_TRAY_WINDOW:-}" ] || return 1
    for id in $(xwininfo -id "$DESKTOP_TRAY_WINDOW" -tree 2>/dev/null | awk '/^ +0x/ { print $1 }'); do
        if xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $RAVIX_PID\$"; then
            xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$id"; return 0; }
        fi
    done
    return 1
}

# pointer_to X Y: moves the pointer there and waits until it has arrived. (xdotool's
# --sync waits for a movement, so it would hang when the pointer is there already.)
pointer_to() {
    local here
    here=$(xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p')
    [ "$here" = "$1 $2" ] && return 0
    xdotool mousemove --sync "$1" "$2"
}

# click_window_center ID BUTTON
click_window_center() {
    local x y w h
    read -r x y w h < <(window_geometry "$1")
    pointer_to $((x + w / 2)) $((y + h / 2))
    xdotool click "$2"
}
