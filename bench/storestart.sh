#!/usr/bin/env bash
# How long the clock takes from its start to its first window, and from SIGTERM to its
# end (which saves the store), when its store holds many values it does not know.
# The store is written by bench_store (520000 extra values make about 50 MB).
#
# usage: bench/storestart.sh [EXTRA_VALUES] [ROUNDS] [RAVIX_BINARY] [BENCH_STORE_BINARY]
#   EXTRA_VALUES  default 520000
#   ROUNDS        default 3
#   binaries      default: a Release build in build/bench
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
COUNT=${1:-520000}
ROUNDS=${2:-3}
RAVIX=${3:-}
BENCH_STORE=${4:-}

if [ -z "$RAVIX" ] || [ -z "$BENCH_STORE" ]; then
    cmake -S "$ROOT" -B "$ROOT/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
    cmake --build "$ROOT/build/bench" --target ravix bench_store >/dev/null || exit 1
    RAVIX=$ROOT/build/bench/src/app/ravix
    BENCH_STORE=$ROOT/build/bench/bench/bench_store
fi
[ -x "$RAVIX" ] || { echo "no clock binary at $RAVIX" >&2; exit 2; }
[ -x "$BENCH_STORE" ] || { echo "no bench_store binary at $BENCH_STORE" >&2; exit 2; }

# shellcheck source=../tests/e2e/desktop.sh
source "$ROOT/tests/e2e/desktop.sh"
desktop_start || exit 1

STORE=$XDG_CONFIG_HOME/morvane/ravix.reg
now_ms() { date +%s%3N; }

# The clock's window once the window manager shows it.
window_shown() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
        if xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $1\$"; then
            xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
        fi
    done
    return 1
}

printf 'store with %s extra values, %s rounds\n' "$COUNT" "$ROUNDS"
printf '%6s %10s %18s %16s %14s\n' round "store MB" "start to window ms" "SIGTERM to end ms" "values kept"
for round in $(seq "$ROUNDS"); do
    "$BENCH_STORE" --write "$STORE" "$COUNT" || exit 1
    size=$(stat -c %s "$STORE")
    start=$(now_ms)
    desktop_guard "$RAVIX" >>"$DESKTOP_DIR/log/ravix.log" 2>&1 &
    pid=$!
    desktop_track "$pid"
    shown=
    while kill -0 "$pid" 2>/dev/null; do
        if window_shown "$pid"; then
            shown=$(now_ms)
            break
        fi
        [ $(($(now_ms) - start)) -gt 120000 ] && break
        sleep 0.02
    done
    [ -n "$shown" ] || { echo "no clock window within 120 s" >&2; exit 1; }
    stop=$(now_ms)
    kill -TERM "$pid"
    wait "$pid"
    ended=$(now_ms)
    kept=$(grep -c '^"Extra' "$STORE")
    printf '%6s %10.1f %18s %16s %14s\n' "$round" "$(awk -v s="$size" 'BEGIN { print s / 1e6 }')" \
        $((shown - start)) $((ended - stop)) "$kept"
done
