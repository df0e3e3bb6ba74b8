#!/usr/bin/env bash
# The clock beside panels that keep their strips of the screen (the third argument: openbox
# or kwin with trayer's strut at the bottom, xfwm4 with xfce4-panel along the bottom, marco
# with MATE's top and bottom panels): its drift wraps and turns at the edges of the work
# area, never under a panel and never standing still, downward, upward and back and forth;
# pinned, it sits in the work area's corner; maximised by the window manager, it goes
# back to its place and stores that one. Under marco, which holds windows off its
# panels, the same drifts also where the work area is not announced at all: the clock
# takes the place where the window manager held it as the edge.
source "$(dirname "$0")/lib.sh" "$@"
export DESKTOP_WM=${3:?usage: $0 RAVIX_BINARY STORE_TOOL openbox|xfwm4|kwin|marco}
E2E_NAME+="-$DESKTOP_WM"
E2E_ARTIFACTS+="-$DESKTOP_WM"
export DESKTOP_STRUT=1
e2e_begin

# The work area as the window manager announces it: "LEFT TOP RIGHT BOTTOM", the right and
# bottom edges exclusive.
read -r WA_X WA_Y WA_W WA_H < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f1-4)
WA_RIGHT=$((WA_X + WA_W)) WA_BOTTOM=$((WA_Y + WA_H))
e2e_log "work area: $WA_X,$WA_Y ${WA_W}x$WA_H on ${SCREEN_W}x$SCREEN_H"
[ "$WA_BOTTOM" -lt "$SCREEN_H" ] || e2e_fail "no panel keeps a strip at the bottom: $(xprop -root _NET_WORKAREA)"

# drift_check STEP: from the tops sampled so far ($samples, "X Y W H" each): the steps down
# and up, the wraps (a jump of more than half the work area), the turns (a step down after
# one up or the other way), the places whose window reaches under a panel by more than
# STEP (a turning step stands past the edge until the tick after it, at once), and the
# longest run of samples at one place.
drift_check() {
    awk -v step="$1" -v top="$WA_Y" -v bottom="$WA_BOTTOM" -v half=$((WA_H / 2)) '
        { y = $2; h = $4
          if (y < top - step || y + h > bottom + step) under++
          if (NR > 1) {
              d = y - py
              if (d > half || d < -half) wraps++
              else if (d != 0) {
                  dir = d > 0 ? 1 : -1
                  if (pdir != 0 && dir != pdir) turns++
                  pdir = dir
                  if (dir > 0) down++; else up++
              }
              if (d == 0) { run++; if (run > longest) longest = run } else run = 0
          }
          py = y }
        END { print down + 0, up + 0, wraps + 0, turns + 0, under + 0, longest + 0 }' <<<"$samples"
}

# drift CASE SETTINGS WANT: starts the clock with the settings, samples its place until
# WANT holds of "down up wraps turns" (an awk condition), and fails when a place lies under
# a panel or when the clock stood still for a second's worth of samples.
drift() {
    local what=$1 settings=$2 want=$3 down up wraps turns under longest deadline
    e2e_log "case: $what ($settings)"
    # shellcheck disable=SC2086
    store_write $settings
    ravix_start_moving
    samples=$(clock_geometry)
    deadline=$((SECONDS + E2E_DEADLINE))
    while read -r down up wraps turns under longest < <(drift_check 20); ! awk -v down="$down" -v up="$up" \
        -v wraps="$wraps" -v turns="$turns" "BEGIN { exit !($want) }"; do
        [ "$SECONDS" -lt "$deadline" ] ||
            e2e_fail "$what: $down down, $up up, $wraps wraps, $turns turns in ${E2E_DEADLINE}s: $(echo $samples)"
        sleep 0.02
        samples+=$'\n'$(clock_geometry)
    done
    e2e_log "$what: $down down, $up up, $wraps wraps, $turns turns, longest stand $longest samples"
    expect_eq "$what: places under a panel among $(echo $samples)" 0 "$under"
    # A step every 30 ms: 20 samples at one place would be half a second and more.
    [ "$longest" -lt 20 ] || e2e_fail "$what: stood still for $longest samples: $(echo $samples)"
    ravix_stop
}

drifts() {
    drift "downward" "MUD=1 MoveW2=20 MSP=30 Wx=400 Wy=$((WA_BOTTOM - 120))" 'down >= 5 && wraps >= 2'
    drift "upward" "MUD=2 MoveW2=20 MSP=30 Wx=400 Wy=$((WA_Y + 120))" 'up >= 5 && wraps >= 2'
    drift "back and forth" "MUD=3 MoveW2=20 MSP=30 Wx=400 Wy=$((WA_BOTTOM - 120))" 'down >= 3 && up >= 3 && turns >= 2'
}
drifts
e2e_screenshot drift-beside-the-panel

e2e_log "case: pinned to the bottom right corner"
store_write fixviewxy=1 fixvxy2=1 MSP=50 Wx=300 Wy=300
ravix_start_moving
in_the_corner() {
    local x y w h
    read -r x y w h < <(clock_geometry)
    [ "$((x + w)) $((y + h))" = "$WA_RIGHT $WA_BOTTOM" ]
}
wait_for "the clock in the work area's corner" in_the_corner ||
    e2e_fail "pinned to the bottom right, the clock stands at $(clock_geometry) in the work area ending at $WA_RIGHT,$WA_BOTTOM"
e2e_screenshot pinned-beside-the-panel
ravix_stop

e2e_log "case: a maximise request"
# The window manager puts the clock in the work area's corner; the clock goes back to its
# place, and that is the place stored, never the one it was forced into.
store_write Wx=400 Wy=300
ravix_start
before=$(clock_geometry)
wmctrl -i -r "$CLOCK_WINDOW" -b add,maximized_vert,maximized_horz
expect_soon "the clock back at its place after the maximise" "$before" clock_geometry
ravix_end
expect_eq "stored place after the maximise" "400 300" "$(stored_place)"

if [ "$DESKTOP_WM" = marco ]; then
    # marco goes on holding windows off its panels; the clock no longer hears where they are.
    xprop -root -remove _NET_WORKAREA
    e2e_log "where the work area is not announced: $(xprop -root _NET_WORKAREA)"
    drifts
fi
e2e_log "PASS"
