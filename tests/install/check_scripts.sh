#!/usr/bin/env bash
# What each script of scripts/ installs: a user who only runs the clock gets what
# building and running it needs, and the private desktop only where there is no display;
# no checker and no test desktop. The scripts run on a copy of themselves, with
# stand-ins for the package tools (nothing installed, every request written down), the
# build tools and the X server, so nothing is installed or built.
#
# usage: check_scripts.sh SOURCE_DIR
set -uo pipefail
SOURCE=$1
NAME=scripts_check
source "$(dirname "$0")/checks.sh"

work_folder WORK
TREE=$WORK/tree
mkdir -p "$TREE/tests/e2e" "$WORK/bin"
cp -r "$SOURCE/scripts" "$TREE/"
cp "$SOURCE/tests/hermetic.sh" "$TREE/tests/"
cp "$SOURCE/tests/e2e/desktop.sh" "$TREE/tests/e2e/"

# Stand-ins: nothing is installed; apt-get writes each install request as one line.
stub() {
    printf '#!/bin/sh\n%s\n' "$2" >"$WORK/bin/$1"
    chmod +x "$WORK/bin/$1"
}
# Nothing is installed, but for a sound server where SOUND_SERVER is set.
stub dpkg-query '[ -n "${SOUND_SERVER:-}" ] && [ "$1" = -W ] && case " $* " in *" $SOUND_SERVER "*) echo "install ok installed"; exit 0;; esac; exit 1'
stub apt-get '[ "$1" = install ] && { shift; for a; do case $a in -*) ;; *) printf "%s " "$a";; esac; done; echo; } >>"$APT_LOG"; exit 0'
stub sudo 'exec "$@"'
for tool in cmake ctest cpack dpkg-deb lintian; do stub "$tool" 'exit 0'; done
stub Xvfb 'exit 1'
stub xwininfo '[ -n "${DISPLAY_ANSWERS:-}" ]'

# The packages of the named lists, one a line, sorted.
list_of() {
    local name
    for name; do grep -vE '^\s*(#|$)' "$SOURCE/scripts/packages/$name.txt"; done | sort -u
}

# asked SCRIPT [DISPLAY [SOUND_SERVER]]: the packages each install request of SCRIPT
# named, one request a line.
asked() {
    local script=$1 display=${2:-} sound=${3:-}
    export APT_LOG=$WORK/apt-$script-${display:-none}-${sound:-none}.log
    : >"$APT_LOG"
    (
        unset DISPLAY DISPLAY_ANSWERS SOUND_SERVER
        [ -n "$display" ] && export DISPLAY=$display DISPLAY_ANSWERS=1
        [ -n "$sound" ] && export SOUND_SERVER=$sound
        PATH=$WORK/bin:$PATH DESKTOP_DEADLINE=5 timeout 60 bash "$TREE/scripts/$script" </dev/null >/dev/null 2>&1
    )
    cat "$APT_LOG"
}

# expect SCRIPT DISPLAY SOUND_SERVER WANTED_LISTS... -- UNWANTED_LISTS...: every package
# of the wanted lists is asked for, none of the unwanted ones.
expect() {
    local script=$1 display=$2 sound=$3 wanted=() unwanted=() seen=0 got extra missing
    shift 3
    for a; do
        [ "$a" = -- ] && { seen=1; continue; }
        if [ $seen = 0 ]; then wanted+=("$a"); else unwanted+=("$a"); fi
    done
    got=$(asked "$script" "$display" "$sound" | tr ' ' '\n' | grep . | sort -u)
    missing=$(comm -23 <(list_of "${wanted[@]}") <(echo "$got"))
    [ -z "$missing" ] || fail "scripts/$script (display '$display', sound server '$sound') does not install:" $missing
    extra=$(comm -12 <(list_of "${unwanted[@]}") <(echo "$got"))
    [ -z "$extra" ] || fail "scripts/$script (display '$display', sound server '$sound') installs what it does not need:" $extra
}

#      script  display  sound server    what it installs             -- what it must not
expect run     :99      ""              build run                    -- sound desktop package test fuzz
expect run     :99      pipewire-pulse  build run sound              -- desktop package test fuzz
expect run     ""       pulseaudio      build run sound desktop      -- package test fuzz
expect run     ""       ""              build run desktop            -- sound package test fuzz
expect package ""       ""              build package                -- run sound desktop test fuzz
expect fuzz    ""       ""              build fuzz                   -- run sound desktop package test
expect test    ""       ""              build run sound desktop package test -- fuzz

# Without a display, the private desktop comes after the clock's own packages, in a
# request of its own.
requests=$(asked run "" | wc -l)
[ "$requests" = 2 ] || fail "scripts/run without a display made $requests install requests, not 2 (its own, then the desktop's)"
desktop_first=$(asked run "" | head -n1 | tr ' ' '\n' | grep -cxF -f <(list_of desktop))
[ "$desktop_first" = 0 ] || fail "scripts/run asks for the private desktop before it knows there is no display"

# Every list names each package once, and no package is in two lists.
twice=$(for f in "$SOURCE"/scripts/packages/*.txt; do grep -vE '^\s*(#|$)' "$f"; done | sort | uniq -d)
[ -z "$twice" ] || fail "packages listed twice:" $twice

finish "every script installs what it needs and nothing more"
