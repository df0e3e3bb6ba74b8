#!/usr/bin/env bash
# The clock at home in a desktop shell, the same short list under each window manager
# that users run (the third argument: openbox with trayer, xfwm4 with xfce4-panel, or
# kwin with no tray): where it starts, kept above and out of the taskbar; its menu from a
# right click on the tray icon; the three dialogs closed by the window manager; drift
# steps, a drag, and the place saved at SIGTERM.
source "$(dirname "$0")/lib.sh" "$@"
export DESKTOP_WM=${3:?usage: $0 RAVIX_BINARY STORE_TOOL openbox|xfwm4|kwin}
E2E_NAME+="-$DESKTOP_WM"
E2E_ARTIFACTS+="-$DESKTOP_WM"
e2e_begin

has_state() { clock_wm_state | grep -qx "$1"; }
allowed_actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -o '_NET_WM_ACTION_[A-Z_]*'; }

# A menu that the panel draws for the clock's icon: a pop-up menu window of another
# process (the panel runs its notification area in a process of its own).
panel_menu_shown() {
    local id
    for id in $(popup_windows); do
        xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q "= $RAVIX_PID\$" && continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -qE '_(POPUP|DROPDOWN)_MENU' && return 0
    done
    return 1
}

# The clock's status-notifier item as the panel knows it: "SERVICE PATH".
sni_item() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:RegisteredStatusNotifierItems | grep -o '"[^"]*"' | tr -d '"' | head -n1 |
        sed 's|^\([^/]*\)\(/.*\)$|\1 \2|' | grep .
}
sni_tip() {
    local service path
    read -r service path < <(sni_item) || return 1
    dbus-send --session --print-reply --dest="$service" "${path:-/StatusNotifierItem}" \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:ToolTip |
        grep -o 'string "[^"]*"' | sed -n '2p' | sed 's/^string "\(.*\)"$/\1/'
}

# The icon's middle on the screen. xfce4-panel holds the notification area alone, as wide
# as its one icon: the icon is at the panel's middle.
tray_icon_point() {
    local window x y w h
    case $DESKTOP_WM in
    openbox) window=$(tray_icon_window) || return 1 ;;
    xfwm4) window=$DESKTOP_PANEL_WINDOW ;;
    *) return 1 ;;
    esac
    read -r x y w h < <(window_geometry "$window")
    echo $((x + w / 2)) $((y + h / 2))
}

e2e_log "case: start place, above, no taskbar entry"
# Pulled in at the right edge. (xfwm4 keeps a window three pixels off the bottom edge and
# below its panel, wherever the clock asks to stand.)
store_write Wx=5000 Wy=300 APTOP=1 Ibar=0
ravix_start
expect_soon "position of a clock stored off the screen" "R 300" clock_place
wait_for "ABOVE" has_state _NET_WM_STATE_ABOVE || e2e_fail "not kept above: $(clock_wm_state | tr '\n' ' ')"
wait_for "SKIP_TASKBAR" has_state _NET_WM_STATE_SKIP_TASKBAR ||
    e2e_fail "the clock has a taskbar entry: $(clock_wm_state | tr '\n' ' ')"
ravix_stop

store_write Wx=300 Wy=300
ravix_start
if [ "$DESKTOP_WM" != kwin ]; then
    e2e_log "case: the tray icon's buttons"
    if [ "$DESKTOP_WM" = xfwm4 ]; then
        wait_for "the clock's item in the panel" sni_item || e2e_fail "the clock registered no status-notifier item"
        expect_soon "the icon's tip" "ポラベル" sni_tip
    fi
    wait_for "the tray icon" tray_icon_point || e2e_fail "no tray icon"
    read -r ix iy < <(tray_icon_point)
    pointer_to "$ix" "$iy"
    xdotool click 3
    if [ "$DESKTOP_WM" = xfwm4 ]; then
        # The panel draws the menu itself; its first item is the clock's "ポラベルの設定".
        wait_for "the panel's menu" panel_menu_shown || e2e_fail "a right click on the icon opened no menu"
        e2e_screenshot tray-menu
        xdotool key --delay 100 Down Return
        wait_for "the settings dialog from the panel's menu" window_titled "ポラベル - 設定" ||
            e2e_fail "the panel's menu item 'ポラベルの設定' opened no dialog"
        wmctrl -i -c "$(window_titled "ポラベル - 設定")"
        no_settings() { ! window_titled "ポラベル - 設定" >/dev/null; }
        wait_for "the settings dialog to close" no_settings || e2e_fail "the settings dialog did not close"
    else
        wait_for "the menu" menu_shown || e2e_fail "a right click on the icon opened no menu"
        e2e_screenshot tray-menu
        xdotool key Escape
        wait_for "the menu to close" no_menu || e2e_fail "Escape did not close the menu"
    fi
    # The left button opens the clock's own menu where the clock is told of the click.
    pointer_to "$ix" "$iy"
    xdotool click 1
    wait_for "the menu from the left button" menu_shown || e2e_fail "a left click on the icon opened no menu"
    xdotool key Escape
    wait_for "the menu to close" no_menu || e2e_fail "Escape did not close the menu"
fi

# The face's menu from the top: ポラベルの設定, タイマー　スタート, ポラベルの終了,
# Windows の終了, 外部ｱﾌﾟﾘｹｰｼｮﾝ, ｱﾌﾟﾘｹｰｼｮﾝ登録 (separators are skipped by the keys).
# screenshot | title | the Down presses that reach its item
dialogs=(
    "settings-dialog | ポラベル - 設定 | 1"
    "exit-dialog | Windows の終了 | 4"
    "registration-dialog | ポラベル - ｱﾌﾟﾘｹｰｼｮﾝ登録 | 6"
)
for row in "${dialogs[@]}"; do
    IFS='|' read -r shot title downs <<<"$row"
    shot=$(echo $shot) title=$(echo $title)
    no_dialog() { ! window_titled "$title" >/dev/null; }
    # Each way the window manager closes a window: its key, and a request from outside
    # (_NET_CLOSE_WINDOW) as a taskbar or its close box sends.
    for how in alt+F4 wmctrl; do
        e2e_log "case: '$title' closed by $how"
        dialog_from_face_menu "$title" "$downs"
        actions=$(allowed_actions "$DIALOG" | tr '\n' ' ')
        allowed_actions "$DIALOG" | grep -qx _NET_WM_ACTION_CLOSE || e2e_fail "'$title' cannot be closed: $actions"
        if allowed_actions "$DIALOG" | grep -qE '_NET_WM_ACTION_(MINIMIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT)'; then
            e2e_fail "'$title' has more title-bar buttons than the close box: $actions"
        fi
        if [ "$how" = alt+F4 ]; then
            e2e_log "allowed actions: $actions"
            e2e_screenshot "$shot"
            xdotool key alt+F4
        else
            wmctrl -i -c "$DIALOG"
        fi
        wait_for "'$title' to close" no_dialog || e2e_fail "'$title' did not close by $how"
    done
done
ravix_stop

e2e_log "case: drift steps"
store_write MRL=1 MoveW1=20 MSP=50 Wx=600 Wy=300
ravix_start_moving
drifted() { read -r x y < <(clock_xy); [ "$x" -le 500 ] && [ "$y" = 300 ]; }
wait_for "five steps to the left" drifted || e2e_fail "the clock did not drift: $(clock_xy)"
ravix_stop

e2e_log "case: a drag, saved at SIGTERM"
store_write Wx=300 Wy=300
ravix_start
expect_soon "start position" "300 300" clock_xy
clock_grab
clock_drag_by 120 80 4
xdotool mouseup 1
expect_soon "the dragged clock" "$((FROM_X + 120)) $((FROM_Y + 80))" clock_xy
ravix_end
expect_eq "exit status after SIGTERM" 0 "$RAVIX_STATUS"
expect_eq "stored position" "$((FROM_X + 120)) $((FROM_Y + 80))" "$(stored_place)"
e2e_log "PASS"
