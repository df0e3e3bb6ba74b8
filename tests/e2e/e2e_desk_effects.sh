#!/usr/bin/env bash
# The clock out of the way on the desk, under a compositing window manager (the third
# argument: xfwm4 with its own compositor, or openbox with picom): its opacity read back
# from the window's hint; the see-through background and the outlined digits in a
# screenshot, and a click on a see-through pixel still reaching the clock; the fading under
# the pointer timed from the hint's changes; click-through shown by a click at the
# clock's place reaching the window below, and the tray menu's item taking it back; a
# see-through background turned on at run time; and (openbox) a clear background once the
# compositor has gone.
source "$(dirname "$0")/lib.sh" "$@"
export DESKTOP_WM=${3:?usage: $0 RAVIX_BINARY STORE_TOOL xfwm4|openbox}
export DESKTOP_COMPOSITING=1
E2E_NAME+="-$DESKTOP_WM"
E2E_ARTIFACTS+="-$DESKTOP_WM"
e2e_begin

# The opacity hint of the clock's window as a number (0 to 4294967295), "none" without.
opacity_hint() {
    local value
    value=$(xprop -id "$CLOCK_WINDOW" _NET_WM_WINDOW_OPACITY 2>/dev/null | sed -n 's/^.* = \([0-9]*\)$/\1/p')
    echo "${value:-none}"
}
# The hint that a fraction gives, as Qt writes it.
hint_of() { awk -v f="$1" 'BEGIN { printf "%.0f\n", f * 4294967295 }'; }

# pixel X Y: "r,g,b" of the screen at that point.
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^0,0: (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
# colour_count COLOUR: how many pixels of the clock window have that colour ("r,g,b").
colour_count() {
    local x y w h
    read -r x y w h < <(clock_geometry)
    import -window root -crop "${w}x${h}+${x}+${y}" -depth 8 txt:- 2>/dev/null |
        grep -c "(${1//,/,})" || true
}

# The tray icon's middle: trayer's docked icon, or xfce4-panel, which holds the
# notification area alone.
tray_icon_point() {
    local window x y w h
    case $DESKTOP_WM in
    xfwm4) window=$DESKTOP_PANEL_WINDOW ;;
    *) window=$(tray_icon_window) || return 1 ;;
    esac
    read -r x y w h < <(window_geometry "$window")
    echo $((x + w / 2)) $((y + h / 2))
}
# The clock's own menu from a left click on its tray icon, and its item before the last,
# "マウス操作を透過する".
click_through_from_tray() {
    local ix iy
    wait_for "the tray icon" tray_icon_point || e2e_fail "no tray icon"
    read -r ix iy < <(tray_icon_point)
    pointer_to "$ix" "$iy"
    xdotool click 1
    wait_for "the menu from the tray" menu_shown || e2e_fail "a left click on the tray icon opened no menu"
    e2e_screenshot tray-menu
    xdotool key --delay 100 Up Up Return
    wait_for "the menu to close" no_menu || e2e_fail "the menu's item did not close the menu"
}

BACK=0,255,0  # the face's background (CLBack 0x00ff00)
RIM=255,0,0   # the outline (0x0000ff, stored blue-green-red)
TEXT=0,255,255 # the digits (CLLeter's default)

e2e_log "case: a see-through background and outlined digits"
store_write Wx=300 Wy=200 CLBack=65280 ClearBackground=1 Outline=1 OutlineColour=255 TimeType3=1
ravix_start
e2e_screenshot see-through-outlined
read -r cx cy cw ch < <(clock_geometry)
[ "$(opacity_hint)" = none ] || e2e_fail "an opaque clock has the opacity hint $(opacity_hint)"
# The frame's corner shows the desk beside the clock, not the face's background.
desk=$(pixel $((cx - 3)) "$cy")
expect_soon "the clock's corner, see-through" "$desk" pixel "$cx" "$cy"
[ "$(colour_count "$BACK")" = 0 ] || e2e_fail "the see-through clock shows its background colour"
[ "$(colour_count "$RIM")" -gt 20 ] || e2e_fail "no outline on the digits: $(colour_count "$RIM") pixels"
[ "$(colour_count "$TEXT")" -gt 20 ] || e2e_fail "no digits: $(colour_count "$TEXT") pixels"
# A click on a see-through pixel reaches the clock: its menu opens.
pointer_to "$((cx + 1))" "$((cy + 1))"
xdotool click 3
wait_for "the menu from a see-through pixel" menu_shown || e2e_fail "a right click on a see-through pixel opened no menu"
xdotool key Escape
wait_for "the menu to close" no_menu || e2e_fail "Escape did not close the menu"
ravix_stop

e2e_log "case: opacity, and fading under the pointer"
store_write Wx=300 Wy=200 Opacity=60 FadeUnderPointer=1
pointer_to 5 5
ravix_start
expect_soon "the opacity hint" "$(hint_of 0.6)" opacity_hint
e2e_screenshot opacity-60
# Each change of the hint as xprop hears of it, with the time it came.
SPY=$DESKTOP_DIR/opacity-spy.txt
mkfifo "$DESKTOP_DIR/spy"
stdbuf -oL xprop -spy -id "$CLOCK_WINDOW" _NET_WM_WINDOW_OPACITY >"$DESKTOP_DIR/spy" &
desktop_track $!
while IFS= read -r line; do echo "$EPOCHREALTIME ${line##* = }"; done <"$DESKTOP_DIR/spy" >"$SPY" &
desktop_track $!
wait_for "the spy's first line" test -s "$SPY" || e2e_fail "xprop -spy reported nothing"
# ms_until HINT AFTER: milliseconds from AFTER (seconds) to the spy's first report of HINT
# after it.
ms_until() {
    awk -v hint="$1" -v after="$2" '$2 == hint && $1 >= after { printf "%d\n", ($1 - after) * 1000; found = 1; exit }
        END { if (!found) exit 1 }' "$SPY"
}
read -r cx cy cw ch < <(clock_geometry)
faded=$(hint_of 0.12)
moved=$EPOCHREALTIME
pointer_to "$((cx + cw / 2))" "$((cy + ch / 2))"
wait_for "the faded hint" ms_until "$faded" "$moved" || e2e_fail "the clock did not fade: $(opacity_hint)"
e2e_screenshot faded
fade_ms=$(ms_until "$faded" "$moved")
moved=$EPOCHREALTIME
pointer_to 5 5
wait_for "the hint back" ms_until "$(hint_of 0.6)" "$moved" || e2e_fail "the clock did not come back: $(opacity_hint)"
back_ms=$(ms_until "$(hint_of 0.6)" "$moved")
e2e_log "faded ${fade_ms} ms after the pointer came, back ${back_ms} ms after it left"
[ "$fade_ms" -le 150 ] || e2e_fail "faded only ${fade_ms} ms after the pointer came"
[ "$back_ms" -le 150 ] || e2e_fail "came back only ${back_ms} ms after the pointer left"
ravix_stop

e2e_log "case: click-through, and the tray item as the way back"
store_write Wx=300 Wy=200 ClickThrough=1 FadeUnderPointer=1
ravix_start
read -r cx cy cw ch < <(clock_geometry)
# A window below the clock that records its clicks.
CLICKS=$DESKTOP_DIR/clicks.txt
stdbuf -oL xev -event button -geometry "$((cw + 200))x$((ch + 200))+$((cx - 100))+$((cy - 100))" >"$CLICKS" 2>&1 &
desktop_track $!
below_mapped() { xwininfo -name "Event Tester" 2>/dev/null | grep -q 'Map State: IsViewable'; }
wait_for "the window below" below_mapped || e2e_fail "xev's window did not appear"
e2e_log "the clock at $(clock_geometry), the window below at $(xwininfo -name 'Event Tester' | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print x, y, w, h }')"
presses() { grep -c '^ButtonPress' "$CLICKS" || true; }
# The clock stands above the window below (so that a click there meets the clock first):
# later in the window manager's stacking order, bottom to top.
BELOW=$(xwininfo -name "Event Tester" | awk '/Window id:/ { print $4 }')
clock_on_top() {
    local id n=0 b=0 c=0
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*'); do
        n=$((n + 1))
        [ "$((id))" = "$((BELOW))" ] && b=$n
        [ "$((id))" = "$((CLOCK_WINDOW))" ] && c=$n
    done
    [ "$b" -gt 0 ] && [ "$c" -gt "$b" ]
}
wait_for "the clock above the window below" clock_on_top || e2e_fail "the clock is not above the window below"
pointer_to "$((cx + cw / 2))" "$((cy + ch / 2))"
expect_soon "the faded clock under the pointer" "$(hint_of 0.2)" opacity_hint
xdotool click 1
expect_soon "the click reaching the window below" 1 presses
xdotool click 3
expect_soon "the right click reaching the window below" 2 presses
no_menu || e2e_fail "a click through the clock opened its menu"
e2e_screenshot click-through
click_through_from_tray
# Taken back: the clock takes the clicks again, and stored it.
expect_soon "click-through stored off" 0 store_read ClickThrough
pointer_to "$((cx + cw / 2))" "$((cy + ch / 2))"
xdotool click 3
wait_for "the clock's menu from the face" menu_shown || e2e_fail "the clock took no click after the tray item"
[ "$(presses)" = 2 ] || e2e_fail "the window below still got the click: $(presses) presses"
xdotool key Escape
wait_for "the menu to close" no_menu || e2e_fail "Escape did not close the menu"
# And on again from the tray.
click_through_from_tray
expect_soon "click-through stored on" 1 store_read ClickThrough
pointer_to "$((cx + cw / 2))" "$((cy + ch / 2))"
xdotool click 1
expect_soon "the click reaching the window below again" 3 presses
ravix_stop

e2e_log "case: a see-through background turned on at run time"
# (xev's window of the case before stays, for the screenshot to show what lies below.)
# The window is made anew for it: where it stood, on every workspace, above the others,
# out of the taskbar, at its opacity, and still letting the mouse through (the frame too).
store_write Wx=300 Wy=200 Opacity=60 ClickThrough=1
ravix_start
OLD=$CLOCK_WINDOW
OLD_GEOMETRY=$(clock_geometry)
desk_state() { echo "$(xprop -id "$CLOCK_WINDOW" _NET_WM_DESKTOP | sed 's/.* = //') $(clock_wm_state | sort | tr '\n' ' ')"; }
OLD_STATE=$(desk_state)
e2e_log "before: $OLD $OLD_GEOMETRY $OLD_STATE"
TITLE="ポラベル - 設定"
# The way back that needs no click on the clock.
"$RAVIX_BIN" --settings >>"$DESKTOP_DIR/log/ravix-settings.log" 2>&1
wait_for "the settings dialog" window_titled "$TITLE" || e2e_fail "ravix --settings opened no dialog"
DIALOG=$(window_titled "$TITLE")
wait_for "the dialog to be active" window_active "$DIALOG" || e2e_fail "the dialog never became active"
# The page デスクトップ (the seventh), its box 背景を透明にする and 更　　新, where the
# dialog's fixed layout has them.
xdotool key --delay 100 ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab
read -r dx dy dw dh < <(window_geometry "$DIALOG")
pointer_to $((dx + 28)) $((dy + 108))
xdotool click 1
pointer_to $((dx + 472)) $((dy + 92))
xdotool click 1
remade() {
    local id
    for id in $(_windows_of_pid "$RAVIX_PID"); do
        [ "$id" != "$OLD" ] || continue
        xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -qF "$TITLE" && continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        CLOCK_WINDOW=$id
        return 0
    done
    return 1
}
wait_for "the clock window made anew" remade || e2e_fail "the clock window was not made anew"
xwininfo -id "$CLOCK_WINDOW" | grep -q 'Depth: 32' || e2e_fail "the new clock window has no alpha channel"
# The dialog, made anew with it, is shown as it was.
wait_for "the dialog again" window_titled "$TITLE" || e2e_fail "the settings dialog went with the old clock window"
DIALOG=$(window_titled "$TITLE")
expect_soon "the new window's place" "$OLD_GEOMETRY" clock_geometry
expect_soon "the new window's desk state" "$OLD_STATE" desk_state
expect_soon "the new window's opacity" "$(hint_of 0.6)" opacity_hint
read -r cx cy cw ch < <(clock_geometry)
wmctrl -i -c "$DIALOG"
pointer_to "$((cx + cw / 2))" "$((cy + ch / 2))"
under_pointer() { xdotool getmouselocation | sed -n 's/.*window:\([0-9]*\).*/\1/p'; }
frame=$(xwininfo -id "$CLOCK_WINDOW" -tree | awk '/Parent window id:/ { print $4 }')
under=$(under_pointer)
[ "$under" != "$((CLOCK_WINDOW))" ] && [ "$under" != "$((frame))" ] ||
    e2e_fail "the remade clock (or its frame) takes the pointer"
e2e_screenshot remade-see-through
ravix_stop

if [ "$DESKTOP_WM" = openbox ]; then
    e2e_log "case: a clear background without a compositor"
    # picom ends: the clock draws its background colour instead, without a frame.
    for pid in "${DESKTOP_PIDS[@]}"; do
        [ "$(ps -o comm= -p "$pid")" = picom ] && desktop_kill "$pid"
    done
    no_compositor() { ! desktop_composited; }
    wait_for "the compositor to end" no_compositor || e2e_fail "picom still composites"
    store_write Wx=300 Wy=200 CLBack=65280 ClearBackground=1
    ravix_start
    xwininfo -id "$CLOCK_WINDOW" | grep -q 'Depth: 24' || e2e_fail "an alpha channel without a compositor"
    read -r cx cy cw ch < <(clock_geometry)
    expect_soon "the frame in the background colour" "$BACK" pixel "$cx" "$cy"
    e2e_screenshot clear-without-compositor
    ravix_stop
fi
e2e_log "PASS"
