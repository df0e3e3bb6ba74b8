#!/usr/bin/env bash
# The chime pages of the settings dialog as a user works them, heard on the sound
# server's null sink: a countdown of 0:0:2 set with the arrow buttons and started from the
# page sounds once about two seconds later and leaves the menu item ready to start again;
# a WAVE loaded through the file dialog on the page 経過時報 is heard with 試聴, and Update
# stores it.
source "$(dirname "$0")/lib.sh" "$@"


DESKTOP_PULSE=1 e2e_begin
tone_make

store_write Th=0 Tm=0 Ts=0 TWav=1 TMWav="$TONE" UWav2=0 UseWav2=
ravix_start
open_settings_from_tray

# The three chime pages, two, three and four Ctrl+Tab from the first.
xdotool key --delay 100 ctrl+Tab ctrl+Tab
e2e_screenshot settings-hourly-chime-page
xdotool key --delay 100 ctrl+Tab
e2e_screenshot settings-elapsed-chime-page
xdotool key --delay 100 ctrl+Tab
e2e_screenshot settings-countdown-page

# Places in the dialog's client area (the pages begin at 10, 31).
SECONDS_UP_AT=(259 88)
START_AT=(269 140)
LOAD_AT=(273 317)
HEAR_AT=(353 317)
UPDATE_AT=(472 92)
EMPTY_AT=(472 280)

dialog_active() { window_active "$DIALOG"; }
dialog_inactive() { ! window_active "$DIALOG"; }
now_ms() { date +%s%3N; }

e2e_log "case: a countdown of 0:0:2 set with the arrows and started on the page"
record_start countdown
recording_from=$(now_ms)
click_in "$DIALOG" "${SECONDS_UP_AT[@]}"
click_in "$DIALOG" "${SECONDS_UP_AT[@]}"
click_in "$DIALOG" "${START_AT[@]}"
started=$(now_ms)
wait_for_bursts 1 "the end of the countdown"
# The end falls in the uptime's second two seconds on from the start's: 1 to 2 s later,
# and the sound takes a moment to reach the recording.
heard=$((recording_from + $(bursts | awk 'NR == 1 { printf "%d", $1 * 1000 }')))
after=$((heard - started))
e2e_log "the countdown's sound began $after ms after Start"
[ "$after" -ge 800 ] && [ "$after" -le 3500 ] || e2e_fail "the countdown of 2 s sounded $after ms after Start"
# The end put the menu item back to start: choosing it starts the length that Start made
# live, and that ends with a sound of its own.
open_menu_from_tray
xdotool key --delay 100 Down Down Return
wait_for "the menu to close" no_menu || e2e_fail "the menu did not close"
wait_for_bursts 2 "the end of the countdown started from the menu"
expect_bursts 2 "countdown started on the page, then from the menu"
expect_eq "stored length after Start (the store is written by a commit only)" 0 "$(store_read Ts)"

e2e_log "case: a WAVE loaded on the page 経過時報 through the file dialog, tried and stored"
click_in "$DIALOG" "${EMPTY_AT[@]}"
wait_for "the dialog to be active" dialog_active || e2e_fail "the dialog did not take the focus back"
xdotool key --delay 100 ctrl+shift+Tab
record_start elapsed
click_in "$DIALOG" "${LOAD_AT[@]}"
wait_for "the file dialog" dialog_inactive || e2e_fail "読込 opened no file dialog"
xdotool type --delay 20 "$TONE"
# The file name's completion list (a pop-up of the clock, like its menu) comes up for the
# one file that matches: Escape closes it (a return from it is no activation of the
# settings dialog), Return opens the file.
wait_for "the completion list" menu_shown || e2e_fail "no completion list for $TONE"
xdotool key Escape
wait_for "the completion list to close" no_menu || e2e_fail "Escape left the completion list open"
xdotool key Return
wait_for "the file dialog to close" dialog_active || e2e_fail "the file dialog did not take the typed path"
e2e_screenshot settings-elapsed-chime-page-loaded
click_in "$DIALOG" "${HEAR_AT[@]}"
wait_for_bursts 1 "試聴"
expect_bursts 1 "試聴 with the loaded WAVE"
before=$(stat -c %i "$STORE_FILE")
store_rewritten() { [ "$(stat -c %i "$STORE_FILE")" != "$before" ]; }
click_in "$DIALOG" "${UPDATE_AT[@]}"
wait_for "the store to be written" store_rewritten || e2e_fail "Update wrote no store"
expect_eq "stored UWav2" 1 "$(store_read UWav2)"
expect_eq "stored UseWav2" "$TONE" "$(store_read UseWav2)"
e2e_log "PASS"
