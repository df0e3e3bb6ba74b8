#!/usr/bin/env bash
# The tray icon: docked in an XEmbed tray, its buttons open the clock's menu; on a
# desktop without a tray the clock still runs and its icon docks once a tray appears.
source "$(dirname "$0")/lib.sh" "$@"

icon_docked() { tray_icon_window >/dev/null; }

# Each button that opens the menu from the icon: the menu appears, Escape closes it.
check_icon_buttons() {
    local icon button
    icon=$(tray_icon_window) || e2e_fail "no tray icon"
    for button in 3 1; do
        menu_shown && e2e_fail "a menu is open before button $button was pressed"
        click_window_center "$icon" "$button"
        wait_for "the menu" menu_shown || e2e_fail "button $button on the tray icon opened no menu"
        xdotool key Escape
        wait_for "the menu to close" no_menu || e2e_fail "Escape did not close the menu"
    done
}

e2e_log "case: a tray runs when the clock starts"
e2e_begin
store_write
ravix_start
wait_for "the icon in trayer's panel" icon_docked || e2e_fail "the tray icon did not dock in trayer"
check_icon_buttons
desktop_stop

e2e_log "case: the tray appears after the clock"
DESKTOP_TRAY=0 e2e_begin
store_write
ravix_start
# Its face goes on with no tray to hold its icon.
wait_for_face $(($(trace_first_second) + 2))
kill -0 "$RAVIX_PID" || e2e_fail "the clock ended on a desktop without a tray"
desktop_start_tray || e2e_fail "trayer did not start"
wait_for "the icon in the new tray" icon_docked || e2e_fail "the icon did not dock in a tray started later"
check_icon_buttons
e2e_log "PASS"
