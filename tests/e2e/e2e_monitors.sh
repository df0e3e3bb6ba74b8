#!/usr/bin/env bash
# The clock on a desktop of two monitors side by side, 1280 x 1024 each, the left one
# primary, as RandR reports them: it starts on the second one, is dropped there and
# drifts within it, each time staying and storing its place there; and when that monitor
# is taken away under it, it comes onto the one left.
source "$(dirname "$0")/lib.sh" "$@"
export DESKTOP_SIZE=2560x1024
e2e_begin

xrandr --setmonitor LEFT 1280/338x1024/270+0+0 screen &&
    xrandr --setmonitor RIGHT 1280/338x1024/270+1280+0 none || e2e_fail "xrandr could not set up two monitors"
two_monitors() { [ "$(xrandr --listmonitors | awk '/^ [0-9]:/ { print $2, $3 }' | xargs)" = "LEFT 1280/338x1024/270+0+0 RIGHT 1280/338x1024/270+1280+0" ]; }
wait_for "two monitors" two_monitors || e2e_fail "the monitors: $(xrandr --listmonitors)"

# store_after_end: the clock ended by SIGTERM (which saves, as the menu's quit does);
# prints the stored place.
store_after_end() {
    kill -TERM "$RAVIX_PID"
    ravix_wait_exit || e2e_fail "the clock did not end"
    RAVIX_PID=
    echo "$(store_read Wx) $(store_read Wy)"
}

e2e_log "case: started on the second monitor"
store_write Wx=1800 Wy=300
ravix_start
expect_eq "start place" "1800 300" "$(clock_xy)"
e2e_screenshot second-monitor
expect_eq "stored place" "1800 300" "$(store_after_end)"

e2e_log "case: dropped on the second monitor"
store_write Wx=1100 Wy=300
ravix_start
read -r x y w h < <(clock_geometry)
px=$((x + 5)) py=$((y + h / 2))
pointer_to "$px" "$py"
xdotool mousedown 1
for i in 1 2 3; do
    pointer_to $((px + 100 * i)) "$py"
    expect_soon "the clock during the drag" "$((x + 100 * i)) $y" clock_xy
done
xdotool mouseup 1
# It does not snap back to the first monitor's edge: the menu opened and closed tells
# that the tick after the drop has run.
clock_sync
expect_eq "place after the drop" "$((x + 300)) $y" "$(clock_xy)"
expect_eq "stored place" "$((x + 300)) $y" "$(store_after_end)"

e2e_log "case: drifting within the second monitor"
store_write MRL=1 MoveW1=40 MSP=50 Wx=1500 Wy=300
ravix_start_moving
# Sampled until it has wrapped twice: jumped back right by more than half a monitor.
samples=$(clock_geometry)
wraps() { awk 'NR > 1 && $1 - px > 640 { n++ } { px = $1 } END { print n + 0 }' <<<"$samples"; }
deadline=$((SECONDS + E2E_DEADLINE))
while [ "$(wraps)" -lt 2 ]; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no two wraps in ${E2E_DEADLINE}s: $(echo $samples)"
    sleep 0.05
    samples+=$'\n'$(clock_geometry)
done
ravix_stop
# Every place it stood on lies within the second monitor.
outside=$(awk '$1 < 1280 || $1 + $3 > 2560' <<<"$samples" | head -n1)
expect_eq "a place off the second monitor among $(echo $samples)" "" "$outside"

e2e_log "case: the second monitor taken away under the clock"
store_write Wx=2300 Wy=300
ravix_start
expect_eq "start place" "2300 300" "$(clock_xy)"
xrandr --delmonitor RIGHT || e2e_fail "xrandr could not take the right monitor away"
on_the_left() { read -r x y w _ < <(clock_geometry); [ "$((x + w)) $y" = "1280 300" ]; }
wait_for "the clock onto the monitor left" on_the_left || e2e_fail "the clock stands at $(clock_geometry)"
e2e_screenshot monitor-taken-away
ravix_stop
e2e_log "PASS"
