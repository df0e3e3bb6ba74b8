#!/usr/bin/env bash
# Ending the clock saves where it stands: by its menu item "ポラベルの終了", and when
# it is told to end by SIGTERM or SIGINT.
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

no_menu() { ! menu_shown; }

# Opens the menu with a right click on the face and chooses "ポラベルの終了", the third
# item (after "ポラベルの設定" and "タイマー　スタート").
quit_from_menu() {
    click_window_center "$CLOCK_WINDOW" 3
    wait_for "the menu" menu_shown || e2e_fail "a right click on the face opened no menu"
    xdotool key Down Down Down Return
}

for how in menu TERM INT; do
    e2e_log "case: $how"
    # Stored off the screen: the clock is pulled in, and that position must be saved.
    store_write Wx=-500 Wy=3000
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
    expect_eq "$how: stored position" "$x $y" "$(store_read Wx) $(store_read Wy)"
done
e2e_log "PASS"
