#!/usr/bin/env bash
# A clock on the desk, not a window to manage, under the window manager or compositor
# named by the third argument:
#   openbox, xfwm4, kwin, marco   the X11 window managers, each with a panel that reserves
#                                 its strip of the screen: the clock takes no focus, at
#                                 its start or on a click, while its menu still takes the
#                                 keys; the window manager's keys for maximise, minimise
#                                 and tile, and maximise and minimise requests leave it
#                                 where it is, or a second start brings it back; it stands
#                                 on every workspace, also after it was hidden and shown
#                                 and after the window manager restarted; "show desktop";
#                                 its menus open inside the work area; it stores its own
#                                 place at the end
#   mutter                        on every workspace, also after it was hidden and shown
#   sway                          floating without a title bar, at its stored place, on
#                                 every workspace; its menu at the pointer, a drag, a
#                                 drift; the place it stores
# E2E_CASES may name the cases to run (all by default), to try one case alone.
source "$(dirname "$0")/lib.sh" "$@"
DESK=${3:?usage: $0 RAVIX_BINARY STORE_TOOL openbox|xfwm4|kwin|marco|mutter|sway}
E2E_NAME+="-$DESK"
E2E_ARTIFACTS+="-$DESK"
case $DESK in
mutter | sway) export DESKTOP_COMPOSITOR=$DESK DESKTOP_TRAY=0 ;;
*) export DESKTOP_WM=$DESK DESKTOP_STRUT=1 ;;
esac
e2e_begin

wants() { [ -z "${E2E_CASES:-}" ] || [[ " $E2E_CASES " == *" $1 "* ]]; }

has_state() { clock_wm_state | grep -qx "$1"; }
allowed_actions() { xprop -id "$CLOCK_WINDOW" _NET_WM_ALLOWED_ACTIONS | grep -o '_NET_WM_ACTION_[A-Z_]*'; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
clock_viewable() { viewable "$CLOCK_WINDOW"; }
clock_unviewable() { ! clock_viewable; }
clock_desktop() { xprop -id "$CLOCK_WINDOW" _NET_WM_DESKTOP | sed -n 's/^_NET_WM_DESKTOP(CARDINAL) = //p'; }
current_desktop() { xprop -root _NET_CURRENT_DESKTOP | sed -n 's/^_NET_CURRENT_DESKTOP(CARDINAL) = //p'; }
on_desktop() { [ "$(current_desktop)" = "$1" ]; }
# switch_to N: asks for workspace N (again, while the window manager has not switched)
# and tells whether it is the current one.
switch_to() { on_desktop "$1" || { wmctrl -s "$1"; on_desktop "$1"; }; }
EVERY_WORKSPACE=4294967295

# --- The user's window ----------------------------------------------------------------
# xlogo, which takes the focus as a user's program does.
USER_WINDOW=
_user_window_mapped() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
        xprop -id "$id" WM_CLASS 2>/dev/null | grep -q '"XLogo"' && viewable "$id" && { USER_WINDOW=$id; return 0; }
    done
    return 1
}
user_window_active() { window_active "$USER_WINDOW"; }
USER_PID=
start_user_window() {
    desktop_guard xlogo -geometry 200x150+20+500 >>"$DESKTOP_DIR/log/xlogo.log" 2>&1 &
    USER_PID=$!
    desktop_track "$USER_PID"
    USER_WINDOW=
    wait_for "the user's window" _user_window_mapped || e2e_fail "xlogo's window did not appear"
    make_user_window_active
}
make_user_window_active() {
    user_window_active && return 0
    xdotool windowactivate "$USER_WINDOW" 2>/dev/null
    wait_for "the user's window to be active" user_window_active || e2e_fail "xlogo never became active"
}
user_state() { xprop -id "$USER_WINDOW" _NET_WM_STATE | grep -o '_NET_WM_STATE_[A-Z_]*'; }
user_above() { user_state | grep -qx _NET_WM_STATE_ABOVE; }
user_not_above() { ! user_above; }
# wm_barrier: once the window manager has carried out this request about the user's
# window, it has handled all that was asked of it before.
wm_barrier() {
    if user_above; then
        wmctrl -i -r "$USER_WINDOW" -b remove,above
        wait_for "the window manager to answer" user_not_above || e2e_fail "the window manager does not answer"
    else
        wmctrl -i -r "$USER_WINDOW" -b add,above
        wait_for "the window manager to answer" user_above || e2e_fail "the window manager does not answer"
    fi
}
# The active window, as "0x..." or "none".
active_window() { xdotool getactivewindow 2>/dev/null | xargs printf '0x%x\n' 2>/dev/null || echo none; }
expect_user_window_active() {
    wm_barrier
    user_window_active || e2e_fail "$1: the active window is $(active_window), not the user's $USER_WINDOW"
}

# --- The clock ------------------------------------------------------------------------
PLACE=
start_clock() {
    ravix_start
    PLACE=$(clock_xy)
}
expect_at_its_place() {
    expect_soon "$1: the clock's place" "$PLACE" clock_xy
    clock_viewable || e2e_fail "$1: the clock is not shown"
    if clock_wm_state | grep -qE '_NET_WM_STATE_(MAXIMIZED_[A-Z]*|FULLSCREEN|HIDDEN)'; then
        e2e_fail "$1: the clock is $(clock_wm_state | tr '\n' ' ')"
    fi
}

# start_again: another start, which asks the running clock to show itself, and ends.
start_again() {
    desktop_guard "$RAVIX_BIN" >>"$DESKTOP_DIR/log/ravix.log" 2>&1 &
    local pid=$!
    desktop_track "$pid"
    process_wait_exit "$pid" || e2e_fail "a second start did not end"
}

# open_settings: the settings dialog from the face's menu, with the keys: the menu takes
# them although the clock never has the focus.
DIALOG=
SETTINGS=$SETTINGS_TITLE
open_settings() {
    dialog_from_face_menu "$SETTINGS" 1
}
no_settings() { ! window_titled "$SETTINGS" >/dev/null; }
close_settings() {
    wmctrl -i -c "$DIALOG"
    wait_for "'$SETTINGS' to close" no_settings || e2e_fail "'$SETTINGS' did not close"
}
store_inode() { stat -c %i "$STORE_FILE"; }
store_rewritten() { [ "$(store_inode)" != "$1" ]; }
# Places in the dialog's client area: Update, and on the page "表示" the option buttons
# "現在時刻を表示" and "時計を表示しない".
UPDATE_AT=(472 92)
FACE_SHOWN_AT=(28 52)
FACE_HIDDEN_AT=(28 158)
# hide_and_show: the clock hidden with "時計を表示しない" and Update, then shown again.
hide_and_show() {
    local before
    open_settings
    xdotool key ctrl+Tab
    click_in "$DIALOG" "${FACE_HIDDEN_AT[@]}"
    before=$(store_inode)
    click_in "$DIALOG" "${UPDATE_AT[@]}"
    wait_for "the store to be written" store_rewritten "$before" || e2e_fail "Update wrote no store"
    expect_eq "stored TimeType1" 2 "$(store_read TimeType1)"
    wait_for "the clock to be hidden" clock_unviewable || e2e_fail "時計を表示しない did not hide the clock"
    click_in "$DIALOG" "${FACE_SHOWN_AT[@]}"
    before=$(store_inode)
    click_in "$DIALOG" "${UPDATE_AT[@]}"
    wait_for "the store to be written" store_rewritten "$before" || e2e_fail "Update wrote no store"
    wait_for "the clock to be shown" clock_viewable || e2e_fail "現在時刻を表示 did not show the clock again"
    close_settings
}

# expect_every_workspace WHEN: on every workspace, shown on the second one too where the
# X server can tell (a Wayland compositor shows and hides Xwayland's windows itself).
expect_every_workspace() {
    expect_soon "$1: the clock's workspace" "$EVERY_WORKSPACE" clock_desktop
    if [ "$DESK" = mutter ]; then
        has_state _NET_WM_STATE_STICKY || e2e_fail "$1: not sticky: $(clock_wm_state | tr '\n' ' ')"
        return
    fi
    wait_for "the second workspace" switch_to 1 || e2e_fail "the window manager did not switch workspaces"
    wait_for "the clock on the second workspace" clock_viewable || e2e_fail "$1: the clock is gone on the second workspace"
    wait_for "the first workspace" switch_to 0 || e2e_fail "the window manager did not switch back"
}

# The window manager ended and started again, as after a crash or an update. (Xfwm4
# started over a framed window that was left on another workspace fails at once, with
# --replace too: the user's window goes first.)
WM_COMMAND=()
case $DESK in
openbox) WM_COMMAND=(openbox --sm-disable) ;;
xfwm4) WM_COMMAND=(xfwm4 --compositor=off --sm-client-disable) ;;
kwin) WM_COMMAND=(env KWIN_COMPOSE=N kwin_x11) ;;
marco) WM_COMMAND=(env GSETTINGS_BACKEND=memory marco --no-composite) ;;
esac
# The window manager, once it manages the clock, says what it offers to do with it.
clock_managed() { xprop -id "$CLOCK_WINDOW" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_; }
restart_wm() {
    local name=${WM_COMMAND[0]} pid
    [ "$name" = env ] && name=${WM_COMMAND[2]}
    for pid in "${DESKTOP_PIDS[@]}"; do
        [ "$(ps -o comm= -p "$pid" 2>/dev/null)" = "$name" ] && break
        pid=
    done
    [ -n "$pid" ] || e2e_fail "no running $name to restart"
    desktop_kill "$pid"
    # The old window manager's word goes with it; the new one gives its own.
    xprop -id "$CLOCK_WINDOW" -remove _NET_WM_ALLOWED_ACTIONS
    desktop_guard "${WM_COMMAND[@]}" >"$DESKTOP_DIR/log/wm-again.log" 2>&1 &
    desktop_track $!
    wait_for "the window manager to manage the clock again" clock_managed ||
        e2e_fail "$name did not manage the clock again: $(cat "$DESKTOP_DIR/log/wm-again.log")"
}

# The window manager's keys: "WHAT KEYS" rows, those each window manager binds.
wm_keys() {
    case $DESK in
    xfwm4 | marco) printf '%s\n' "maximise alt+F10" "minimise alt+F9" ;;
    kwin) printf '%s\n' "maximise super+Page_Up" "tile super+Left" "minimise super+Page_Down" ;;
    esac
    echo "close alt+F4"
}
# user_window_is WHAT: the user's window is maximised, tiled or minimised.
user_window_is() {
    local x y w h
    case $1 in
    maximise) user_state | grep -q _NET_WM_STATE_MAXIMIZED ;;
    tile)
        read -r x y w h < <(window_geometry "$USER_WINDOW")
        [ "$x" = 0 ] && [ "$w" -ge $((SCREEN_W / 2 - 10)) ]
        ;;
    minimise) ! viewable "$USER_WINDOW" ;;
    close) ! process_runs "$USER_PID" ;;
    esac
}

# --- Sway -----------------------------------------------------------------------------
# The clock's node in sway's tree: "TYPE BORDER X Y W H".
sway_node() {
    swaymsg -s "$SWAYSOCK" -t get_tree | python3 -c '
import json, sys
want = int(sys.argv[1], 16)
def walk(n):
    if n.get("window") == want:
        r = n["rect"]
        print(n["type"], n.get("border"), r["x"], r["y"], r["width"], r["height"])
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))' "$CLOCK_WINDOW"
}

# The workspace whose floating windows hold the clock, and the one shown.
sway_clock_workspace() {
    swaymsg -s "$SWAYSOCK" -t get_tree | python3 -c '
import json, sys
want = int(sys.argv[1], 16)
def walk(n, workspace):
    if n.get("type") == "workspace":
        workspace = n["name"]
    if n.get("window") == want:
        print(workspace)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c, workspace)
walk(json.load(sys.stdin), None)' "$CLOCK_WINDOW"
}
sway_shown_workspace() {
    swaymsg -s "$SWAYSOCK" -t get_workspaces | python3 -c '
import json, sys
print([w["name"] for w in json.load(sys.stdin) if w["focused"]][0])'
}

# ---------------------------------------------------------------------------------------
if [ "$DESK" = sway ]; then
    store_write Wx=400 Wy=300 Ibar=0
    # Sway keeps a floating window at its smallest floating size (75x50) at least: the
    # window never takes the size the clock asks for.
    ravix_start_moving
    if wants float; then
        e2e_log "case: floating, without a title bar, at its stored place"
        read -r type border _ < <(sway_node)
        e2e_log "sway's node: $(sway_node)"
        expect_eq "the clock's kind of node" floating_con "$type"
        [ "$border" = csd ] || [ "$border" = none ] || e2e_fail "the clock has sway's '$border' border (a title bar)"
        expect_soon "the start place" "400 300" clock_xy
    fi
    if wants workspaces; then
        e2e_log "case: on every workspace"
        swaymsg -s "$SWAYSOCK" workspace 2 >/dev/null
        expect_soon "the workspace shown" 2 sway_shown_workspace
        expect_soon "the clock's workspace" 2 sway_clock_workspace
        swaymsg -s "$SWAYSOCK" workspace 1 >/dev/null
        expect_soon "the clock's workspace" 1 sway_clock_workspace
        expect_soon "the clock's place" "400 300" clock_xy
    fi
    if wants menu; then
        e2e_log "case: the menu at the pointer"
        read -r x y _ < <(clock_geometry)
        expect_face_menu_at $((x + 10)) $((y + 10))
    fi
    if wants drag; then
        e2e_log "case: a drag, and the place stored at SIGTERM"
        clock_grab 5 10
        clock_drag_by 120 80 4
        xdotool mouseup 1
        expect_soon "the dragged clock" "$((FROM_X + 120)) $((FROM_Y + 80))" clock_xy
        ravix_end
        expect_eq "stored place" "$((FROM_X + 120)) $((FROM_Y + 80))" "$(stored_place)"
    fi
    ravix_stop
    if wants drift; then
        e2e_log "case: drift"
        store_write MRL=1 MoveW1=20 MSP=50 Wx=600 Wy=300 Ibar=0
        ravix_start_moving
        drifted() { read -r x y < <(clock_xy); [ "$x" -le 500 ] && [ "$y" = 300 ]; }
        wait_for "five steps to the left" drifted || e2e_fail "the clock did not drift: $(clock_xy)"
        ravix_stop
    fi
    e2e_log "PASS"
    exit 0
fi

if [ "$DESK" = mutter ]; then
    store_write Wx=300 Wy=300 Ibar=0
    start_clock
    if wants workspaces; then
        e2e_log "case: on every workspace, also after it was hidden and shown"
        expect_every_workspace "at the start"
        hide_and_show
        expect_every_workspace "hidden and shown again"
    fi
    e2e_log "PASS"
    exit 0
fi

# The X11 window managers.
start_user_window
# Where the clock starts: a corner of the work area away from the panels and the user's
# window, with no taskbar entry.
store_write Wx=300 Wy=300 Ibar=0 APTOP=1
start_clock

if wants focus; then
    e2e_log "case: no focus at the start, none on a click"
    expect_user_window_active "the clock started"
    click_window_center "$CLOCK_WINDOW" 1
    expect_user_window_active "a click on the face"
    e2e_screenshot clock-beside-the-user-window
fi

if wants menukeys; then
    e2e_log "case: the menu takes the keys"
    open_settings
    e2e_screenshot settings-dialog
    close_settings
    make_user_window_active
fi

if wants hints; then
    e2e_log "case: nothing to maximise, minimise or resize"
    actions=$(allowed_actions | tr '\n' ' ')
    e2e_log "allowed actions: $actions"
    # Openbox offers to minimise every utility window whatever its Motif hints say.
    refused='MAXIMIZE_HORZ|MAXIMIZE_VERT|RESIZE|MINIMIZE'
    [ "$DESK" = openbox ] && refused='MAXIMIZE_HORZ|MAXIMIZE_VERT|RESIZE'
    if allowed_actions | grep -qE "_NET_WM_ACTION_($refused)\$"; then
        e2e_fail "the window manager offers more than moving and closing the clock: $actions"
    fi
fi

if wants keys; then
    side=1
    while read -r what keys; do
        [ -n "$what" ] || continue
        e2e_log "case: after a click on the face, the window manager's $what key ($keys) acts on the user's window"
        make_user_window_active
        # As a user does who has just moved the clock. (A click on another spot of the face
        # each time: two at one spot would be a double click.)
        read -r _ _ w h < <(clock_geometry)
        side=$((-side))
        click_in "$CLOCK_WINDOW" $((w / 2 + 15 * side)) $((h / 2))
        xdotool key "$keys"
        wait_for "the user's window to be ${what}d" user_window_is "$what" || e2e_fail "$keys did nothing to the user's window"
        expect_at_its_place "after $keys"
        # The user's window as it was.
        case $what in
        minimise) xdotool windowactivate "$USER_WINDOW" ;;
        close) start_user_window ;;
        *) xdotool key "$keys" ;;
        esac
    done < <(wm_keys)
    make_user_window_active
fi

if wants maximise; then
    e2e_log "case: a maximise request"
    wmctrl -i -r "$CLOCK_WINDOW" -b add,maximized_vert,maximized_horz
    wm_barrier
    expect_at_its_place "a maximise request"
fi

if wants minimise; then
    e2e_log "case: a minimise request, and a second start"
    xdotool windowminimize "$CLOCK_WINDOW"
    wm_barrier
    clock_viewable && e2e_log "the window manager left the clock on the screen" ||
        e2e_log "the window manager minimised the clock"
    start_again
    expect_at_its_place "a second start after a minimise request"
fi

if wants showdesktop; then
    e2e_log "case: show desktop"
    wmctrl -k on
    showing() { xprop -root _NET_SHOWING_DESKTOP | grep -q '= 1$'; }
    wait_for "the desktop to be shown" showing || e2e_fail "the window manager did not show the desktop"
    wm_barrier
    # What each window manager does is told, not checked: Openbox and Marco hide every
    # window of the clock's kind (deskhints.h).
    if clock_viewable; then
        e2e_log "the clock stays while the desktop is shown"
    else
        e2e_log "the clock is hidden while the desktop is shown"
    fi
    wmctrl -k off
    wait_for "the clock back" clock_viewable || e2e_fail "the clock did not come back after show desktop"
    make_user_window_active
fi

if wants menuarea; then
    e2e_log "case: the menus open inside the work area"
    read -r ax ay aw ah < <(xprop -root _NET_WORKAREA | sed -n 's/^_NET_WORKAREA(CARDINAL) = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p')
    e2e_log "work area: $ax $ay $aw $ah"
    inside_work_area() {
        local x y w h
        read -r x y w h < <(window_geometry "$1")
        [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] && [ $((x + w)) -le $((ax + aw)) ] && [ $((y + h)) -le $((ay + ah)) ]
    }
    # menu_inside HOW: the menu just opened lies inside the work area.
    menu_inside() {
        wait_for "the menu" menu_shown || e2e_fail "$1 opened no menu"
        local menu
        menu=$(menu_windows | head -n1)
        e2e_log "$1: the menu at $(window_geometry "$menu")"
        inside_work_area "$menu" || {
            e2e_screenshot "menu-outside-the-work-area"
            e2e_fail "$1: the menu at $(window_geometry "$menu") reaches out of the work area $ax $ay $aw $ah"
        }
    }
    if [ -n "${DESKTOP_TRAY_WINDOW:-}" ]; then
        wait_for "the tray icon" tray_icon_window || e2e_fail "the tray icon did not dock"
        click_window_center "$(tray_icon_window)" 1
        menu_inside "a left click on the tray icon"
        e2e_screenshot menu-from-the-tray
        xdotool key Escape
        wait_for "the menu to close" no_menu || e2e_fail "Escape did not close the menu"
    fi
    # The face's menu, where it would fit on the screen below the pointer, but not in the
    # work area: the pointer as far above the bottom edge as the menu is tall.
    click_window_center "$CLOCK_WINDOW" 3
    wait_for "the menu" menu_shown || e2e_fail "a right click on the face opened no menu"
    menu_height=$(window_geometry "$(menu_windows | head -n1)" | cut -d' ' -f4)
    xdotool key Escape
    wait_for "the menu to close" no_menu || e2e_fail "Escape did not close the menu"
    py=$((SCREEN_H - menu_height - 1))
    [ "$py" -lt $((ay + ah)) ] || e2e_fail "the menu ($menu_height high) is too high for this check"
    # drag_clock_to X Y: the clock's middle there, in steps that the clock follows one by
    # one, as a hand moves.
    drag_clock_to() {
        local x y w h i steps=8 px py
        read -r x y w h < <(clock_geometry)
        pointer_to $((x + w / 2)) $((y + h / 2))
        xdotool mousedown 1
        for ((i = 1; i <= steps; i++)); do
            px=$((x + w / 2 + ($1 - x - w / 2) * i / steps)) py=$((y + h / 2 + ($2 - y - h / 2) * i / steps))
            pointer_to "$px" "$py"
            expect_soon "the clock during the drag" "$((px - w / 2)) $((py - h / 2))" clock_xy
        done
        xdotool mouseup 1
    }
    read -r x y w h < <(clock_geometry)
    drag_clock_to $((x + w / 2)) "$py"
    xdotool click 3
    menu_inside "a right click on the face $menu_height pixels above the screen's bottom edge"
    xdotool key Escape
    wait_for "the menu to close" no_menu || e2e_fail "Escape did not close the menu"
    # Back where it was, as the user put it.
    read -r px py <<<"$PLACE"
    drag_clock_to $((px + w / 2)) $((py + h / 2))
    make_user_window_active
fi

if wants taskbar; then
    e2e_log "case: a taskbar entry switched on and off: an ordinary window, then the desk's again"
    # ﾀｽｸﾊﾞｰにｱｲｺﾝを表示する on the page "その他", the second box; then Update.
    toggle_taskbar_entry() {
        local before
        open_settings
        xdotool key --delay 100 ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab Tab Tab space
        before=$(store_inode)
        click_in "$DIALOG" "${UPDATE_AT[@]}"
        wait_for "the store to be written" store_rewritten "$before" || e2e_fail "Update wrote no store"
        expect_eq "stored Ibar" "$1" "$(store_read Ibar)"
        close_settings
    }
    listed() { ! has_state _NET_WM_STATE_SKIP_TASKBAR; }
    unlisted() { has_state _NET_WM_STATE_SKIP_TASKBAR; }
    toggle_taskbar_entry 1
    wait_for "the taskbar entry" listed || e2e_fail "the clock has no taskbar entry: $(clock_wm_state | tr '\n' ' ')"
    xprop -id "$CLOCK_WINDOW" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_UTILITY &&
        e2e_fail "a clock in the taskbar is still a utility window, which some taskbars leave out"
    expect_at_its_place "with a taskbar entry"
    expect_soon "the clock's workspace with a taskbar entry" "$EVERY_WORKSPACE" clock_desktop
    toggle_taskbar_entry 0
    wait_for "no taskbar entry" unlisted || e2e_fail "the clock kept its taskbar entry"
    expect_at_its_place "out of the taskbar again"
    expect_soon "the clock's workspace out of the taskbar" "$EVERY_WORKSPACE" clock_desktop
    make_user_window_active
fi

if wants workspaces; then
    e2e_log "case: on every workspace, after it was hidden and shown, and after a window manager's restart"
    # KWin starts with one workspace. (Xfwm4 takes a new number through its settings
    # daemon, and goes back to its own for a while: its four are left alone.)
    has_two() { [ "$(wmctrl -d | wc -l)" -ge 2 ]; }
    has_two || wmctrl -n 2
    wait_for "a second workspace" has_two || e2e_fail "the window manager keeps one workspace"
    expect_every_workspace "at the start"
    hide_and_show
    expect_every_workspace "hidden and shown again"
    desktop_kill "$USER_PID"
    restart_wm
    expect_every_workspace "after the window manager's restart"
    expect_at_its_place "after the window manager's restart"
    start_user_window
fi

if wants store; then
    e2e_log "case: the place stored at the end, after a maximise request"
    wmctrl -i -r "$CLOCK_WINDOW" -b add,maximized_vert,maximized_horz
    wm_barrier
    kill -TERM "$RAVIX_PID"
    ravix_wait_exit || e2e_fail "the clock did not end on SIGTERM"
    RAVIX_PID=
    expect_eq "stored place" "$PLACE" "$(stored_place)"
fi
e2e_log "PASS"
