#!/usr/bin/env bash
# What a commit costs the face, with the ordinary store and with one of 100,000 values the
# clock does not know (2.2 MB): the milliseconds face's largest frame gap around each
# Update against a quiet window of the same length, and the run time of the clock's main
# thread and of all its threads (tests/e2e/e2e_commit_stall.sh, which the tests run with 5
# commits and bounds of 17 and 50 ms). Then the save's own work, which runs beside the face:
# bench_store's best load and save times, and callgrind's instruction count of one load and
# one save (bench_store --once), which does not move with the machine's load.
#
# usage: [RAVIX=other-binary] bench/commitstall.sh [COMMITS] [BUILD_DIR]
#   COMMITS    commits a store (default 20)
#   RAVIX      another clock binary to measure with the build's tools (an older build, say)
#   BUILD_DIR  a build holding ravix, ravix_store and bench_store (default: a Release build
#              made in build/bench)
#
# Measured on the development machine (15 cores, other work running; Release build of this
# clock, RelWithDebInfo build of the one before), frame gap over the quiet window's, median
# and worst of 10-20 commits; run time a commit window (~850 ms, ~50 frames), mean:
#                            ordinary store               large store (2.2 MB)
#   save on the main thread  0 / 36 ms, main 16 ms        72-99 / 135 ms, main 124 ms
#   save on a thread beside  0 / 13 ms, main 14 ms        0 / 16 ms, main 15 ms, all 104 ms
# bench_store (its values are longer: 22500 make 2.2 MB): best load / save 0 / 1 ms with no
# extra values, 5 / 30 ms with 22500, 16 / 118 ms with 100000 (9.8 MB). Callgrind, one load
# and one save: 6.55 M instructions with no extra values, 315 M with 22500, 1,357 M with
# 100000. (The clock beside xclock and a plain Qt label: bench/compare; neither has a
# commit to compare.)
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
COMMITS=${1:-20}
BUILD=${2:-}

# shellcheck source=lib.sh
source "$ROOT/bench/lib.sh"
bench_build ravix ravix_store bench_store
RAVIX=${RAVIX:-$BUILD/src/app/ravix}
STORE_TOOL=$BUILD/tests/e2e/ravix_store
BENCH_STORE=$BUILD/bench/bench_store
bench_need "$RAVIX" "$STORE_TOOL" "$BENCH_STORE"

echo "== frames around $COMMITS commits a store ($RAVIX)"
COMMITS=$COMMITS E2E_ARTIFACTS=${TMPDIR:-/tmp}/ravix-bench-commitstall \
    bash "$ROOT/tests/hermetic.sh" bash "$ROOT/tests/e2e/e2e_commit_stall.sh" "$RAVIX" "$STORE_TOOL" | awk '
        function cpu() { if (n) printf "  CPU a commit window: main thread %.1f ms, all threads %.1f ms (mean of %d)\n", main / n, all / n, n; n = main = all = 0 }
        /case:/ { cpu() }
        /CPU: main thread/ { match($0, /main thread [0-9]+/); main += substr($0, RSTART + 12, RLENGTH - 12)
                             match($0, /all threads [0-9]+/); all += substr($0, RSTART + 12, RLENGTH - 12); n++ }
        /case:|store:|median|FAIL/ { print }
        END { cpu() }'

echo "== the save's own work"
"$BENCH_STORE" 0 22500 100000
if command -v valgrind >/dev/null; then
    for count in 0 22500 100000; do
        out=$(mktemp)
        valgrind --tool=callgrind --callgrind-out-file="$out" "$BENCH_STORE" --once "$count" >/dev/null 2>&1
        printf 'callgrind, one load and one save, %6d extra values: %s instructions\n' "$count" \
            "$(awk '/^summary:/ { print $2 }' "$out")"
        rm -f "$out"
    done
else
    echo "valgrind is missing: no instruction counts"
fi
