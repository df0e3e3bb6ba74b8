#!/usr/bin/env bash
# The clock in a Wayland session, through Xwayland: GNOME's compositor (mutter) runs
# headless, and the clock finds Xwayland by itself. It appears at its stored place, above
# a window that is brought to the front, out of the taskbar; it opens its menu at the
# pointer, follows a drag, stores the place it really has and drifts.
source "$(dirname "$0")/lib.sh" "$@"
export DESKTOP_COMPOSITOR=mutter DESKTOP_SIZE=1280x1024
e2e_begin

# stacked_above A B: window A lies above window B in the compositor's stacking (ids as
# the window manager lists them, 0x...).
stacked_above() {
    local order a b
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*')
    a=$(grep -nx "$1" <<<"$order" | cut -d: -f1)
    b=$(grep -nx "$2" <<<"$order" | cut -d: -f1)
    [ -n "$a" ] && [ -n "$b" ] && [ "$a" -gt "$b" ]
}

e2e_log "case: start place, above, menu at the pointer, drag, stored place"
store_write Wx=400 Wy=300 APTOP=1 Ibar=0
ravix_start
expect_eq "start place" "400 300" "$(clock_xy)"
clock_wm_state | grep -qx _NET_WM_STATE_SKIP_TASKBAR || e2e_fail "the clock has a taskbar entry"

# A window opened later where the clock stands, which the compositor puts in front of
# the others, does not cover it.
xeyes -geometry 300x200+350+250 &
cover=$!
desktop_track "$cover"
cover_window() { xdotool search --onlyvisible --class xeyes | head -n1 | grep .; }
wait_for "the other window" cover_window || e2e_fail "xeyes did not appear"
other=$(printf '0x%x' "$(cover_window)")
in_stacking() { xprop -root _NET_CLIENT_LIST_STACKING | grep -q "$other"; }
wait_for "the other window among the stacked ones" in_stacking || e2e_fail "xeyes is not stacked"
stacked_above "$CLOCK_WINDOW" "$other" || e2e_fail "the clock is below the window in front: $(xprop -root _NET_CLIENT_LIST_STACKING)"
desktop_kill "$cover"

read -r x y w h < <(clock_geometry)
expect_face_menu_at $((x + w / 2)) $((y + h / 2))

clock_drop_by 120 90 3
ravix_end
expect_eq "stored place" "$DROPPED" "$(stored_place)"

e2e_log "case: drift"
store_write MRL=1 MoveW1=20 MSP=50 Wx=1000 Wy=300
ravix_start_moving
# Sampled until it has wrapped: jumped back right by more than half the screen.
wrapped() { awk -v W="$SCREEN_W" 'NR > 1 && $1 - px > W / 2 { n++ } { px = $1 } END { exit !(n >= 1) }' <<<"$SAMPLES"; }
clock_sample_until "no wrap" wrapped
samples=$SAMPLES
# Leftwards by whole steps of 20 between the samples, but for the wrap.
moves=$(awk 'NR > 1 && $1 < px { n++; if ((px - $1) % 20) odd++ } { px = $1 } END { print n + 0, odd + 0 }' <<<"$samples")
read -r left odd <<<"$moves"
[ "$left" -ge 2 ] && [ "$odd" = 0 ] || e2e_fail "$left moves to the left, $odd of them not whole steps: $(echo $samples)"
expect_eq "rows the clock stood on" 300 "$(awk '{ print $2 }' <<<"$samples" | sort -u | xargs)"
expect_eq "a place off the screen among $(echo $samples)" "" "$(awk -v W="$SCREEN_W" '$1 < 0 || $1 + $3 > W' <<<"$samples" | head -n1)"
ravix_stop
e2e_log "PASS"
