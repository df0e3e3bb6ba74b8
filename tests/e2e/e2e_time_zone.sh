#!/usr/bin/env bash
# A change of the system's time zone reaches the face within a minute, even a face
# without seconds, which ticks only once a minute. The clock runs in a mount namespace of
# its own whose /etc/localtime is a file of the test's, so the machine's zone is left
# alone; the file is rewritten in place, as a zone tool would replace it.
source "$(dirname "$0")/lib.sh" "$@"

if ! unshare -m true 2>/dev/null; then
    echo "[$(basename "$0" .sh)] not run: no mount namespace may be made here (unshare -m)" >&2
    exit 77
fi
e2e_begin

ZONE=$DESKTOP_DIR/localtime
cp /usr/share/zoneinfo/Asia/Tokyo "$ZONE"
# Rewritten within the same second, a zone file would look unchanged to the C library.
touch -d @1 "$ZONE"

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

store_write TimeType3=0
# shellcheck disable=SC2016
ravix_start unshare -m sh -c 'unset TZ; mount --bind "$0" /etc/localtime && exec "$1"' "$ZONE"
read -r at face < <(head -n1 "$FACE_TRACE")
expect_eq "the first face, in Tokyo's time" "$(face_in Asia/Tokyo "$at")" "$face"

cat /usr/share/zoneinfo/America/New_York >"$ZONE"
changed=$(date +%s%3N)
desktop_wait $((60 + E2E_DEADLINE)) "a face in New York's time" tick_in_zone America/New_York "$changed" ||
    e2e_fail "no face in New York's time since $changed; ticks: $(tr '\n' ';' <"$FACE_TRACE")"
read -r at face < <(tick_in_zone America/New_York "$changed")
e2e_log "the new zone reached the face $((at - changed)) ms after the change: $face"
ravix_stop
e2e_log PASS
