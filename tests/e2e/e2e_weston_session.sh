#!/usr/bin/env bash
# The clock in a Wayland session whose compositor does not let an Xwayland window place
# itself (weston): the clock drifts there in vain, and the place it stores at the end is
# still the user's, not one that the compositor never showed it at.
source "$(dirname "$0")/lib.sh" "$@"
export DESKTOP_COMPOSITOR=weston DESKTOP_SIZE=1280x1024
e2e_begin

e2e_log "case: a drift that cannot happen leaves the stored place"
store_write MRL=1 MoveW1=20 MSP=50 Wx=400 Wy=300
ravix_start_moving
# Two seconds of steps, which weston does not carry out.
wait_for_face $(($(date +%s) + 2))
e2e_log "the clock's window after the drift: $(clock_geometry)"
ravix_end
expect_eq "stored place" "400 300" "$(stored_place)"
e2e_log "PASS"
