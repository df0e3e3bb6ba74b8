#!/usr/bin/env bash
# The clock on a desktop of two monitors side by side, 1280 x 1024 each, the left one
# primary, as RandR reports them: it starts on the second one, is dropped there and
# drifts within it, each time staying and storing its place there. When that monitor is
# taken away under it, it stands in on the one left and keeps its place, which it returns
# to when the monitor comes back, even smaller; standing, drifting and pinned, also with a
# third monitor where the window manager's own rescue would take it elsewhere.
source "$(dirname "$0")/lib.sh" "$@"
export DESKTOP_SIZE=3840x1024
e2e_begin

monitors_set LEFT 1280/338x1024/270+0+0 RIGHT 1280/338x1024/270+1280+0

e2e_log "case: started on the second monitor"
store_write Wx=1800 Wy=300
ravix_start
expect_eq "start place" "1800 300" "$(clock_xy)"
e2e_screenshot second-monitor
ravix_end
expect_eq "stored place" "1800 300" "$(stored_place)"

e2e_log "case: dropped on the second monitor"
store_write Wx=1100 Wy=300
ravix_start
# It does not snap back to the first monitor's edge once the tick after the drop has run.
clock_drop_by 300 0 3
ravix_end
expect_eq "stored place" "$DROPPED" "$(stored_place)"

e2e_log "case: drifting within the second monitor"
store_write MRL=1 MoveW1=40 MSP=50 Wx=1500 Wy=300
ravix_start_moving
# Sampled until it has wrapped twice: jumped back right by more than half a monitor.
wrapped_twice() { awk 'NR > 1 && $1 - px > 640 { n++ } { px = $1 } END { exit !(n >= 2) }' <<<"$SAMPLES"; }
clock_sample_until "no two wraps" wrapped_twice
samples=$SAMPLES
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

e2e_log "case: the monitor plugged in again: the clock returns to its place"
right_monitor() { xrandr --setmonitor RIGHT "$1" none || e2e_fail "xrandr could not set up the right monitor ($1)"; }
right_monitor 1280/338x1024/270+1280+0
expect_soon "the clock back on its monitor" "2300 300" clock_xy
ravix_end
expect_eq "stored place" "2300 300" "$(stored_place)"

e2e_log "case: started while its monitor is gone, closed untouched"
xrandr --delmonitor RIGHT || e2e_fail "xrandr could not take the right monitor away"
store_write Wx=2300 Wy=300
ravix_start
wait_for "the clock standing in on the monitor left" on_the_left || e2e_fail "the clock stands at $(clock_geometry)"
ravix_end
expect_eq "stored place" "2300 300" "$(stored_place)"

e2e_log "case: started while its monitor is gone, back when it comes"
ravix_start
wait_for "the clock standing in on the monitor left" on_the_left || e2e_fail "the clock stands at $(clock_geometry)"
right_monitor 1280/338x1024/270+1280+0
expect_soon "the clock back on its monitor" "2300 300" clock_xy
ravix_stop

e2e_log "case: its monitor resized (taken away and set up smaller)"
store_write Wx=2300 Wy=300
ravix_start
xrandr --delmonitor RIGHT || e2e_fail "xrandr could not take the right monitor away"
wait_for "the clock onto the monitor left" on_the_left || e2e_fail "the clock stands at $(clock_geometry)"
right_monitor 640/169x512/135+1280+0
# Pulled inside its monitor, which no longer reaches the place.
on_the_small_one() { read -r x y w _ < <(clock_geometry); [ "$((x + w)) $y" = "1920 300" ]; }
wait_for "the clock back on its smaller monitor" on_the_small_one || e2e_fail "the clock stands at $(clock_geometry)"
ravix_stop
xrandr --delmonitor RIGHT && right_monitor 1280/338x1024/270+1280+0

# Three monitors side by side: the nearest to a monitor that goes is not the only one
# left. (openbox moves a window off a monitor that goes onto one of its own choosing.)
xrandr --setmonitor FAR 1280/338x1024/270+2560+0 none || e2e_fail "xrandr could not set up a third monitor"
three_monitors() { [ "$(xrandr --listmonitors | grep -c '^ [0-9]:')" = 3 ]; }
wait_for "three monitors" three_monitors || e2e_fail "the monitors: $(xrandr --listmonitors)"
far_monitor() { xrandr --setmonitor FAR 1280/338x1024/270+2560+0 none || e2e_fail "xrandr could not set up the far monitor"; }

# sample_within LEFT RIGHT COUNT: COUNT places of the clock, each within LEFT..RIGHT, and
# not all the same.
sample_within() {
    local samples x y w _ i
    samples=$(clock_geometry)
    for ((i = 1; i < $3; i++)); do
        sleep 0.05
        samples+=$'\n'$(clock_geometry)
    done
    awk -v l="$1" -v r="$2" '$1 < l || $1 + $3 > r { bad = 1 } { seen[$1] = 1 } END { n = 0; for (x in seen) n++; exit bad || n < 2 }' <<<"$samples" ||
        e2e_fail "drifting within $1..$2: $(echo $samples)"
}
within() { read -r x _ w _ < <(clock_geometry); [ "$x" -ge "$1" ] && [ "$((x + w))" -le "$2" ]; }

e2e_log "case: drifting while its monitor goes and comes back"
store_write MRL=1 MoveW1=10 MSP=50 Wx=3500 Wy=300
ravix_start_moving
wait_for "the drift on the far monitor" within 2560 3400 || e2e_fail "the clock stands at $(clock_geometry)"
xrandr --delmonitor FAR || e2e_fail "xrandr could not take the far monitor away"
wait_for "the clock on the middle monitor" within 1280 2560 || e2e_fail "the clock stands at $(clock_geometry)"
sample_within 1280 2560 20
e2e_screenshot drifting-monitor-taken-away
far_monitor
wait_for "the clock back on its monitor" within 2560 3840 || e2e_fail "the clock stands at $(clock_geometry)"
sample_within 2560 3840 20
ravix_end
read -r stored_x stored_y < <(stored_place)
[ "$stored_x" -ge 2560 ] && [ "$stored_y" = 300 ] || e2e_fail "stored place $stored_x $stored_y is off the far monitor"

e2e_log "case: pinned while its monitor goes and comes back"
store_write fixviewxy=1 fixvxy2=1 MSP=50 Wx=3000 Wy=300
ravix_start_moving
corner() { read -r x y w h < <(clock_geometry); [ "$((x + w)) $((y + h))" = "$1 1024" ]; }
wait_for "the clock in its monitor's corner" corner 3840 || e2e_fail "the clock stands at $(clock_geometry)"
xrandr --delmonitor FAR || e2e_fail "xrandr could not take the far monitor away"
wait_for "the clock in the middle monitor's corner" corner 2560 || e2e_fail "the clock stands at $(clock_geometry)"
far_monitor
wait_for "the clock back in its monitor's corner" corner 3840 || e2e_fail "the clock stands at $(clock_geometry)"
read -r x y w h < <(clock_geometry)
ravix_end
expect_eq "stored place" "$x $y" "$(stored_place)"
e2e_log "PASS"
