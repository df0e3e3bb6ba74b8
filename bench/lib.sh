#!/usr/bin/env bash
# What the bench scripts share: the Release build they measure, and the check that the
# programs they run are there. Sourced with ROOT (the source tree) and BUILD (a build
# named by the caller, or empty) set.

# bench_build TARGET...: without a build named, BUILD becomes build/bench, a Release build
# made or brought up to date with these targets.
bench_build() {
    [ -z "$BUILD" ] || return 0
    BUILD=$ROOT/build/bench
    # shellcheck source=../scripts/common.sh
    (source "$ROOT/scripts/common.sh" &&
        cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null &&
        cmake --build "$BUILD" --target "$@" >/dev/null) || exit 1
}

# bench_need FILE...: ends the script with status 2 at the first of these that is not an
# executable file.
bench_need() {
    local f
    for f in "$@"; do
        [ -x "$f" ] || { echo "missing $f" >&2; exit 2; }
    done
}
