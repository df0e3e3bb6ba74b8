#!/usr/bin/env bash
# The frame around the face shows whether the clock is the active program: the style's
# highlight while one of its windows is active (its settings dialog), grey while another
# window is active. The clock window itself never takes the focus: not at its start, not
# on a click, not when the window manager is asked to activate it (as a taskbar or pager
# asks). Activation by a click and by the window manager. How soon the frame follows is
# logged; the test waits for it up to the deadline (speed belongs to the benchmarks).
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

# Qt's own palette on a desktop without a platform theme: the highlight is the same for
# active and inactive windows, so the clock's inactive frame is its own grey.
ACTIVE="48,140,198"
INACTIVE="128,128,128"

OTHER_PID=
OTHER_WINDOW=

# xlogo sets no _NET_WM_PID: its window is the managed one of class XLogo.
_other_window_mapped() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
        xprop -id "$id" WM_CLASS 2>/dev/null | grep -q '"XLogo"' || continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        OTHER_WINDOW=$id
        return 0
    done
    return 1
}

# The actions, each a user's way of making the clock or the other window active.
start_other() {
    desktop_guard xlogo -geometry 120x120+20+600 >>"$DESKTOP_DIR/log/xlogo.log" 2>&1 &
    OTHER_PID=$!
    desktop_track "$OTHER_PID"
    wait_for "the other window" _other_window_mapped || e2e_fail "xlogo's window did not appear"
}
click_face() { click_window_center "$CLOCK_WINDOW" 1; }
click_other() { click_window_center "$OTHER_WINDOW" 1; }
wm_activates_clock() { xdotool windowactivate "$CLOCK_WINDOW"; }
wm_activates_other() { xdotool windowactivate "$OTHER_WINDOW"; }
SETTINGS=
# The settings dialog from the face's menu, and the window manager's activation of it.
open_settings() {
    click_window_center "$CLOCK_WINDOW" 3
    wait_for "the menu" menu_shown || e2e_fail "a right click on the face opened no menu"
    xdotool key --delay 100 Down Return
    wait_for "the settings dialog" window_titled "ポラベル - 設定" || e2e_fail "'ポラベルの設定' opened no dialog"
    SETTINGS=$(window_titled "ポラベル - 設定")
}
wm_activates_settings() { xdotool windowactivate "$SETTINGS"; }

# The distinct colours of the frame's pixels (the outer two rows and columns of the
# clock window), as "r,g,b", one per line.
frame_colours() {
    local x y w h
    read -r x y w h < <(clock_geometry)
    import -window root -crop "${w}x${h}+${x}+${y}" -depth 8 txt:- 2>/dev/null | awk -v w="$w" -v h="$h" -F'[,:() ]+' '
        /^#/ { next }
        { px = $1; py = $2
          if (px < 2 || py < 2 || px >= w - 2 || py >= h - 2) print $3 "," $4 "," $5 }' | sort -u
}

frame_is() { [ "$(frame_colours)" = "$1" ]; }

# action | expected frame colour
cases=(
    "click_face | $INACTIVE"
    "wm_activates_clock | $INACTIVE"
    "open_settings | $ACTIVE"
    "click_other | $INACTIVE"
    "wm_activates_settings | $ACTIVE"
    "wm_activates_other | $INACTIVE"
)

store_write Wx=100 Wy=200
start_other
ravix_start
# The clock ticks at every second: once it has shown a later one, it has heard of every
# change of the focus before.
ticked_on() { wait_for_face $(($(date +%s) + 1)); }
ticked_on
# The window that had the focus keeps it: the clock starts inactive.
frame_is "$INACTIVE" || e2e_fail "frame of the newly started clock: expected '$INACTIVE', got '$(frame_colours | tr '\n' ' ')'"

for row in "${cases[@]}"; do
    IFS='|' read -r action expected <<<"$row"
    read -r action <<<"$action"
    read -r expected <<<"$expected"
    e2e_log "case: $row"
    "$action"
    # A frame that is to stay as it is: once the clock has ticked on.
    [ "$(frame_colours)" = "$expected" ] && ticked_on
    start=$(date +%s%N)
    wait_for "the frame $expected" frame_is "$expected" ||
        e2e_fail "$action: frame still '$(frame_colours | tr '\n' ' ')', expected '$expected'"
    e2e_log "$action: frame $expected after $((($(date +%s%N) - start) / 1000000)) ms"
done
ravix_stop
e2e_log "PASS"
