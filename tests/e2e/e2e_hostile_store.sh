#!/usr/bin/env bash
# Stored numbers at the ends of their range: the clock comes up on the screen with a face
# no larger than the screen, drifts by steps of any width without faults (scripts/test
# also runs this with the sanitizer build, which ends the clock at the first overflow),
# and ends when told to, keeping the stored numbers.
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

# settings
cases=(
    "FSZ=1000 Wx=2147483647 Wy=-2147483648 MRL=3 MUD=3 MoveW1=-2147483648 MoveW2=2147483647 MSP=20"
    "FSZ=-2147483648 Wx=-2147483648 Wy=2147483647 MRL=1 MUD=2 MoveW1=2147483647 MoveW2=-2147483648 MSP=20"
    "FSZ=2147483647 Wx=0 Wy=0 MRL=2 MUD=1 MoveW1=-2147483648 MoveW2=-2147483648 MSP=20"
)

# The face of 100 points, the largest offered, is far smaller than the screen.
small_enough() {
    local x y w h
    read -r x y w h < <(clock_geometry)
    [ -n "$h" ] && [ "$w" -lt "$SCREEN_W" ] && [ "$h" -lt "$((SCREEN_H / 2))" ] &&
        [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$SCREEN_W" ] && [ $((y + h)) -le "$SCREEN_H" ]
}

for settings in "${cases[@]}"; do
    e2e_log "case: $settings"
    # shellcheck disable=SC2086
    store_write $settings
    ravix_start_moving
    # A few seconds of drift steps every 20 ms, each one checked by the sanitizers.
    wait_for_face $(($(trace_first_second) + 3))
    kill -0 "$RAVIX_PID" || e2e_fail "$settings: the clock ended"
    wait_for "the clock on the screen" small_enough ||
        e2e_fail "$settings: the clock stands at '$(clock_geometry)' on a screen of $SCREEN_W x $SCREEN_H"
    ravix_end "$settings"
    expect_eq "$settings: exit status" 0 "$RAVIX_STATUS"
    for pair in $settings; do
        case $pair in
        Wx=* | Wy=*) ;; # the place the clock stood in is saved
        *) expect_eq "$settings: stored ${pair%%=*}" "${pair#*=}" "$(store_read "${pair%%=*}")" ;;
        esac
    done
done
e2e_log "PASS"
