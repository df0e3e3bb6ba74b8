#!/usr/bin/env bash
# The clock moving on the screen: drifting and wrapping at the edges, pinned to a
# corner, and dragged with the mouse (then pulled back inside the screen).
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

# drift_counts AXIS DIR: from the positions sampled so far ($samples), the steps along
# the axis: forward ones, wraps (a jump back by more than half the screen), and any
# movement on the other axis.
drift_counts() {
    awk -v axis="$1" -v dir="$2" -v W="$SCREEN_W" -v H="$SCREEN_H" '
        { a = (axis == "x") ? $1 : $2; b = (axis == "x") ? $2 : $1
          if (NR > 1) {
              d = (a - pa) * dir
              if (d > 0) forward++
              if (d < -((axis == "x") ? W : H) / 2) wraps++
              if (b != pb) other++
          }
          pa = a; pb = b }
        END { print forward + 0, wraps + 0, other + 0 }' <<<"$samples"
}

e2e_log "drifting"
# settings | axis that moves (x/y) | direction (-1 towards 0, +1 away from 0)
drifts=(
    "MRL=1 MoveW1=40 MSP=50 Wx=500 Wy=300 | x | -1"
    "MUD=1 MoveW2=30 MSP=50 Wx=500 Wy=300 | y | 1"
)
for row in "${drifts[@]}"; do
    IFS='|' read -r settings axis dir <<<"$row"
    axis=$(echo $axis) dir=$(echo $dir)
    e2e_log "case: $row"
    # shellcheck disable=SC2086
    store_write $settings
    ravix_start_moving
    # Sampled until it has made 15 steps forward and wrapped at the edge at least once.
    samples=$(clock_geometry)
    deadline=$((SECONDS + E2E_DEADLINE))
    while read -r forward wraps other < <(drift_counts "$axis" "$dir"); [ "$forward" -lt 15 ] || [ "$wraps" -lt 1 ]; do
        [ "$SECONDS" -lt "$deadline" ] ||
            e2e_fail "$row: $forward forward steps and $wraps wraps in ${E2E_DEADLINE}s: $(echo $samples)"
        sleep 0.05
        samples+=$'\n'$(clock_geometry)
    done
    ravix_stop
    expect_eq "$row: moves on the other axis" 0 "$other"
done

e2e_log "a drifting clock that grows"
# The face grows (a larger font made live from the settings dialog) while the clock
# drifts: the window widens where the drift has put it. The resize goes out with the
# place the clock's toolkit holds for the window, so a place left behind by the drift
# would show as a jump back, however short: every place the window manager gives the
# window's frame is watched.
store_write FSZ=20 MRL=1 MoveW1=10 MSP=400 Wx=600 Wy=300
ravix_start_moving
drifted_from() { read -r x _ < <(clock_xy); [ "$x" -le "$1" ]; }
wait_for "the clock to drift" drifted_from 570 || e2e_fail "the clock did not drift: $(clock_xy)"
read -r _ _ width _ < <(clock_geometry)
open_settings_from_tray
dialog=$DIALOG
places=$DESKTOP_DIR/places.txt
# The window manager's frame around the window: it is what moves on the screen.
frame=$(xwininfo -id "$CLOCK_WINDOW" -children | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
stdbuf -oL xev -id "$frame" -event structure >"$places" 2>/dev/null &
watcher=$!
desktop_track "$watcher"
# To the page "表示", back to its font bar, at its largest; then Update.
xdotool key --delay 100 ctrl+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab End
click_in "$dialog" 472 92
# "X Y W" of each place the window manager gave the window.
given() { grep -A1 'ConfigureNotify' "$places" | sed -n 's/.*(\(-*[0-9]*\),\(-*[0-9]*\)), width \([0-9]*\).*/\1 \2 \3/p'; }
grown_and_moved_on() { [ "$(given | awk -v w="$width" '$3 > w' | cut -d' ' -f1 | uniq | wc -l)" -ge 3 ]; }
wait_for "the clock to grow and drift on" grown_and_moved_on ||
    e2e_fail "the clock did not grow and drift on: $(given | tr '\n' ';')"
desktop_kill "$watcher"
ravix_stop
# Leftwards only, on its row.
backwards=$(given | awk 'NR > 1 && $1 > px { n++ } { px = $1 } END { print n + 0 }')
expect_eq "steps back while the clock grew: $(given | tr '\n' ';')" 0 "$backwards"
expect_eq "rows the clock stood on" 1 "$(given | cut -d' ' -f2 | sort -u | wc -l)"

e2e_log "pinned"
# corner flags | expected corner (L/R, T/B)
pins=(
    "fixvxy1=1 fixvxy2=1 | R B"
    "fixvxy1=0 fixvxy4=1 | L B"
)
for row in "${pins[@]}"; do
    IFS='|' read -r flags corner <<<"$row"
    read -r cx cy <<<"$corner"
    e2e_log "case: $row"
    # shellcheck disable=SC2086
    store_write fixviewxy=1 $flags MRL=1 MoveW1=40 MSP=50 Wx=300 Wy=300
    ravix_start
    ex=0 ey=0
    [ "$cx" = R ] && ex=R
    [ "$cy" = B ] && ey=B
    expect_soon "pinned clock ($flags)" "$ex $ey" clock_place
    # It stays there while the clock runs on (its motion steps come many times a second).
    wait_for_face $(($(date +%s) + 2))
    expect_eq "pinned clock two seconds later ($flags)" "$ex $ey" "$(clock_place)"
    ravix_stop
done

e2e_log "dragging"
# start left | pointer movement dx dy | expected left, top ("+": start plus the
# movement, R: flush with the right edge, as the clock is pulled back onto the screen)
drags=(
    "300 | 120 70 | + +"
    "800 | 200 -30 | R +"
)
for row in "${drags[@]}"; do
    IFS='|' read -r wx movement where <<<"$row"
    read -r dx dy <<<"$movement"
    read -r ex ey <<<"$where"
    e2e_log "case: $row"
    store_write Wx=$wx Wy=300
    ravix_start
    expect_soon "start position" "$((wx)) 300" clock_xy
    # Held near the face's left edge, so that a drag to the right can leave the clock
    # partly off the screen while the pointer stays on it.
    clock_grab
    clock_drag_by "$dx" "$dy" 5
    xdotool mouseup 1
    [ "$ex" = + ] && ex=$((FROM_X + dx))
    [ "$ey" = + ] && ey=$((FROM_Y + dy))
    expect_soon "clock dragged by ($dx, $dy) from ($FROM_X, $FROM_Y)" "$ex $ey" clock_place
    ravix_stop
done
e2e_log "PASS"
