#!/usr/bin/env bash
# What the clock costs while its settings dialog stands open, page by page, on a private X
# server (desktop.sh): wake-ups per second (voluntary + involuntary context switches, main
# thread and other threads) and CPU time in % of one core, each over a window of SECONDS,
# first with the dialog closed, then with it open on each of its pages in turn, and last on
# the page タイマー with a countdown running, started there. The store holds the defaults
# with a countdown of 30 minutes and the given changes (the defaults have MSP 500: the
# preview steps twice a second).
#
# usage: bench/dialogidle.sh [SECONDS] [BUILD_DIR] [NAME=VALUE...]
#   SECONDS    length of each measured window (default 20), after 3 s of settling
#   BUILD_DIR  a build holding ravix and ravix_store (default: a Release build in build/bench)
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SPAN=${1:-20}
BUILD=${2:-}
shift $(($# < 2 ? $# : 2))
SETTLE=3

# shellcheck source=lib.sh
source "$ROOT/bench/lib.sh"
bench_build ravix ravix_store
RAVIX=$BUILD/src/app/ravix
STORE_TOOL=$BUILD/tests/e2e/ravix_store
bench_need "$RAVIX" "$STORE_TOOL"

# shellcheck source=../tests/e2e/desktop.sh
source "$ROOT/tests/e2e/desktop.sh"
desktop_start || exit 1
"$STORE_TOOL" write "$XDG_CONFIG_HOME/morvane/ravix.reg" Tm=30 "$@" || exit 1
desktop_guard "$RAVIX" >"$DESKTOP_DIR/log/ravix.log" 2>&1 &
PID=$!
desktop_track "$PID"

# The managed windows of the clock's process, one a line: "ID TITLE".
windows() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
        xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $PID\$" &&
            echo "$id $(xdotool getwindowname "$id" 2>/dev/null)"
    done
}
titled() { windows | awk -v want="$1" -v same="$2" '{ id = $1; sub(/^[^ ]* ?/, "") } ($0 == want) == same { print id; exit }' | grep .; }
clock_window() { titled "ポラベル - 設定" 0; }
dialog_window() { titled "ポラベル - 設定" 1; }

# "switches of the main thread, of the other threads, run time in ns"
counters() {
    local t v n run rest main=0 other=0 ns=0
    for t in /proc/"$PID"/task/*; do
        v=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status" 2>/dev/null) || continue
        n=$(awk '/^nonvoluntary_ctxt_switches/ { print $2 }' "$t/status" 2>/dev/null) || continue
        read -r run rest <"$t/schedstat" 2>/dev/null || continue
        [ -n "$v" ] && [ -n "$n" ] || continue
        if [ "${t##*/}" = "$PID" ]; then main=$((main + v + n)); else other=$((other + v + n)); fi
        ns=$((ns + run))
    done
    echo "$main $other $ns"
}

# measure LABEL: one window after settling, printed as a row.
measure() {
    local from to before after
    sleep "$SETTLE"
    kill -0 "$PID" 2>/dev/null || { echo "the clock ended early; logs in $DESKTOP_DIR/log" >&2; DESKTOP_KEEP=1; exit 1; }
    from=$(date +%s%3N)
    before=$(counters)
    sleep "$SPAN"
    after=$(counters)
    to=$(date +%s%3N)
    echo "$before $after" | awk -v s="$(((to - from)))" -v label="$1" '{
        s /= 1000
        printf "%-22s %10.2f %10.2f %10.2f %10.3f\n", label, ($4 + $5 - $1 - $2) / s, ($4 - $1) / s, ($5 - $2) / s, ($6 - $3) / (s * 1e9) * 100
    }'
}

desktop_wait 60 "the clock window" clock_window || { echo "the clock showed no window" >&2; exit 1; }
printf '%-22s %10s %10s %10s %10s\n' "" "wake-ups/s" "main" "others" "CPU %"
measure "dialog closed"

# The face's menu, its first item: ポラベルの設定.
clock=$(clock_window)
read -r x y w h < <(xwininfo -id "$clock" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print x, y, w, h }')
xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 3
sleep 1
xdotool key --delay 100 Down Return
desktop_wait 60 "the settings dialog" dialog_window || { echo "the dialog did not open" >&2; exit 1; }
# Away from the clock, so that no hint comes up under the pointer.
xdotool mousemove 0 0
for page in 動き 表示 時報 経過時報 タイマー その他 ﾊﾞｰｼﾞｮﾝ情報; do
    measure "open on $page"
    xdotool key ctrl+Tab
done

# Back on the page タイマー, Start (its place in the dialog's client area): the countdown runs
# and the page shows its remaining time.
xdotool key --delay 100 ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab
dialog=$(dialog_window)
read -r x y < <(xwininfo -id "$dialog" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x, y }')
xdotool mousemove --sync $((x + 269)) $((y + 140)) click 1
xdotool mousemove 0 0
measure "タイマー, counting down"
