#!/usr/bin/env bash
# A commit does not stall the face, whatever the size of the store: with a milliseconds
# face (a frame every sixtieth of a second), Update in the settings dialog adds at most one
# frame (17 ms) to the largest gap between two frames with the ordinary store, and at most
# 50 ms with a store of 100,000 values the clock does not know (2.2 MB, kept whole).
#
# The frames are read from the face trace. The largest gap in the window of a commit (from
# the click until the store has been rewritten and 300 ms more) is set against the largest
# gap of a quiet window of the same length right after it, so that what the machine's load
# does to every frame is not counted as the commit's. The median of COMMITS commits must
# keep within the bound: one commit on a loaded machine may meet a pause of the scheduler
# that its quiet window did not; a stall of the commit's own shows in every one.
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

UPDATE_AT=(472 92)
COMMITS=${COMMITS:-5}

now_ms() { date +%s%3N; }
store_inode() { stat -c %i "$STORE_FILE"; }
store_rewritten() { [ "$(store_inode)" != "$1" ]; }
traced_past() { awk -v t="$1" '$1 >= t { found = 1; exit } END { exit !found }' "$FACE_TRACE"; }

# largest_gap FROM_MS TO_MS: the largest gap between two frames that overlaps the window.
largest_gap() {
    awk -v a="$1" -v b="$2" '
        prev != "" && $1 >= a && prev <= b { g = $1 - prev; if (g > m) m = g }
        { prev = $1 }
        END { print m + 0 }' "$FACE_TRACE"
}

# main_cpu_ns: the time the clock's main thread has run so far, as the scheduler counts it.
main_cpu_ns() { read -r ran _ <"/proc/$RAVIX_PID/task/$RAVIX_PID/schedstat" && echo "$ran"; }
# all_cpu_ms: the time all its threads have run so far, those that ended included (in the
# kernel's ticks, so in steps of 1000 / CLK_TCK ms).
all_cpu_ms() {
    awk -v tck="$(getconf CLK_TCK)" '{ sub(/.*\) /, ""); print int(($12 + $13) * 1000 / tck) }' "/proc/$RAVIX_PID/stat"
}

# extra_values COUNT: values the clock does not know, of the kinds a store holds.
extra_values() {
    awk -v n="$1" 'BEGIN {
        for (i = 0; i < n; i++) {
            if (i % 4 == 0) printf "\"E%06d\"=dword:%08x\n", i, i
            else if (i % 4 == 1) printf "\"E%06d\"=hex:0a\n", i
            else printf "\"E%06d\"=\"/s/%d.wav\"\n", i, i % 1000
        }
    }'
}

for case in "ordinary 0 17" "large 100000 50"; do
    read -r name extra bound <<<"$case"
    e2e_log "case: $name store ($extra values the clock does not know)"
    store_write TimeType3=2 Wx=40 Wy=40
    extra_values "$extra" >>"$STORE_FILE"
    e2e_log "store: $(stat -c %s "$STORE_FILE") bytes"
    ravix_start
    open_settings_from_tray

    excesses=()
    for ((n = 1; n <= COMMITS; n++)); do
        inode=$(store_inode)
        main_before=$(main_cpu_ns)
        all_before=$(all_cpu_ms)
        clicked=$(now_ms)
        click_in "$DIALOG" "${UPDATE_AT[@]}"
        wait_for "the store to be rewritten" store_rewritten "$inode" || e2e_fail "Update wrote no store"
        span=$(($(now_ms) + 300 - clicked))
        wait_for "the frames after the commit" traced_past $((clicked + 2 * span)) ||
            e2e_fail "the face stopped after the commit"
        commit_gap=$(largest_gap "$clicked" $((clicked + span)))
        quiet_gap=$(largest_gap $((clicked + span)) $((clicked + 2 * span)))
        excesses+=($((commit_gap - quiet_gap)))
        # The run time over the commit and its quiet window, for the figures.
        main_ms=$((($(main_cpu_ns) - main_before) / 1000000))
        all_ms=$(($(all_cpu_ms) - all_before))
        e2e_log "commit $n: largest frame gap $commit_gap ms in $span ms, $quiet_gap ms in the quiet $span ms after it;" \
            "CPU: main thread $main_ms ms, all threads $all_ms ms"
    done
    median=$(printf '%s\n' "${excesses[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    e2e_log "$name store: the commits' gaps exceed the quiet ones by ${excesses[*]} ms; median $median ms (bound $bound ms)"
    [ "$median" -le "$bound" ] ||
        e2e_fail "$name store: a commit stalls the face by $median ms (median of ${excesses[*]}), more than $bound ms"
    expect_eq "$name store: the values kept" "$extra" "$(grep -c '^"E[0-9]' "$STORE_FILE")"
    ravix_stop
done
e2e_log "PASS"
