#!/usr/bin/env bash
# The clock on a screen that Qt scales, as on a laptop at 2x (the X resources' Xft.dpi
# 192) or at a fractional 1.5 (QT_SCALE_FACTOR): every place and step of the clock is
# in Qt's pixels, so it drifts in whole steps along its row and wraps at the screen's
# edges, is dragged with the pointer, and stores the place it stands at, as on a 1x
# screen of the same size in those pixels. The settings dialog fits on the screen. At
# 1.5, on two monitors of 1920 x 1080, the clock stands flush with every edge of its
# monitor in the screen's pixels, and one stored reaching into the gap that Qt's pixels
# leave between the monitors stays on the monitor that holds it.
DESKTOP_SIZE=${DESKTOP_SIZE:-1280x1024}
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

# to_screen VALUE: a place in Qt's pixels in the screen's own, rounded as Qt rounds.
to_screen() { awk -v v="$1" -v f="$SCALE" 'BEGIN { p = v * f; printf "%d\n", (p >= 0) ? int(p + 0.5) : -int(-p + 0.5) }'; }

# drift_check: from the places sampled so far ($samples, "X Y W H" each), the steps to the
# left, the wraps, the steps that are not whole steps of STEP screen pixels, the places off
# the row ROW, and the places that leave the screen.
drift_check() {
    awk -v step="$STEP" -v row="$ROW" -v W="$SCREEN_W" -v H="$SCREEN_H" '
        { if ($2 != row) offrow++
          if ($1 < 0 || $1 + $3 > W || $2 < 0 || $2 + $4 > H) off++
          if (NR > 1) {
              d = px - $1
              if (d > 0) { left++; if (d % step != 0) uneven++ }
              if (d < -W / 2) wraps++
          }
          px = $1 }
        END { print left + 0, wraps + 0, uneven + 0, offrow + 0, off + 0 }' <<<"$samples"
}

# scale | how Qt is told it
scales=(
    "2 | xrdb"
    "1.5 | QT_SCALE_FACTOR"
)
for row in "${scales[@]}"; do
    IFS='|' read -r SCALE how <<<"$row"
    SCALE=$(echo $SCALE) how=$(echo $how)
    e2e_log "scale $SCALE by $how"
    clock_env=()
    if [ "$how" = xrdb ]; then
        echo "Xft.dpi: $(awk -v f="$SCALE" 'BEGIN { print 96 * f }')" | xrdb -merge
    else
        echo "Xft.dpi: 96" | xrdb -merge
        clock_env=(QT_SCALE_FACTOR="$SCALE")
    fi

    e2e_log "case: drift at scale $SCALE"
    # 10 of Qt's pixels a step, which are 20 or 15 of the screen's: whole at either scale.
    store_write MRL=1 MoveW1=10 MSP=50 Wx=360 Wy=150
    ravix_start_moving "${clock_env[@]}"
    STEP=$(to_screen 10) ROW=$(to_screen 150)
    samples=$(clock_geometry)
    deadline=$((SECONDS + E2E_DEADLINE))
    while read -r left wraps uneven offrow off < <(drift_check); [ "$left" -lt 15 ] || [ "$wraps" -lt 1 ]; do
        [ "$SECONDS" -lt "$deadline" ] ||
            e2e_fail "scale $SCALE: $left steps and $wraps wraps in ${E2E_DEADLINE}s: $(echo $samples)"
        sleep 0.05
        samples+=$'\n'$(clock_geometry)
    done
    expect_eq "scale $SCALE: steps that are not whole steps of $STEP: $(echo $samples)" 0 "$uneven"
    expect_eq "scale $SCALE: places off the row $ROW: $(echo $samples)" 0 "$offrow"
    expect_eq "scale $SCALE: places off the screen: $(echo $samples)" 0 "$off"
    [ "$SCALE" = 2 ] && e2e_screenshot drift-at-2x
    ravix_stop
    # The place stored at the end is on the screen and on the row, in Qt's pixels.
    stored_x=$(store_read Wx) stored_y=$(store_read Wy)
    expect_eq "scale $SCALE: stored row" 150 "$stored_y"
    [ "$stored_x" -ge 0 ] && [ "$(to_screen "$stored_x")" -le "$SCREEN_W" ] ||
        e2e_fail "scale $SCALE: stored Wx $stored_x is off the screen"

    e2e_log "case: start, drag and store at scale $SCALE"
    store_write Wx=360 Wy=150
    # Not ravix_start: at a fractional scale, Qt's size hints round the size otherwise
    # than the window's own size, so the window never matches them exactly.
    ravix_start_moving "${clock_env[@]}"
    expect_soon "scale $SCALE: start place" "$(to_screen 360) $(to_screen 150)" clock_xy
    # Pointer steps that are whole in Qt's pixels at both scales: 24 and 12 of the screen's.
    dx=120 dy=60
    clock_grab 6
    clock_drag_by "$dx" "$dy" 5 "scale $SCALE: the clock during the drag"
    xdotool mouseup 1
    expect_soon "scale $SCALE: the clock after the drag" "$((FROM_X + dx)) $((FROM_Y + dy))" clock_xy

    e2e_log "case: the settings dialog fits at scale $SCALE"
    open_menu_from_tray
    xdotool key --delay 100 Down Return
    wait_for "the settings dialog" window_titled "ポラベル - 設定" || e2e_fail "scale $SCALE: no settings dialog"
    dialog=$(window_titled "ポラベル - 設定")
    read -r dx0 dy0 dw dh < <(window_geometry "$dialog")
    [ "$dx0" -ge 0 ] && [ "$dy0" -ge 0 ] && [ $((dx0 + dw)) -le "$SCREEN_W" ] && [ $((dy0 + dh)) -le "$SCREEN_H" ] ||
        e2e_fail "scale $SCALE: the settings dialog at $dx0 $dy0 ${dw}x$dh leaves the ${SCREEN_W}x$SCREEN_H screen"
    e2e_screenshot "settings-at-${SCALE}x"
    xdotool key Escape
    wait_for "the dialog to close" sh -c "! xwininfo -id $dialog 2>/dev/null | grep -q IsViewable" ||
        e2e_fail "scale $SCALE: Escape did not close the settings dialog"
    ravix_stop
    # The drag in Qt's pixels: 60 and 30 at 2x, 80 and 40 at 1.5.
    expect_eq "scale $SCALE: stored place after the drag" \
        "$(awk -v f="$SCALE" -v dx=$dx -v dy=$dy 'BEGIN { print 360 + dx / f, 150 + dy / f }')" \
        "$(stored_place)"
done

desktop_stop
export DESKTOP_SIZE=3840x1080
e2e_begin
monitors_set LEFT 1920/508x1080/286+0+0 RIGHT 1920/508x1080/286+1920+0

# edges: "L" flush with the left monitor's left edge, "R" its right edge (the seam at
# 1920), "T" its top, "B" its bottom; otherwise the left or top in the screen's pixels.
edges() {
    local x y w h
    read -r x y w h < <(clock_geometry)
    [ -n "$h" ] || return 1
    [ "$x" = 0 ] && x=L
    [ "$((${x/L/0} + w))" = 1920 ] && x=R
    [ "$y" = 0 ] && y=T
    [ "$((${y/T/0} + h))" = 1080 ] && y=B
    echo "$x $y"
}

# how Qt is told the scale | stored place or corner | where it stands
edge_cases=(
    "QT_SCALE_FACTOR | fixvxy1=1 | R T"
    "QT_SCALE_FACTOR | fixvxy2=1 | R B"
    "QT_SCALE_FACTOR | fixvxy4=1 | L B"
    "QT_SCALE_FACTOR | Wx=1250 Wy=300 | R 450"
    "xrdb | fixvxy2=1 | R B"
    "xrdb | Wx=1250 Wy=300 | R 450"
)
for row in "${edge_cases[@]}"; do
    IFS='|' read -r how settings where <<<"$row"
    how=$(echo $how) settings=$(echo $settings) where=$(echo $where)
    e2e_log "case: flush at 1.5 by $how ($settings)"
    clock_env=()
    if [ "$how" = xrdb ]; then
        echo "Xft.dpi: 144" | xrdb -merge
    else
        echo "Xft.dpi: 96" | xrdb -merge
        clock_env=(QT_SCALE_FACTOR=1.5)
    fi
    case $settings in
    fixvxy*) store_write fixviewxy=1 $settings MSP=50 Wx=300 Wy=300 ;;
    *) store_write $settings ;;
    esac
    ravix_start_moving "${clock_env[@]}"
    expect_soon "at 1.5 by $how ($settings): the clock's edges" "$where" edges
    [ "$how" = QT_SCALE_FACTOR ] && [ "$settings" != fixvxy1=1 ] && [ "$settings" != fixvxy4=1 ] &&
        e2e_screenshot "flush-at-1.5-${settings%%=*}"
    kill -TERM "$RAVIX_PID"
    ravix_wait_exit || e2e_fail "the clock did not end"
    RAVIX_PID=
    # Stored in Qt's pixels, on the left monitor (which ends at 1280 in them).
    stored_x=$(store_read Wx)
    [ "$stored_x" -lt 1280 ] || e2e_fail "at 1.5 by $how ($settings): stored Wx $stored_x is off the left monitor"
done
e2e_log "PASS"
