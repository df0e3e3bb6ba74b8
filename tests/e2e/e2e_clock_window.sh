#!/usr/bin/env bash
# The clock window as the window manager sees it: the start position pulled into the
# screen, kept above other windows by APTOP, in the taskbar with the face as its title
# by Ibar; and its date hint over the face.
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

# Wx Wy APTOP Ibar | expected left, top (R: flush right, B: flush bottom) | above |
# taskbar (yes: titled with the face, no: none, program: as the clock made it)
cases=(
    "5000 5000 1 0 | R B | yes | no"
    "-300 -40 0 1 | 0 0 | no | yes"
    "100 200 1 1 | 100 200 | yes | yes"
    "100 200 0 0 | 100 200 | no | no"
    "100 200 1 2 | 100 200 | yes | program"
)

has_state() { clock_wm_state | grep -qx "$1"; }
lacks_state() { ! has_state "$1"; }

# The title must be "ポラベル " and the face the clock traced last (a second boundary
# may fall between the two reads, so a few attempts).
title_is_face() {
    local face
    face=$(tail -n1 "$FACE_TRACE" | cut -d' ' -f2-)
    [ -n "$face" ] && [ "$(clock_wm_name)" = "ポラベル $face" ]
}

for row in "${cases[@]}"; do
    IFS='|' read -r fixture where above taskbar <<<"$row"
    read -r wx wy stay_on_top ibar <<<"$fixture"
    read -r ex ey <<<"$where"
    above=$(echo $above) taskbar=$(echo $taskbar)
    e2e_log "case: $row"
    store_write Wx="$wx" Wy="$wy" APTOP="$stay_on_top" Ibar="$ibar"
    ravix_start

    expect_soon "position of a clock stored at ($wx, $wy)" "$ex $ey" clock_place
    if [ "$above" = yes ]; then
        wait_for "ABOVE" has_state _NET_WM_STATE_ABOVE || e2e_fail "APTOP=$stay_on_top: not kept above"
    fi
    if [ "$taskbar" = yes ]; then
        wait_for "the face in the title" title_is_face ||
            e2e_fail "Ibar=$ibar: title '$(clock_wm_name)', last face '$(tail -n1 "$FACE_TRACE")'"
    elif [ "$taskbar" = program ]; then
        expect_eq "Ibar=$ibar: title" "ポラベル Ver 1.98" "$(clock_wm_name)"
    else
        wait_for "SKIP_TASKBAR" has_state _NET_WM_STATE_SKIP_TASKBAR ||
            e2e_fail "Ibar=$ibar: the clock has a taskbar entry"
    fi
    # Every tick keeps the window's state in line with the settings: once the clock has
    # shown two more seconds, a state that is not there has not merely been slow to come.
    wait_for_face $(($(trace_first_second) + 2))
    if [ "$above" = yes ]; then
        has_state _NET_WM_STATE_ABOVE || e2e_fail "APTOP=$stay_on_top: no longer kept above"
    else
        lacks_state _NET_WM_STATE_ABOVE || e2e_fail "APTOP=$stay_on_top: kept above"
    fi
    if [ "$taskbar" != no ]; then
        lacks_state _NET_WM_STATE_SKIP_TASKBAR || e2e_fail "Ibar=$ibar: the clock is left out of the taskbar"
    else
        has_state _NET_WM_STATE_SKIP_TASKBAR || e2e_fail "Ibar=$ibar: the taskbar entry came back"
    fi
    ravix_stop
done

# The face lies under a window of its own that shows it; the pointer passes through that
# window to the face: resting on the face shows the clock window's date hint (Shint 1).
e2e_log "case: the date hint over the face"
store_write Shint=1
ravix_start
wait_for_face $(($(trace_first_second) + 1))
read -r x y w h < <(clock_geometry)
pointer_to $((x + w / 2 - 1)) $((y + h / 2))
pointer_to $((x + w / 2)) $((y + h / 2))
wait_for "the date hint" tooltip_shown || e2e_fail "resting on the face showed no hint"
e2e_screenshot face-hint
ravix_stop
e2e_log "PASS"
