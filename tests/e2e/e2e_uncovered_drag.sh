#!/usr/bin/env bash
# Dragging the clock across screen that no monitor covers (the third argument: openbox,
# xfwm4 or kwin): a monitor of 1280 x 1024 with a lower one of 1280 x 600 on its right,
# which leaves the bottom right of the screen uncovered. The clock follows the pointer as
# closely as the window manager lets it (openbox keeps a window partly on a monitor),
# never jumps away from it, follows it exactly again where a monitor is, and dropped in
# the uncovered corner lands flush on the nearest monitor.
source "$(dirname "$0")/lib.sh" "$@"
export DESKTOP_WM=${3:?usage: $0 RAVIX_BINARY STORE_TOOL openbox|xfwm4|kwin}
E2E_NAME+="-$DESKTOP_WM"
E2E_ARTIFACTS+="-$DESKTOP_WM"
export DESKTOP_SIZE=2560x1024
e2e_begin

monitors_set LEFT 1280/338x1024/270+0+0 LOW 1280/338x600/159+1280+0

# xfwm4 and KWin let a window stand on no monitor; openbox keeps part of it on one.
exact=1
[ "$DESKTOP_WM" = openbox ] && exact=0

# The clock has asked to stand with its left edge at X (Qt's size hints tell it).
asked_at() { [ "$(_clock_asked_geometry | cut -d' ' -f1)" = "$1" ]; }

store_write Wx=1100 Wy=800
ravix_start
# Held near the face's left edge, so that the window reaches into the uncovered corner
# while the pointer is there.
clock_grab
read -r px py x0 y0 w h <<<"$GRAB_X $GRAB_Y $FROM_X $FROM_Y $FROM_W $FROM_H"

e2e_log "case: into the uncovered corner"
# The window's left edge with the pointer at each of these offsets to the right: on the
# left monitor, then into the corner that no monitor covers.
last=$x0
for dx in 50 87 150 200 250 300; do
    pointer_to $((px + dx)) "$py"
    asked=$((x0 + dx))
    if [ $((asked + w)) -le 1280 ] || [ "$exact" = 1 ]; then
        expect_soon "the clock with the pointer" "$asked $y0" clock_xy
    else
        # Wherever the window manager holds it: never past the pointer, never back.
        wait_for "the clock to ask for the pointer's place" asked_at "$asked" ||
            e2e_fail "the clock did not follow the pointer: it asked for $(_clock_asked_geometry)"
    fi
    read -r x y _ < <(clock_geometry)
    e2e_log "pointer +$dx: asked $asked, stands at $x $y"
    [ "$y" = "$y0" ] || e2e_fail "the clock left the pointer's row: $x $y"
    [ "$x" -le "$asked" ] || e2e_fail "the clock jumped past the pointer: asked $asked, stands at $x"
    [ "$x" -ge "$last" ] || e2e_fail "the clock went back from $last to $x while the pointer went on"
    last=$x
done
e2e_screenshot dragged-into-the-corner

e2e_log "case: up onto the lower monitor: the clock follows the pointer again"
pointer_to $((px + 300)) $((py - 260))
expect_soon "the clock on the lower monitor" "$((x0 + 300)) $((y0 - 260))" clock_xy

e2e_log "case: dropped in the uncovered corner, nearer the left monitor"
pointer_to $((px + 250)) $((py - 13))
xdotool mouseup 1
expect_soon "the clock flush with the left monitor's edge" "$((1280 - w)) $((y0 - 13))" clock_xy
e2e_screenshot dropped-flush
ravix_end
expect_eq "stored place" "$((1280 - w)) $((y0 - 13))" "$(stored_place)"

e2e_log "case: dropped in the uncovered corner, nearer the lower monitor"
store_write Wx=1500 Wy=300
ravix_start
clock_grab
read -r px py x0 y0 w h <<<"$GRAB_X $GRAB_Y $FROM_X $FROM_Y $FROM_W $FROM_H"
pointer_to "$px" $((py + 160))
pointer_to "$px" $((py + 320))
xdotool mouseup 1
expect_soon "the clock flush with the lower monitor's bottom" "$x0 $((600 - h))" clock_xy
ravix_end
expect_eq "stored place" "$x0 $((600 - h))" "$(stored_place)"
e2e_log "PASS"
