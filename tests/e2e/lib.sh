#!/usr/bin/env bash
# Shared by the end-to-end tests: a private desktop, the clock started on it with a
# fixture store, and small readers of what a user sees (window geometry, window-manager
# state, the tray) and of what the clock stored.
#
# A test script starts with
#   source "$(dirname "$0")/lib.sh" "$@"     # arguments: RAVIX_BINARY STORE_TOOL
#   e2e_begin                                # a fresh desktop
# and uses store_write / ravix_start / clock_geometry ... ; e2e_fail ends it with a
# screenshot in $E2E_ARTIFACTS.
#
# Nothing here waits a fixed time: every step waits for what it needs to see, up to a
# deadline (E2E_DEADLINE seconds) that only bounds a failure, so the tests hold on a
# loaded machine. Times that matter to the clock are read from its own face trace.

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=desktop.sh
source "$E2E_DIR/desktop.sh"

RAVIX_BIN=${1:-${RAVIX_BIN:-}}
RAVIX_STORE_TOOL=${2:-${RAVIX_STORE_TOOL:-}}
E2E_NAME=$(basename "$0" .sh)
E2E_ARTIFACTS=${E2E_ARTIFACTS:-${TMPDIR:-/tmp}/ravix-e2e-artifacts}/$E2E_NAME
RAVIX_PID=
RAVIX_ARGS=()
CLOCK_WINDOW=
FACE_TRACE=
E2E_DEADLINE=${E2E_DEADLINE:-30}

if [ ! -x "$RAVIX_BIN" ] || [ ! -x "$RAVIX_STORE_TOOL" ]; then
    echo "usage: $0 RAVIX_BINARY STORE_TOOL (got '$RAVIX_BIN' '$RAVIX_STORE_TOOL')" >&2
    exit 2
fi

e2e_log() { echo "[$E2E_NAME] $*"; }

e2e_screenshot() {
    local name=$1
    mkdir -p "$E2E_ARTIFACTS"
    import -window root "$E2E_ARTIFACTS/$name.png" 2>/dev/null && e2e_log "screenshot: $E2E_ARTIFACTS/$name.png"
}

# e2e_fail MESSAGE: reports, keeps a screenshot and the window tree, and ends the test.
e2e_fail() {
    echo "[$E2E_NAME] FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && [ -n "${DESKTOP_DIR:-}" ]; then
        e2e_screenshot failure
        xwininfo -root -tree >"$E2E_ARTIFACTS/window-tree.txt" 2>&1
        [ -f "$DESKTOP_DIR/log/ravix.log" ] && cp "$DESKTOP_DIR/log/ravix.log" "$E2E_ARTIFACTS/"
        [ -n "$FACE_TRACE" ] && [ -f "$FACE_TRACE" ] && cp "$FACE_TRACE" "$E2E_ARTIFACTS/face-trace.txt"
        [ -f "$DESKTOP_DIR/log/ravix.log" ] && tail -n 20 "$DESKTOP_DIR/log/ravix.log" >&2
    fi
    exit 1
}

# expect_eq WHAT EXPECTED ACTUAL
expect_eq() {
    [ "$2" = "$3" ] || e2e_fail "$1: expected '$2', got '$3'"
}

# wait_for WHAT COMMAND...: waits until COMMAND succeeds, up to the deadline.
wait_for() {
    local what=$1
    shift
    desktop_wait "$E2E_DEADLINE" "$what" "$@"
}

# expect_soon WHAT EXPECTED COMMAND...: waits until COMMAND prints EXPECTED; fails with
# what it printed last once the deadline has passed.
expect_soon() {
    local what=$1 expected=$2 actual deadline=$((SECONDS + E2E_DEADLINE))
    shift 2
    until actual=$("$@" 2>/dev/null) && [ "$actual" = "$expected" ]; do
        [ "$SECONDS" -ge "$deadline" ] && e2e_fail "$what: expected '$expected', got '$actual' after ${E2E_DEADLINE}s"
        sleep 0.1
    done
}

e2e_begin() {
    desktop_start || { echo "[$E2E_NAME] FAIL: the private desktop did not start" >&2; exit 1; }
    read -r SCREEN_W SCREEN_H < <(xwininfo -root | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w, h }')
    STORE_FILE=$XDG_CONFIG_HOME/morvane/ravix.reg
    export SCREEN_W SCREEN_H STORE_FILE
}

# store_write [NAME=VALUE...]: a complete store of defaults with these values changed.
store_write() {
    "$RAVIX_STORE_TOOL" write "$STORE_FILE" "$@" || e2e_fail "could not write the fixture store ($*)"
}

# store_register PATH TITLE: registers the program as slot 1 (after store_write).
store_register() {
    local path=${1//\\/\\\\} title=${2//\\/\\\\}
    path=${path//\"/\\\"}
    title=${title//\"/\\\"}
    {
        printf '\n[HKEY_CURRENT_USER\\Software\\morvane\\ravixap]\n'
        printf '"APPATH1"="%s"\n"APNAME1"="%s"\n' "$path" "$title"
    } >>"$STORE_FILE"
}

# store_read NAME: the value as the clock would load it.
store_read() { "$RAVIX_STORE_TOOL" read "$STORE_FILE" "$1"; }

# Managed top-level windows (the window manager's client list) of one process; under a
# window manager that keeps no such list (weston's), the windows it manages (those with a
# WM_STATE) that name the process.
_windows_of_pid() {
    local pid=$1 id list
    list=$(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*')
    [ -n "$list" ] || list=$(xdotool search --pid "$pid" 2>/dev/null | while read -r id; do
        xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state' && printf '0x%x\n' "$id"
    done)
    for id in $list; do
        if xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$"; then
            echo "$id"
        fi
    done
}

_clock_window_mapped() {
    local id
    id=$(_windows_of_pid "$RAVIX_PID" | head -n1)
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || return 1
    CLOCK_WINDOW=$id
}

# The geometry the clock last asked for (Qt states it in the size hints with every move
# and resize), as "X Y W H".
_clock_asked_geometry() {
    xprop -id "$CLOCK_WINDOW" WM_NORMAL_HINTS 2>/dev/null | awk '
        /specified location:/ { sub(/.*location: /, ""); sub(/,/, ""); x = $1; y = $2 }
        /specified size:/ { sub(/.*size: /, ""); w = $1; h = $3 }
        END { if (h != "") print x, y, w, h }'
}

# The clock window stands where and as large as the clock last asked for.
clock_settled() {
    local asked
    asked=$(_clock_asked_geometry)
    [ -n "$asked" ] && [ "$(clock_geometry)" = "$asked" ]
}

# ravix_start_moving [ENV=VALUE...]: starts the clock with the store as it is, tracing
# its face into $FACE_TRACE, and waits until its window is shown and managed and its
# first tick has put a face on it. Sets RAVIX_PID and CLOCK_WINDOW. The clock's command
# line is the array RAVIX_ARGS (none when unset).
ravix_start_moving() {
    FACE_TRACE=$DESKTOP_DIR/face-trace.txt
    : >"$FACE_TRACE"
    desktop_guard env RAVIX_TRACE_FACE="$FACE_TRACE" "$@" "$RAVIX_BIN" "${RAVIX_ARGS[@]}" \
        >>"$DESKTOP_DIR/log/ravix.log" 2>&1 &
    RAVIX_PID=$!
    desktop_track "$RAVIX_PID"
    CLOCK_WINDOW=
    wait_for "the clock window" _clock_window_mapped || e2e_fail "the clock window did not appear"
    wait_for "the first face" test -s "$FACE_TRACE" || e2e_fail "the clock showed no face"
}

# ravix_start [ENV=VALUE...]: as ravix_start_moving, and then waits until the window has
# taken the size and place that the first tick gave it (the window manager may be slow
# to carry them out). For a clock that stands still; a drifting one never settles.
ravix_start() {
    ravix_start_moving "$@"
    wait_for "the clock window to settle" clock_settled ||
        e2e_fail "the clock window stands at '$(clock_geometry)', the clock asked for '$(_clock_asked_geometry)'"
}

# process_runs PID: the process runs (it has not ended, not even unwaited for).
process_runs() { kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" | cut -c1)" != Z ]; }

# process_wait_exit PID: waits (up to the deadline) for the process, a child of this
# shell, to end and sets EXIT_STATUS to its exit status; fails when it still runs.
process_wait_exit() {
    local deadline=$((SECONDS + E2E_DEADLINE))
    while process_runs "$1"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
    wait "$1"
    EXIT_STATUS=$?
}

# ravix_wait_exit: waits (up to the deadline) for the clock to end and sets RAVIX_STATUS
# to its exit status; fails when it still runs.
ravix_wait_exit() {
    process_wait_exit "$RAVIX_PID" || return 1
    RAVIX_STATUS=$EXIT_STATUS
}

# ravix_stop: ends the clock (if it still runs) before the next case.
ravix_stop() {
    [ -n "$RAVIX_PID" ] && desktop_kill "$RAVIX_PID"
    RAVIX_PID=
    CLOCK_WINDOW=
}

# ravix_end [WHAT]: ends the clock by SIGTERM, as the session's end does (it saves, as the
# menu's quit does), and waits for it; RAVIX_STATUS is then its exit status. WHAT names the
# case in the failure.
ravix_end() {
    kill -TERM "$RAVIX_PID"
    ravix_wait_exit || e2e_fail "${1:+$1: }the clock did not end after SIGTERM"
    RAVIX_PID=
}

# stored_place: the place in the store, as "X Y".
stored_place() { echo "$(store_read Wx) $(store_read Wy)"; }

# clock_grab [IN [DOWN]]: the left button pressed on the clock's face, IN pixels in from
# its left edge (5 unless given) and DOWN from its top (halfway unless given): held near
# the left edge, a drag to the right can leave the clock partly off a monitor while the
# pointer stays on one. Sets GRAB_X GRAB_Y, where the pointer pressed, and FROM_X FROM_Y
# FROM_W FROM_H, where the clock stood.
clock_grab() {
    read -r FROM_X FROM_Y FROM_W FROM_H < <(clock_geometry)
    GRAB_X=$((FROM_X + ${1:-5})) GRAB_Y=$((FROM_Y + ${2:-FROM_H / 2}))
    pointer_to "$GRAB_X" "$GRAB_Y"
    xdotool mousedown 1
}

# clock_drag_by DX DY STEPS [WHAT]: the held pointer goes DX DY from where it pressed in
# STEPS even steps, and the clock follows each step before the hand goes on.
clock_drag_by() {
    local i
    for ((i = 1; i <= $3; i++)); do
        pointer_to $((GRAB_X + $1 * i / $3)) $((GRAB_Y + $2 * i / $3))
        expect_soon "${4:-the clock during the drag}" "$((FROM_X + $1 * i / $3)) $((FROM_Y + $2 * i / $3))" clock_xy
    done
}

# clock_sample_until WHAT TEST...: the clock's geometry sampled into SAMPLES ("X Y W H" a
# line, 50 ms apart) until TEST, which reads SAMPLES, succeeds; fails with "WHAT" and the
# samples at the deadline.
clock_sample_until() {
    local what=$1 deadline=$((SECONDS + E2E_DEADLINE))
    shift
    SAMPLES=$(clock_geometry)
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "$what in ${E2E_DEADLINE}s: $(echo $SAMPLES)"
        sleep 0.05
        SAMPLES+=$'\n'$(clock_geometry)
    done
}

# monitors_set NAME GEOMETRY [NAME GEOMETRY...]: RandR monitors as xrandr --setmonitor
# takes them, the first (the primary) on the screen's output, the others on none; waits
# until xrandr lists just these.
monitors_set() {
    local output=screen listed="$*"
    while [ $# -ge 2 ]; do
        xrandr --setmonitor "$1" "$2" "$output" || e2e_fail "xrandr could not set up the monitor $1 ($2)"
        output=none
        shift 2
    done
    wait_for "the monitors $listed" _monitors_listed "$listed" || e2e_fail "the monitors: $(xrandr --listmonitors)"
}
_monitors_listed() { [ "$(xrandr --listmonitors | awk '/^ [0-9]:/ { print $2, $3 }' | xargs)" = "$1" ]; }

# clock_drop_by DX DY STEPS: the clock dragged by its face (as clock_grab and
# clock_drag_by) and let go; once it has handled the drop (clock_sync), it stands there.
# Sets DROPPED to its new "X Y".
clock_drop_by() {
    clock_grab
    clock_drag_by "$1" "$2" "$3"
    xdotool mouseup 1
    clock_sync
    DROPPED="$((FROM_X + $1)) $((FROM_Y + $2))"
    expect_eq "place after the drop" "$DROPPED" "$(clock_xy)"
}

# window_titled TITLE: the clock's top-level window other than the clock window itself
# with this title, once it is shown.
window_titled() {
    local id
    for id in $(_windows_of_pid "$RAVIX_PID"); do
        [ "$id" != "$CLOCK_WINDOW" ] || continue
        if xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -qF "= \"$1\""; then
            xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$id"; return 0; }
        fi
    done
    return 1
}

# window_geometry ID: "X Y W H" as seen on the screen.
window_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print x, y, w, h }'
}

clock_geometry() { window_geometry "$CLOCK_WINDOW"; }

# clock_xy: the clock's left and top.
clock_xy() { clock_geometry | cut -d' ' -f1-2; }

# clock_place: the clock's left and top, "R" for a left edge that puts the clock flush
# with the right edge of the screen and "B" for a top flush with the bottom.
clock_place() {
    local x y w h
    read -r x y w h < <(clock_geometry)
    [ -n "$h" ] || return 1
    [ $((x + w)) = "$SCREEN_W" ] && x=R
    [ $((y + h)) = "$SCREEN_H" ] && y=B
    echo "$x $y"
}

# The window-manager state atoms of the clock window, one per line.
clock_wm_state() { xprop -id "$CLOCK_WINDOW" _NET_WM_STATE | grep -o '_NET_WM_STATE_[A-Z_]*'; }

clock_wm_name() { xprop -id "$CLOCK_WINDOW" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }

# Mapped override-redirect windows: menus and tool tips.
popup_windows() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | awk '/^     0x/ { print $1 }'); do
        [ "$(xwininfo -id "$id" 2>/dev/null | grep -cE 'Override Redirect State: yes|Map State: IsViewable')" = 2 ] &&
            echo "$id"
    done
}

# The clock's mapped menus: its override-redirect windows that are not tool tips (Qt
# types a pop-up menu under X11 as a normal window, so the type cannot tell more).
menu_windows() {
    local id
    for id in $(popup_windows); do
        xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $RAVIX_PID\$" || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_TOOLTIP' && continue
        echo "$id"
    done
}

menu_shown() { [ -n "$(menu_windows)" ]; }

# Whether a tool tip of the clock's is shown: the face's hint, or a message beside the tray
# icon.
tooltip_shown() {
    local id
    for id in $(popup_windows); do
        xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $RAVIX_PID\$" || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_TOOLTIP' && return 0
    done
    return 1
}

# The clock's window inside trayer's panel (docked tray icon), if any.
tray_icon_window() {
    local id
    [ -n "${DESKTOP_TRAY_WINDOW:-}" ] || return 1
    for id in $(xwininfo -id "$DESKTOP_TRAY_WINDOW" -tree 2>/dev/null | awk '/^ +0x/ { print $1 }'); do
        if xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $RAVIX_PID\$"; then
            xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$id"; return 0; }
        fi
    done
    return 1
}

# window_active ID: the window manager has made this window the active one (so it is
# managed, placed and shown, and takes the keys).
window_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(($1))" ]; }

# pointer_to X Y: moves the pointer there and waits until it has arrived. (xdotool's
# --sync waits for a movement, so it would hang when the pointer is there already.)
pointer_to() {
    local here
    here=$(xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p')
    [ "$here" = "$1 $2" ] && return 0
    xdotool mousemove --sync "$1" "$2"
}

# click_window_center ID BUTTON
click_window_center() {
    local x y w h
    read -r x y w h < <(window_geometry "$1")
    pointer_to $((x + w / 2)) $((y + h / 2))
    xdotool click "$2"
}

SETTINGS_TITLE="ポラベル - 設定"
# dialog_from_menu TITLE DOWNS: the DOWNS-th item of the clock's open menu, chosen with
# the keys (the menu takes them although the clock never has the focus); sets DIALOG to
# the dialog titled TITLE that it opens, once that is active.
dialog_from_menu() {
    # shellcheck disable=SC2046
    xdotool key --delay 100 $(printf 'Down %.0s' $(seq "$2")) Return
    wait_for "'$1'" window_titled "$1" || e2e_fail "'$1' did not open"
    DIALOG=$(window_titled "$1")
    wait_for "'$1' to be active" window_active "$DIALOG" || e2e_fail "'$1' never became active"
}
# dialog_from_face_menu TITLE DOWNS: the same in the menu of a right click on the face.
dialog_from_face_menu() {
    click_window_center "$CLOCK_WINDOW" 3
    wait_for "the menu" menu_shown || e2e_fail "a right click on the face opened no menu"
    dialog_from_menu "$@"
}
# open_settings_from_tray: the settings dialog, the first item of the tray icon's menu.
open_settings_from_tray() {
    open_menu_from_tray
    dialog_from_menu "$SETTINGS_TITLE" 1
}

# open_menu_from_tray: the clock's menu, opened with the right button on its tray icon.
open_menu_from_tray() {
    local icon
    wait_for "the tray icon" tray_icon_window || e2e_fail "the tray icon did not dock"
    icon=$(tray_icon_window)
    click_window_center "$icon" 3
    wait_for "the menu" menu_shown || e2e_fail "the tray icon opened no menu"
}
no_menu() { ! menu_shown; }

# menu_choose_stimer: the countdown's item of the tray icon's menu (the second command,
# after the settings), chosen with the keys; once the menu has closed, the clock has
# carried the command out.
menu_choose_stimer() {
    open_menu_from_tray
    xdotool key Down Down Return
    wait_for "the menu to close" no_menu || e2e_fail "the menu did not close"
}

# expect_face_menu_at X Y: a right click there on the face opens the clock's menu with
# its corner at the pointer (Qt puts it there, or a pixel or two beside it); Escape
# closes it again.
expect_face_menu_at() {
    local mx my
    pointer_to "$1" "$2"
    xdotool click 3
    wait_for "the menu" menu_shown || e2e_fail "a right click on the face opened no menu"
    read -r mx my _ < <(window_geometry "$(menu_windows | head -n1)")
    [ "$((mx - $1))" -ge -2 ] && [ "$((mx - $1))" -le 2 ] && [ "$((my - $2))" -ge -2 ] && [ "$((my - $2))" -le 2 ] ||
        e2e_fail "the menu opened at ($mx, $my), the pointer at ($1, $2)"
    xdotool key Escape
    wait_for "the menu to close" no_menu || e2e_fail "Escape did not close the menu"
}

# clock_sync: opens the menu and closes it again. Once the menu is shown, the clock has
# handled all that was sent to it before, and the X server has carried out all that the
# clock asked of it before.
clock_sync() {
    open_menu_from_tray
    xdotool key Escape
    wait_for "the menu to close" no_menu || e2e_fail "Escape did not close the menu"
}

# click_in WINDOW X Y: a left click at a point of the window's client area.
click_in() {
    local wx wy w h
    read -r wx wy w h < <(window_geometry "$1")
    pointer_to $((wx + $2)) $((wy + $3))
    xdotool click 1
}

# --- The face trace --------------------------------------------------------------------
# RAVIX_TRACE_FACE: one line per tick, "EPOCH_MS FACE". The tests keep the default face,
# the time of day as HH:MM:SS, so the trace tells which seconds the clock showed.

# face_of EPOCH_S: the face of that second.
face_of() { date -d "@$1" +%H:%M:%S; }

# trace_shows EPOCH_S: the clock has shown the face of that second or of a later one.
trace_shows() {
    awk -v want="$(face_of "$1")" '
        function sod(t, a) { split(t, a, ":"); return a[1] * 3600 + a[2] * 60 + a[3] }
        NF == 2 && (sod($2) - sod(want) + 86400) % 86400 < 43200 { found = 1; exit }
        END { exit !found }' "$FACE_TRACE"
}

# wait_for_face EPOCH_S: waits until the clock shows that second (the deadline counts
# from that second on).
wait_for_face() {
    local limit=$(($1 - $(date +%s) + E2E_DEADLINE))
    desktop_wait "$limit" "the face $(face_of "$1")" trace_shows "$1" ||
        e2e_fail "the clock did not show $(face_of "$1"); its last face: '$(tail -n1 "$FACE_TRACE")'"
}

# trace_first_second: the epoch second in which the clock showed its first face.
trace_first_second() { awk 'NR == 1 { print int($1 / 1000) }' "$FACE_TRACE"; }

# faces_missing FROM_S TO_S: the faces of the seconds FROM_S..TO_S that the clock never
# showed, one a line: a clock that went on every second misses none.
faces_missing() {
    local t
    for ((t = $1; t <= $2; t++)); do
        grep -q " $(face_of "$t")\$" "$FACE_TRACE" || face_of "$t"
    done
}

# ravix_start_chime LEAD [NAME=VALUE...]: writes a store with these values and a set-time
# chime (ARMTIME 5) LEAD seconds ahead, starts the clock and sets CHIME_AT (epoch
# seconds). The clock reads its store only at start, so the set time is written before;
# the clock's first face then tells whether it came up at least two seconds before it.
# A clock that came up later (a slow start on a loaded machine) is stopped and started
# again with twice the lead. CHIME_BEFORE_START may name a function to run before each
# start.
ravix_start_chime() {
    local lead=$1 first h m s
    shift
    while :; do
        CHIME_AT=$(($(date +%s) + lead))
        read -r h m s < <(date -d "@$CHIME_AT" '+%-H %M %S')
        store_write "$@" ARMTIME=5 Ah="$h" Am="$m" Asec="$s"
        [ -z "${CHIME_BEFORE_START:-}" ] || "$CHIME_BEFORE_START"
        ravix_start
        first=$(trace_first_second)
        [ "$first" -le $((CHIME_AT - 2)) ] && return 0
        e2e_log "the clock came up at $(face_of "$first"), too late for a chime at $(face_of "$CHIME_AT"): once more, with a longer lead"
        ravix_stop
        lead=$((lead * 2))
        [ "$lead" -le 64 ] || e2e_fail "the clock never came up in time for its set-time chime"
    done
}

# --- Sound -----------------------------------------------------------------------------
# On a desktop with DESKTOP_PULSE=1: the null sink is recorded for a whole case, and the
# recording is read as bursts of sound. A mark played at the end makes sure that all the
# clock played before it has reached the recording.
RECORD_PID=
RECORDING=
RECORD_RATE=16000

# tone_make: a half-second tone, $TONE, for the clock's chimes and for the mark.
tone_make() {
    TONE=$DESKTOP_DIR/tone.wav
    sox -n -r 44100 -c 1 -b 16 "$TONE" synth 0.5 sine 880 || e2e_fail "sox could not make the test tone"
}

# record_start NAME: records the null sink's monitor (raw, mono, 16 bits) into NAME.raw
# and waits until the recording runs. A recording still running is ended first.
record_start() {
    [ -z "$RECORD_PID" ] || record_stop
    RECORDING=$DESKTOP_DIR/$1.raw
    : >"$RECORDING"
    parecord --raw --latency-msec=20 --device="$DESKTOP_PULSE_MONITOR" --channels=1 --rate="$RECORD_RATE" \
        --format=s16le >"$RECORDING" &
    RECORD_PID=$!
    desktop_track "$RECORD_PID"
    wait_for "the recording to run" test -s "$RECORDING" || e2e_fail "parecord recorded nothing"
}

# record_stop: ends the recording and keeps it (as WAVE) with the artifacts.
record_stop() {
    desktop_kill "$RECORD_PID"
    RECORD_PID=
    mkdir -p "$E2E_ARTIFACTS"
    sox -t raw -r "$RECORD_RATE" -e signed -b 16 -c 1 "$RECORDING" \
        "$E2E_ARTIFACTS/$(basename "$RECORDING" .raw).wav" 2>/dev/null
}

# bursts: the bursts of sound recorded so far, one a line: start and length in seconds,
# and "open" after one that has not ended yet. Sound is any 10 ms block louder than 0.05
# of full scale; a burst ends after 300 ms of silence.
bursts() {
    od -An -v -t d2 -w$((RECORD_RATE / 100 * 2)) "$RECORDING" | awk '
        {
            peak = 0
            for (i = 1; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > peak) peak = v }
            b++
            if (peak > 0.05 * 32768) {
                if (!inburst) { inburst = 1; start = b }
                last = b
            } else if (inburst && b - last >= 30) {
                printf "%.2f %.2f\n", start / 100, (last - start + 1) / 100
                inburst = 0
            }
        }
        END { if (inburst) printf "%.2f %.2f open\n", start / 100, (last - start + 1) / 100 }'
}

burst_count() { bursts | grep -c .; }
recording_quiet() { ! bursts | grep -q open; }
bursts_at_least() { [ "$(burst_count)" -ge "$1" ]; }

# wait_for_bursts COUNT WHAT: waits until the recording holds COUNT bursts.
wait_for_bursts() {
    wait_for "$2" bursts_at_least "$1" ||
        e2e_fail "$2: $(burst_count) bursts of sound, expected $1: $(bursts | tr '\n' ';')"
}

# expect_bursts COUNT WHAT: plays the mark, waits until it is recorded, ends the
# recording and checks that the clock made exactly COUNT bursts before it.
expect_bursts() {
    local before found
    wait_for "the end of the last sound" recording_quiet || e2e_fail "$2: the sound never stopped"
    before=$(burst_count)
    paplay "$TONE" || e2e_fail "paplay could not play the mark"
    wait_for "the mark in the recording" bursts_at_least $((before + 1)) || e2e_fail "the mark was not recorded"
    record_stop
    found=$(bursts)
    e2e_log "$2: bursts (start length), the last one the mark: $(echo "$found" | tr '\n' ';')"
    expect_eq "$2: bursts of sound before the mark" "$1" $(($(echo -n "$found" | grep -c .) - 1))
}
