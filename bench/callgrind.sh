#!/usr/bin/env bash
# Instructions, counted by callgrind (which do not move with the machine's load), that the
# clock runs a second on one private X server (desktop.sh: Xvfb, openbox, trayer), beside
# `xclock -digital -update 1` and a plain Qt Widgets label that changes each second:
#   seconds   default settings (xclock and the label beside it);
#   drifting  MRL 1, MSP 50: 20 steps a second, and the instructions per step;
#   pinned    fixviewxy 1 with a corner, MSP 50: the step that finds the window in place.
# Each program runs under callgrind; its counters are zeroed after SETTLE seconds and
# dumped after a window of SECONDS more (callgrind_control), so the start is left out.
#
# usage: bench/callgrind.sh [SECONDS] [BUILD_DIR]
#   RAVIX      another clock binary to count (an older build, say)
#   BUILD_DIR  a build holding ravix, ravix_store and ravix_bench_label (default: a
#              Release build made in build/bench)
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WINDOW=${1:-20}
BUILD=${2:-}
SETTLE=8

# shellcheck source=lib.sh
source "$ROOT/bench/lib.sh"
bench_build ravix ravix_store ravix_bench_label
RAVIX=${RAVIX:-$BUILD/src/app/ravix}
STORE_TOOL=$BUILD/tests/e2e/ravix_store
LABEL=$BUILD/bench/ravix_bench_label
bench_need "$RAVIX" "$STORE_TOOL" "$LABEL"
for tool in valgrind callgrind_control callgrind_annotate xclock; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (packages valgrind, x11-apps)" >&2; exit 2; }
done

# shellcheck source=../tests/e2e/desktop.sh
source "$ROOT/tests/e2e/desktop.sh"
desktop_start || exit 1
STORE=$XDG_CONFIG_HOME/morvane/ravix.reg

# count NAME COMMAND...: instructions a second of the command once settled.
count() {
    local name=$1 out pid total
    shift
    out=$DESKTOP_DIR/callgrind.$name
    desktop_guard valgrind --tool=callgrind --callgrind-out-file="$out.%p" "$@" \
        >>"$DESKTOP_DIR/log/$name.log" 2>&1 &
    pid=$!
    sleep "$SETTLE"
    callgrind_control -z "$pid" >/dev/null 2>&1
    sleep "$WINDOW"
    callgrind_control -d "$pid" >/dev/null 2>&1
    desktop_kill "$pid"
    total=$(callgrind_annotate "$out.$pid.1" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
    echo $((total / WINDOW))
}

store() { "$STORE_TOOL" write "$STORE" "$@" || exit 1; }

store
seconds=$(count ravix-seconds "$RAVIX")
xclock_s=$(count xclock xclock -digital -update 1)
label_s=$(count label "$LABEL")
store MRL=1 MSP=50 MoveW1=1 Wx=900 Wy=300
drifting=$(count ravix-drifting "$RAVIX")
store fixviewxy=1 fixvxy2=1 MSP=50
pinned=$(count ravix-pinned "$RAVIX")
desktop_stop

printf '%-34s %14s\n' "case (${WINDOW} s counted)" "instructions/s"
printf '%-34s %14s\n' "seconds: ravix" "$seconds"
printf '%-34s %14s\n' "seconds: xclock -digital -update 1" "$xclock_s"
printf '%-34s %14s\n' "seconds: plain Qt label" "$label_s"
printf '%-34s %14s   (%s a step)\n' "drifting MRL 1 MSP 50: ravix" "$drifting" "$((drifting / 20))"
printf '%-34s %14s   (%s a step)\n' "pinned MSP 50: ravix" "$pinned" "$((pinned / 20))"
