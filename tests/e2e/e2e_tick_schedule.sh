#!/usr/bin/env bash
# The tick sleeps until the face changes. With a face without seconds (TimeType3 0) it
# wakes once a minute: word from the login manager that the machine has woken from sleep
# (PrepareForSleep(false), sent by the mocked logind) makes it tick at once, and the new
# minute reaches the face right after its boundary. Both are read from the face trace,
# which has a line for every tick.
source "$(dirname "$0")/lib.sh" "$@"
DESKTOP_SYSTEM_BUS=1
e2e_begin

now_ms() { date +%s%3N; }

# ticks_between FROM_MS TO_MS: the trace's ticks in that span.
ticks_between() { awk -v a="$1" -v b="$2" '$1 >= a && $1 < b' "$FACE_TRACE"; }
ticked_between() { [ -n "$(ticks_between "$1" "$2")" ]; }

# A part of the minute where the face's own next tick is at least 10 s away.
quiet_part_of_minute() {
    local s=$(($(date +%s) % 60))
    [ "$s" -ge 2 ] && [ "$s" -le 45 ]
}

# The clock's requests to the system bus, to see it ask for the word on sleep.
MATCHES=$DESKTOP_DIR/log/system-bus-matches.log
dbus-monitor --system "type='method_call',interface='org.freedesktop.DBus',member='AddMatch'" >"$MATCHES" 2>&1 &
desktop_track $!

store_write TimeType3=0
ravix_start
wait_for "the clock to listen for PrepareForSleep" grep -q "member='PrepareForSleep'" "$MATCHES" ||
    e2e_fail "the clock never asked for logind's PrepareForSleep; the bus saw: $(cat "$MATCHES")"

# --- Back from sleep: a tick at once, well before the face's next minute.
wait_for "a quiet part of the minute" quiet_part_of_minute || e2e_fail "the clock of the machine stands still"
sent=$(now_ms)
boundary=$(((sent / 60000 + 1) * 60000))
/usr/bin/python3 - <<'EOF' || e2e_fail "the mocked logind did not send PrepareForSleep"
import dbus
logind = dbus.SystemBus().get_object("org.freedesktop.login1", "/org/freedesktop/login1")
logind.EmitSignal("org.freedesktop.login1.Manager", "PrepareForSleep", "b", [dbus.Boolean(False)],
                  dbus_interface="org.freedesktop.DBus.Mock")
EOF
limit=$(((boundary - $(now_ms)) / 1000 - 1))
desktop_wait "$limit" "a tick after PrepareForSleep(false)" ticked_between "$sent" "$boundary" ||
    e2e_fail "no tick between PrepareForSleep(false) and the next minute; ticks: $(tr '\n' ';' <"$FACE_TRACE")"
e2e_log "tick after PrepareForSleep(false) at $sent: $(ticks_between "$sent" "$boundary" | head -n1)"

# --- The new minute on the face, within 50 ms of its boundary. A tick the scheduler holds
# back on a loaded machine can make one minute late: up to three minutes are watched, each
# must reach the face within a second (a schedule off by a whole second or minute shows
# every time), and one of them within 50 ms.
on_time=""
for _ in 1 2 3; do
    expected_face=$(date -d "@$((boundary / 1000))" +%H:%M)
    desktop_wait $(((boundary - $(now_ms)) / 1000 + E2E_DEADLINE)) "the minute after $boundary" \
        ticked_between "$boundary" $((boundary + 60000)) || e2e_fail "the clock did not tick after $boundary"
    read -r at face < <(ticks_between "$boundary" $((boundary + 60000)) | head -n1)
    late=$((at - boundary))
    e2e_log "the minute $expected_face reached the face $late ms after its boundary"
    expect_eq "the face of the new minute" "$expected_face" "$face"
    [ "$late" -le 1000 ] || e2e_fail "the minute $expected_face reached the face $late ms late"
    if [ "$late" -le 50 ]; then
        on_time=$expected_face
        break
    fi
    boundary=$((boundary + 60000))
done
[ -n "$on_time" ] || e2e_fail "none of three minutes reached the face within 50 ms of its boundary"
e2e_screenshot minutes-face
ravix_stop
e2e_log PASS
