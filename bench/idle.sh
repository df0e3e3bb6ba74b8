#!/usr/bin/env bash
# What the clock costs while it just shows the time, measured side by side with
# `xclock -digital -update 1` on one private X server:
#   - wake-ups per second: voluntary + involuntary context switches of all threads;
#   - CPU time in % of one core, from the scheduler's per-thread run time;
#   - how late each new second reaches the face after its boundary (median, max),
#     from the face trace the clock writes when RAVIX_TRACE_FACE is set.
#
# usage: bench/idle.sh [SECONDS] [RAVIX_BINARY]
#   SECONDS       length of the measured window (default 60), after 5 s of settling
#   RAVIX_BINARY  default: a Release build in build/run
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WINDOW=${1:-60}
RAVIX=${2:-}

if [ -z "$RAVIX" ]; then
    # shellcheck source=../scripts/common.sh
    (source "$ROOT/scripts/common.sh" && build "$ROOT/build/run" Release -DRAVIX_TESTS=OFF >/dev/null) || exit 1
    RAVIX=$ROOT/build/run/src/app/ravix
fi
[ -x "$RAVIX" ] || { echo "no clock binary at $RAVIX" >&2; exit 2; }
command -v xclock >/dev/null || { echo "xclock is missing (package x11-apps)" >&2; exit 2; }

# shellcheck source=../tests/e2e/desktop.sh
source "$ROOT/tests/e2e/desktop.sh"
desktop_start || exit 1

TRACE=$DESKTOP_DIR/face-trace.txt
RAVIX_TRACE_FACE=$TRACE desktop_guard "$RAVIX" >"$DESKTOP_DIR/log/ravix.log" 2>&1 &
RAVIX_PID=$!
desktop_track "$RAVIX_PID"
desktop_guard xclock -digital -update 1 >"$DESKTOP_DIR/log/xclock.log" 2>&1 &
XCLOCK_PID=$!
desktop_track "$XCLOCK_PID"

# "switches nanoseconds" of one process, summed over its threads.
counters() {
    local pid=$1 t switches=0 ns=0 v n run rest
    for t in /proc/"$pid"/task/*; do
        v=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status" 2>/dev/null) || continue
        n=$(awk '/^nonvoluntary_ctxt_switches/ { print $2 }' "$t/status" 2>/dev/null) || continue
        read -r run rest <"$t/schedstat" 2>/dev/null || continue
        switches=$((switches + v + n))
        ns=$((ns + run))
    done
    echo "$switches $ns"
}

echo "settling for 5 s, then measuring for $WINDOW s ..."
sleep 5
for pid in "$RAVIX_PID" "$XCLOCK_PID"; do
    kill -0 "$pid" 2>/dev/null || { echo "PID $pid ended early; see $DESKTOP_DIR/log" >&2; DESKTOP_KEEP=1; exit 1; }
done
start_ms=$(date +%s%3N)
read -r r_sw0 r_ns0 < <(counters "$RAVIX_PID")
read -r x_sw0 x_ns0 < <(counters "$XCLOCK_PID")
sleep "$WINDOW"
read -r r_sw1 r_ns1 < <(counters "$RAVIX_PID")
read -r x_sw1 x_ns1 < <(counters "$XCLOCK_PID")
end_ms=$(date +%s%3N)
secs=$(awk -v a="$start_ms" -v b="$end_ms" 'BEGIN { printf "%.3f", (b - a) / 1000 }')

rate() { awk -v d="$1" -v s="$secs" 'BEGIN { printf "%.2f", d / s }'; }
cpu() { awk -v d="$1" -v s="$secs" 'BEGIN { printf "%.4f", d / (s * 1e9) * 100 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

r_wake=$(rate $((r_sw1 - r_sw0)))
x_wake=$(rate $((x_sw1 - x_sw0)))
r_cpu=$(cpu $((r_ns1 - r_ns0)))
x_cpu=$(cpu $((x_ns1 - x_ns0)))

# Ticks inside the window, each a new second on the face: the milliseconds past the
# second at which each appeared.
read -r changes median max < <(awk -v a="$start_ms" -v b="$end_ms" '
    $1 >= a && $1 <= b { d[n++] = $1 % 1000 }
    END {
        if (n == 0) { print 0, "n/a", "n/a"; exit }
        for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (d[j] < d[i]) { t = d[i]; d[i] = d[j]; d[j] = t }
        med = (n % 2) ? d[(n - 1) / 2] : (d[n / 2 - 1] + d[n / 2]) / 2
        print n, med, d[n - 1]
    }' "$TRACE" 2>/dev/null || echo "0 n/a n/a")

printf '\nidle over %s s on one Xvfb (%s)\n' "$secs" "$DISPLAY"
printf '%-28s %12s %12s %8s\n' "" ravix xclock ratio
printf '%-28s %12s %12s %8s\n' "wake-ups per second" "$r_wake" "$x_wake" "$(ratio "$r_wake" "$x_wake")"
printf '%-28s %12s %12s %8s\n' "CPU, % of one core" "$r_cpu" "$x_cpu" "$(ratio "$r_cpu" "$x_cpu")"
printf '%-28s %12s %12s\n' "new seconds seen" "$changes" "-"
printf '%-28s %12s %12s\n' "face delay median, ms" "$median" "-"
printf '%-28s %12s %12s\n' "face delay max, ms" "$max" "-"
printf '\ntargets: wake-ups <= 1.5 x xclock, CPU <= 0.1 %%, median face delay <= 5 ms\n'
