#!/usr/bin/env bash
# A change of the system's time zone reaches the face at once, also a face without
# seconds, which ticks only once a minute: the zone file rewritten in place, and a new link
# put in its place, as zone tools and the time-date service do. The clock runs in a mount
# namespace of its own whose /etc is a copy of the machine's, so that the machine's zone is
# left alone.
source "$(dirname "$0")/lib.sh" "$@"

e2e_begin
# As root a mount namespace of its own; as a user, inside a user namespace of its own too.
NAMESPACE=(-m)
[ "$(id -u)" = 0 ] || NAMESPACE=(-r -m)
unshare "${NAMESPACE[@]}" true || e2e_fail "no mount namespace may be made here (unshare ${NAMESPACE[*]})"

ETC=$DESKTOP_DIR/etc
cp -a /etc "$ETC" || e2e_fail "could not copy /etc"
rm -f "$ETC/localtime"
cp /usr/share/zoneinfo/Asia/Tokyo "$ETC/localtime"
# Rewritten within the same second, a zone file would look unchanged to the C library.
touch -d @1 "$ETC/localtime"

# A minutes face shows a new zone at once, not at the next minute: a change is made at
# least 20 s before it, and has to show within SOON_MS.
SOON_MS=5000
early_in_the_minute() { [ "$(date +%-S)" -le 40 ]; }

# The face in a zone at an epoch time in milliseconds.
face_in() { TZ=$1 date -d "@$(($2 / 1000))" +%H:%M; }
# The first tick after FROM_MS that shows the time of ZONE, as "EPOCH_MS FACE".
tick_in_zone() {
    local at face
    while read -r at face; do
        [ "$at" -gt "$2" ] && [ "$face" = "$(face_in "$1" "$at")" ] && echo "$at $face" && return 0
    done <"$FACE_TRACE"
    return 1
}

# expect_zone_soon HOW ZONE: once the change (the function HOW) is made, the face shows the
# time of ZONE within SOON_MS.
expect_zone_soon() {
    local changed at face
    wait_for "an early second of the minute" early_in_the_minute || e2e_fail "the seconds never came"
    changed=$(date +%s%3N)
    "$1"
    wait_for "a face in the time of $2" tick_in_zone "$2" "$changed" ||
        e2e_fail "$1: no face in the time of $2 since $changed; ticks: $(tr '\n' ';' <"$FACE_TRACE")"
    read -r at face < <(tick_in_zone "$2" "$changed")
    e2e_log "$1: the new zone reached the face $((at - changed)) ms after the change: $face"
    [ $((at - changed)) -le "$SOON_MS" ] || e2e_fail "$1: the new zone took $((at - changed)) ms to reach the face"
}
rewritten_in_place() { cat /usr/share/zoneinfo/America/New_York >"$ETC/localtime"; }
link_put_in_its_place() {
    ln -s /usr/share/zoneinfo/Asia/Tokyo "$ETC/localtime.new" && mv -T "$ETC/localtime.new" "$ETC/localtime"
}

store_write TimeType3=0
# shellcheck disable=SC2016
ravix_start unshare "${NAMESPACE[@]}" sh -c 'unset TZ; mount --bind "$0" /etc && exec "$1"' "$ETC"
read -r at face < <(head -n1 "$FACE_TRACE")
expect_eq "the first face, in Tokyo's time" "$(face_in Asia/Tokyo "$at")" "$face"

expect_zone_soon rewritten_in_place America/New_York
expect_zone_soon link_put_in_its_place Asia/Tokyo
ravix_stop
e2e_log PASS
