#!/usr/bin/env bash
# The settings dialog as a user works it: opened from the tray menu, a font size set
# with the keyboard and made live with Update (the clock grows, the store holds it),
# seconds ticked on a minutes face and shown at once with Update, an
# edit dropped when the clock's menu had the focus in between, one dialog at a time,
# start at login switched on and off, and stay-on-top switched off with OK on the very
# window that is shown (same window, same place, never unmapped).
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

TITLE=$SETTINGS_TITLE
AUTOSTART_ENTRY=$XDG_CONFIG_HOME/autostart/io.github.morvane.ravix.desktop

# Places in the dialog's client area: the buttons' centres and an empty spot beside them.
UPDATE_AT=(472 92)
OK_AT=(472 44)
EMPTY_AT=(472 280)
# "秒を表示" on the page "表示".
SECONDS_AT=(60 111)

settings_dialogs() { xwininfo -root -tree | grep -cF "\"$TITLE\""; }
clock_width() { clock_geometry | cut -d' ' -f3; }
clock_wider_than() { [ "$(clock_width)" -gt "$1" ]; }
store_inode() { stat -c %i "$STORE_FILE"; }
store_rewritten() { [ "$(store_inode)" != "$1" ]; }
dialog_gone() { ! window_titled "$TITLE" >/dev/null; }
clock_above() { clock_wm_state | grep -qx _NET_WM_STATE_ABOVE; }
clock_not_above() { ! clock_above; }

# press_update: Update, and waits until the store has been written anew.
press_update() {
    local before
    before=$(store_inode)
    click_in "$DIALOG" "${UPDATE_AT[@]}"
    wait_for "the store to be written" store_rewritten "$before" || e2e_fail "Update wrote no store"
}

# The epoch milliseconds of the first face with seconds in the trace; empty while none.
first_seconds_face_ms() { awk '$2 ~ /^[0-9][0-9]:[0-9][0-9]:[0-9][0-9]$/ { print $1; exit }' "$FACE_TRACE"; }
seconds_shown() { [ -n "$(first_seconds_face_ms)" ]; }
# When the store was last written, in epoch milliseconds.
store_written_ms() { stat -c %.3Y "$STORE_FILE" | tr -d .; }

# A minutes face: the clock's tick sleeps until the next minute.
store_write FSZ=20 MRL=0 MUD=0 APTOP=1 TimeType3=0
ravix_start
wait_for "the clock above others" clock_above || e2e_fail "APTOP 1 did not keep the clock above"
width=$(clock_width)

e2e_log "case: the menu item opens the dialog, once"
open_settings_from_tray
open_menu_from_tray
xdotool key --delay 100 Down Return
wait_for "the menu to close" no_menu || e2e_fail "the menu stayed open"
# Once the menu shows again, the clock has handled the choice before it.
clock_sync
expect_eq "settings dialogs after a second 'ポラベルの設定'" 1 "$(settings_dialogs)"
# The menu took the focus; the dialog gets it back.
click_in "$DIALOG" "${EMPTY_AT[@]}"
wait_for "the dialog to be active" window_active "$DIALOG" || e2e_fail "the dialog did not take the focus back"

e2e_log "case: the font size from the keyboard, then Update"
# The dialog opens on the page tabs: Ctrl+Tab to "表示", back from the tabs over the four
# buttons and the two colour buttons to the font bar, which End puts at its largest.
xdotool key --delay 100 ctrl+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab End
press_update
expect_eq "stored FSZ" 100 "$(store_read FSZ)"
wait_for "the clock to grow" clock_wider_than "$width" || e2e_fail "the clock stayed $(clock_width) wide after FSZ 100"
wait_for "the clock to settle" clock_settled || e2e_fail "the clock did not settle"
width=$(clock_width)
e2e_screenshot settings-display-page

e2e_log "case: seconds ticked on the minutes face show with Update, not at the next minute"
seconds_shown && e2e_fail "the minutes face showed seconds before they were asked for"
click_in "$DIALOG" "${SECONDS_AT[@]}"
press_update
committed=$(store_written_ms)
wait_for "a face with seconds" seconds_shown || e2e_fail "no seconds on the face after Update"
late=$(($(first_seconds_face_ms) - committed))
[ "$late" -lt 1000 ] || e2e_fail "the seconds reached the face ${late} ms after the commit"
expect_eq "stored TimeType3" 1 "$(store_read TimeType3)"

e2e_log "case: an edit is dropped once the clock's menu had the focus"
# From Update back over OK and the colour buttons to the font bar; Home is its smallest.
xdotool key --delay 100 shift+Tab shift+Tab shift+Tab shift+Tab Home
# The clock window never takes the focus; its menu does, and gives it back when it closes.
open_menu_from_tray
xdotool key Escape
wait_for "the menu to close" no_menu || e2e_fail "Escape did not close the menu"
click_in "$DIALOG" "${EMPTY_AT[@]}"
wait_for "the dialog to be active" window_active "$DIALOG" || e2e_fail "the dialog did not take the focus back"
press_update
expect_eq "stored FSZ after the edit was dropped" 100 "$(store_read FSZ)"
# At the smallest size the face would be a fraction of the width it had at the largest.
clock_wider_than $((width / 2)) || e2e_fail "the clock shrank to $(clock_width) (it was $width wide)"

e2e_log "case: start at login on with Update, off with OK, and stay-on-top off with OK"
[ ! -e "$AUTOSTART_ENTRY" ] || e2e_fail "an entry to start at login before any was asked for"
# Four pages on to "その他"; from Update on over Cancel, 時計を終了 and the tabs to the
# page's first box, 時計を常に手前に表示する, then on to ログイン時に起動する.
xdotool key --delay 100 ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab Tab Tab Tab Tab Tab Tab Tab space
press_update
# The entry follows once the settings are stored.
wait_for "the entry to start at login" test -f "$AUTOSTART_ENTRY" ||
    e2e_fail "ticking ログイン時に起動する and Update made no entry at $AUTOSTART_ENTRY"
e2e_screenshot settings-other-page

above_window=$CLOCK_WINDOW
above_place=$(clock_xy)
# Every unmapping or destruction of the clock window from here on is written down; a
# property set by the test tells when the listener is ready.
stdbuf -oL xev -id "$CLOCK_WINDOW" -event structure -event property >"$DESKTOP_DIR/clock-events.txt" 2>&1 &
XEV_PID=$!
desktop_track "$XEV_PID"
listening() {
    xprop -id "$CLOCK_WINDOW" -f _RAVIX_E2E_MARK 8s -set _RAVIX_E2E_MARK x
    grep -q _RAVIX_E2E_MARK "$DESKTOP_DIR/clock-events.txt"
}
wait_for "xev to listen" listening || e2e_fail "xev reported nothing of the clock window"
xdotool key --delay 100 Tab Tab Tab Tab space Tab Tab Tab space
click_in "$DIALOG" "${OK_AT[@]}"
wait_for "the dialog to close" dialog_gone || e2e_fail "OK did not close the dialog"
wait_for "the clock to leave the top" clock_not_above || e2e_fail "the clock stays above others after APTOP 0"
expect_eq "stored APTOP" 0 "$(store_read APTOP)"
[ ! -e "$AUTOSTART_ENTRY" ] || e2e_fail "unticking ログイン時に起動する and OK left the entry"
_clock_window_mapped || e2e_fail "the clock window is no longer shown"
expect_eq "the clock's window" "$above_window" "$CLOCK_WINDOW"
expect_eq "the clock's place" "$above_place" "$(clock_xy)"
clock_sync
desktop_kill "$XEV_PID"
if grep -qE 'UnmapNotify|DestroyNotify' "$DESKTOP_DIR/clock-events.txt"; then
    e2e_fail "the clock window was unmapped or destroyed on the way: $(grep -E 'UnmapNotify|DestroyNotify' "$DESKTOP_DIR/clock-events.txt" | head -3)"
fi
e2e_log "PASS"
