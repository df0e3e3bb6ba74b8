#!/usr/bin/env bash
# A store that another program holds locked (as `flock` does): Update in the settings
# dialog tells at once that the file is in use while the face goes on every second, with
# the lock and the system's reason in the user's language behind the box's details button,
# and SIGTERM still ends the clock at once, telling the failed save on standard error. The
# store stays as it was. The clock's messages are in Japanese here (LC_MESSAGES, with a
# Japanese locale built for the test).
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

BOX_TITLE="ポラベル Ver 1.98"
# The Update button's centre in the dialog's client area.
UPDATE_AT=(472 92)
BUSY_TEXT="設定ファイルは他のプログラムが使用中のため、'MRL' の設定に失敗しました"
# The clock gives up on the lock after a fifth of a second; a few seconds leave room for
# a loaded machine and still tell it from a clock that waits for the lock (over 3 s).
SOON_MS=2500

lock_held() { ! flock -n "$STORE_FILE.lock" true; }

LOCALES=$DESKTOP_DIR/locales
mkdir -p "$LOCALES"
localedef -i ja_JP -f UTF-8 "$LOCALES/ja_JP.UTF-8" || e2e_fail "localedef (package locales) made no Japanese locale"
REASON="リソースが一時的に利用できません" # EWOULDBLOCK in the C library's Japanese

store_write FSZ=20
cp "$STORE_FILE" "$DESKTOP_DIR/store-before.reg"
ravix_start LOCPATH="$LOCALES" LC_ALL= LC_MESSAGES=ja_JP.UTF-8
open_settings_from_tray

e2e_log "case: Update while another program holds the store"
# One process that holds the lock, so that ending it frees the lock.
desktop_guard bash -c 'exec 9>>"$1" && flock 9 && exec sleep 600' holder "$STORE_FILE.lock" &
desktop_track $!
wait_for "the other program to hold the lock" lock_held || e2e_fail "flock did not take the lock"
clicked=$(date +%s)
click_in "$DIALOG" "${UPDATE_AT[@]}"
wait_for "the box telling the busy store" window_titled "$BOX_TITLE" || e2e_fail "Update told nothing"
told=$(date +%s)
e2e_screenshot busy-store-box
# Behind the details button: the lock and the system's reason.
BOX=$(window_titled "$BOX_TITLE")
box_height() { window_geometry "$BOX" | cut -d' ' -f4; }
height=$(box_height)
wait_for "the box to be active" window_active "$BOX" || e2e_fail "the box never became active"
xdotool key --delay 100 Tab space
box_grown() { [ "$(box_height)" -gt "$height" ]; }
wait_for "the details to show" box_grown || e2e_fail "the details button showed nothing"
e2e_screenshot busy-store-box-details
# The face went on while Update met the lock, and goes on with the box shown.
wait_for_face $((told + 2))
# From the second before the click, or the clock's first face if it came up later.
from=$((clicked - 1))
first=$(trace_first_second)
[ "$first" -le "$from" ] || from=$first
missing=$(faces_missing "$from" $((told + 2)) | tr '\n' ' ')
[ -z "$missing" ] || e2e_fail "the face stood still while the store was busy, never showing $missing"

e2e_log "case: SIGTERM while the store is busy"
: >"$DESKTOP_DIR/log/ravix.log"
sent=$(date +%s%N)
kill -TERM "$RAVIX_PID"
ravix_wait_exit || e2e_fail "the clock did not end after SIGTERM"
took=$((($(date +%s%N) - sent) / 1000000))
e2e_log "ended $took ms after SIGTERM"
[ "$took" -le "$SOON_MS" ] || e2e_fail "the clock took $took ms to end after SIGTERM"
RAVIX_PID=
expect_eq "exit status" 1 "$RAVIX_STATUS"
# Where and why: the lock that another program holds, in the system's words.
grep -qxF "ravix: $BUSY_TEXT: $STORE_FILE.lock: $REASON" "$DESKTOP_DIR/log/ravix.log" ||
    e2e_fail "standard error did not tell the busy store: $(cat "$DESKTOP_DIR/log/ravix.log")"
cmp -s "$DESKTOP_DIR/store-before.reg" "$STORE_FILE" || e2e_fail "the store changed"
e2e_log "PASS"
