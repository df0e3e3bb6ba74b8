#!/usr/bin/env bash
# The open-file and colour dialogs of the settings pages as a user meets them, read as a
# screen reader reads them over the accessibility bus: Qt's own texts (labels, buttons and
# titles) are Japanese, like the clock's. A file picked by typing its path and pressing Return while
# the completion list shows leaves the pages' boxes checked when they are left: on
# タイマー "12" hours become 10, 0, 0 and "75" seconds 0; on 時報 the set hour "08" becomes 8.
source "$(dirname "$0")/lib.sh" "$@"

TITLE=$SETTINGS_TITLE
ATSPI=$E2E_DIR/atspi.py

e2e_begin

# The accessibility bus, its registry and a stand-in for the desktop's launcher that names
# the bus on the session bus and says that accessibility is on; the private desktop keeps
# it off for every other test.
_desktop_start_bus a11y || e2e_fail "the accessibility bus did not start"
A11Y_BUS=$BUS_ADDRESS
desktop_guard env AT_SPI_BUS_ADDRESS="$A11Y_BUS" /usr/libexec/at-spi2-registryd \
    >"$DESKTOP_DIR/log/registryd.log" 2>&1 &
DESKTOP_PIDS+=($!)
registry_up() {
    dbus-send --bus="$A11Y_BUS" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.atspi.Registry | grep -q 'boolean true'
}
wait_for "the accessibility registry" registry_up || { cat "$DESKTOP_DIR/log/registryd.log" >&2; e2e_fail "no registry"; }
desktop_guard /usr/bin/python3 "$ATSPI" serve "$A11Y_BUS" >"$DESKTOP_DIR/log/a11y-launcher.log" 2>&1 &
DESKTOP_PIDS+=($!)
wait_for "the accessibility bus's name on the session bus" _desktop_bus_name_owned org.a11y.Bus ||
    e2e_fail "the stand-in launcher did not come up"
unset NO_AT_BRIDGE QT_LINUX_ACCESSIBILITY_ALWAYS_ON
atspi() { AT_SPI_BUS_ADDRESS=$A11Y_BUS /usr/bin/python3 "$ATSPI" "$@"; }

WAVE=$DESKTOP_DIR/chime.wav
: >"$WAVE"
store_write Th=1 Tm=2 Ts=3 Ah=7 Am=0 Asec=0
ravix_start
open_settings_from_tray
dialog_active() { window_active "$DIALOG"; }
dialog_inactive() { ! window_active "$DIALOG"; }
wait_for "the dialog on the accessibility bus" atspi texts "$RAVIX_PID" "$TITLE" ||
    e2e_fail "the clock's windows are not on the accessibility bus"

# expect_japanese TITLE: Qt's texts in the dialog so titled (its title, labels and
# buttons; file names, paths and numbers are the user's) are Japanese. The access keys
# "(N)" are the only Latin letters left, but for "OK" and "HTML:", which Japanese keeps.
expect_japanese() {
    local english
    english=$( (echo "$1"; atspi texts "$RAVIX_PID" "$1" | awk -F'\t' '$1 == "label" || $1 ~ /button/ { print $2 }') |
        sed 's/([A-Z])//g' | grep -vx -e OK -e HTML: | grep '[A-Za-z]')
    [ -z "$english" ] || e2e_fail "'$1' speaks English: $(echo "$english" | tr '\n' '|')"
}

# click_on WINDOW NAME [ROLE]: a click on the control that a screen reader names so.
click_on() {
    local place
    wait_for "'$2' in '$1'" atspi place "$RAVIX_PID" "$1" "$2" ${3:+"$3"} || e2e_fail "no control '$2' in '$1'"
    place=$(atspi place "$RAVIX_PID" "$1" "$2" ${3:+"$3"})
    # shellcheck disable=SC2086
    pointer_to $place
    xdotool click 1
}
# type_into NAME TEXT: the edit so named on the dialog's page, its text replaced by TEXT.
type_into() {
    click_on "$TITLE" "$1" text
    xdotool key ctrl+a
    xdotool type --delay 30 "$2"
}

e2e_log "case: Qt's own texts of the file dialog (読込 on タイマー)"
xdotool key --delay 100 ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab
click_on "$TITLE" 読込 "push button"
wait_for "the file dialog" dialog_inactive || e2e_fail "読込 opened no file dialog"
file_dialog_title() { atspi windows "$RAVIX_PID" | grep -vxF -e "$TITLE" -e "ポラベル Ver 1.98" | head -n1 | grep .; }
wait_for "the file dialog on the accessibility bus" file_dialog_title || e2e_fail "the file dialog is not on the accessibility bus"
FILES=$(file_dialog_title)
e2e_log "the file dialog is titled '$FILES'"
wait_for "the file dialog's controls" atspi place "$RAVIX_PID" "$FILES" キャンセル "push button" ||
    e2e_fail "the file dialog has no button キャンセル: $(atspi texts "$RAVIX_PID" "$FILES" | tr '\n' ' ')"
e2e_screenshot file-dialog
expect_japanese "$FILES"
for text in ファイル名 キャンセル; do
    atspi texts "$RAVIX_PID" "$FILES" | grep -q "$text" || e2e_fail "the file dialog does not show '$text'"
done

e2e_log "case: a file picked by typing its path and Return in the completion list"
xdotool type --delay 20 "$WAVE"
wait_for "the completion list" menu_shown || e2e_fail "no completion list for $WAVE"
xdotool key Return
wait_for "the file dialog to close" dialog_active || e2e_fail "the file dialog did not take the typed path"
wait_for "the completion list to close" no_menu || e2e_fail "the completion list stayed on the screen"

e2e_log "case: Qt's own texts of the colour dialog (文字色 on 表示)"
xdotool key --delay 100 ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab
click_on "$TITLE" 文字色 "push button"
wait_for "the colour dialog" dialog_inactive || e2e_fail "文字色 opened no colour dialog"
wait_for "the colour dialog on the accessibility bus" file_dialog_title || e2e_fail "the colour dialog is not on the accessibility bus"
COLOURS=$(file_dialog_title)
e2e_log "the colour dialog is titled '$COLOURS'"
wait_for "the colour dialog's controls" atspi place "$RAVIX_PID" "$COLOURS" キャンセル "push button" ||
    e2e_fail "the colour dialog has no button キャンセル: $(atspi texts "$RAVIX_PID" "$COLOURS" | tr '\n' ' ')"
expect_japanese "$COLOURS"
e2e_screenshot colour-dialog
xdotool key Escape
wait_for "the colour dialog to close" dialog_active || e2e_fail "Escape did not close the colour dialog"
xdotool key --delay 100 ctrl+Tab ctrl+Tab ctrl+Tab

e2e_log "case: the boxes of タイマー and 時報 are checked when left"
type_into 時間 12
type_into 秒 75
click_on "$TITLE" 分 text
xdotool key --delay 100 ctrl+shift+Tab ctrl+shift+Tab
type_into 時 08
click_on "$TITLE" 分 text
e2e_screenshot hourly-page-after-pick
before=$(stat -c %i "$STORE_FILE")
store_rewritten() { [ "$(stat -c %i "$STORE_FILE")" != "$before" ]; }
click_on "$TITLE" "Ｏ   Ｋ" "push button"
wait_for "the store to be written" store_rewritten || e2e_fail "OK wrote no store"
expect_eq "stored countdown length (Th Tm Ts)" "10 0 0" "$(store_read Th) $(store_read Tm) $(store_read Ts)"
expect_eq "stored set hour (Ah)" 8 "$(store_read Ah)"
expect_eq "stored countdown sound" "$WAVE" "$(store_read TMWav)"
e2e_log "PASS"
