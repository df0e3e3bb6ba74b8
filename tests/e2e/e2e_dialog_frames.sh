#!/usr/bin/env bash
# The settings, registration and exit dialogs as the window manager frames them: the close
# box is the only title-bar button (no minimise, no maximise), the dialog takes the keys,
# the window manager's close and Escape both close it (and the next dialog opens), and a
# screenshot of each is kept with the artifacts.
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

allowed_actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -o '_NET_WM_ACTION_[A-Z_]*'; }

# The face's menu from the top: ポラベルの設定, タイマー　スタート, ポラベルの終了,
# Windows の終了, 外部ｱﾌﾟﾘｹｰｼｮﾝ, ｱﾌﾟﾘｹｰｼｮﾝ登録 (separators are skipped by the keys).
# screenshot | title | the Down presses that reach its item | the keys that close it (Openbox's
# Alt+F4 is the window manager's close, as its close box asks)
dialogs=(
    "settings-dialog | ポラベル - 設定 | 1 | alt+F4"
    "exit-dialog | Windows の終了 | 4 | alt+F4"
    "registration-dialog | ポラベル - ｱﾌﾟﾘｹｰｼｮﾝ登録 | 6 | alt+F4"
    "settings-dialog-escape | ポラベル - 設定 | 1 | Escape"
    "exit-dialog-escape | Windows の終了 | 4 | Escape"
    "registration-dialog-escape | ポラベル - ｱﾌﾟﾘｹｰｼｮﾝ登録 | 6 | Escape"
)

store_write
ravix_start
for row in "${dialogs[@]}"; do
    IFS='|' read -r shot title downs closing <<<"$row"
    shot=$(echo $shot) title=$(echo $title) downs=$(echo $downs) closing=$(echo $closing)
    e2e_log "case: $title, closed with $closing"
    dialog_from_face_menu "$title" "$downs"
    dialog=$DIALOG
    actions=$(allowed_actions "$dialog" | tr '\n' ' ')
    e2e_log "allowed actions: $actions"
    allowed_actions "$dialog" | grep -qx _NET_WM_ACTION_CLOSE || e2e_fail "'$title' cannot be closed: $actions"
    if allowed_actions "$dialog" | grep -qE '_NET_WM_ACTION_(MINIMIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT)'; then
        e2e_fail "'$title' has more title-bar buttons than the close box: $actions"
    fi
    e2e_screenshot "$shot"
    xdotool key "$closing"
    no_dialog() { ! window_titled "$title" >/dev/null; }
    wait_for "the dialog to close" no_dialog || e2e_fail "$closing did not close '$title'"
done
e2e_log "PASS"
