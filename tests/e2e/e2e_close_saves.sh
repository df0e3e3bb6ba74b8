#!/usr/bin/env bash
# Ending the clock saves where it stands: by its menu item "ポラベルの終了", and when
# it is told to end by SIGTERM or SIGINT. A store that cannot be written is told in a box
# after the menu, and on standard error after a signal, which ends the clock at once,
# also while the box is open; the old store stays whole.
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin


# Opens the menu with a right click on the face and chooses "ポラベルの終了", the third
# item (after "ポラベルの設定" and "タイマー　スタート").
quit_from_menu() {
    click_window_center "$CLOCK_WINDOW" 3
    wait_for "the menu" menu_shown || e2e_fail "a right click on the face opened no menu"
    xdotool key Down Down Down Return
}

for how in menu TERM INT; do
    e2e_log "case: $how"
    # Stored partly off the screen: the clock is pulled in, and that position must be saved.
    store_write Wx=-50 Wy=760
    ravix_start
    expect_soon "start position" "0 B" clock_place
    read -r x y _ < <(clock_geometry)
    if [ "$how" = menu ]; then
        quit_from_menu
    else
        kill -"$how" "$RAVIX_PID"
    fi
    ravix_wait_exit || e2e_fail "$how: the clock did not end"
    expect_eq "$how: exit status" 0 "$RAVIX_STATUS"
    RAVIX_PID=
    expect_eq "$how: stored position" "$x $y" "$(stored_place)"
done

# The end of a clock that cannot save must come within a second or so; a few seconds
# leave room for a loaded machine, and still tell it from a clock waiting for a click.
SOON=5
# The message, then where and why: the lock, a folder.
FAILED_LINE="ravix: 'MRL' の設定に失敗しました: $STORE_FILE.lock: フォルダで、通常のファイルではありません"

for how in TERM box; do
    e2e_log "case: a store that cannot be written ($how)"
    store_write Wx=100 Wy=200
    cp "$STORE_FILE" "$DESKTOP_DIR/store-before.reg"
    # A folder where the save takes its lock: nothing can be written, whoever runs the test.
    rm -f "$STORE_FILE.lock"
    mkdir "$STORE_FILE.lock"
    : >"$DESKTOP_DIR/log/ravix.log"
    ravix_start
    if [ "$how" = box ]; then
        quit_from_menu
        wait_for "the box telling the failed save" window_titled "ポラベル Ver 1.98" ||
            e2e_fail "no box told the failed save"
        e2e_screenshot failed-save-box
    fi
    kill -TERM "$RAVIX_PID"
    E2E_DEADLINE=$SOON ravix_wait_exit || e2e_fail "$how: the clock still ran ${SOON}s after SIGTERM"
    RAVIX_PID=
    expect_eq "$how: exit status" 1 "$RAVIX_STATUS"
    cmp -s "$DESKTOP_DIR/store-before.reg" "$STORE_FILE" || e2e_fail "$how: the store changed"
    if [ "$how" = TERM ]; then
        grep -qxF "$FAILED_LINE" "$DESKTOP_DIR/log/ravix.log" ||
            e2e_fail "no line on standard error told the failed save: $(cat "$DESKTOP_DIR/log/ravix.log")"
    fi
    rmdir "$STORE_FILE.lock"
done
e2e_log "PASS"
