#!/usr/bin/env bash
# The clock's tray icon under a status-notifier host that asks for the menu itself, as
# plasmashell under kwin_wayland and swaybar do: the host calls ContextMenu(x, y) or
# Activate(x, y) with the place of its icon, and the clock's menu opens there, not at the
# X pointer (which is stale in a Wayland session). The host's watcher is a stand-in
# (dbusmock) that takes the item's registration; the clock's menu is the one it opens.
source "$(dirname "$0")/lib.sh" "$@"

DESKTOP_SIZE=1280x1024 DESKTOP_TRAY=0 e2e_begin

# The host's watcher, with a host registered.
WATCHER_LOG=$DESKTOP_DIR/log/watcher-calls.log
: >"$WATCHER_LOG"
desktop_guard /usr/bin/python3 -m dbusmock --session -l "$WATCHER_LOG" org.kde.StatusNotifierWatcher \
    /StatusNotifierWatcher org.kde.StatusNotifierWatcher >"$DESKTOP_DIR/log/watcher.log" 2>&1 &
DESKTOP_PIDS+=($!)
wait_for "the watcher on the session bus" _desktop_bus_name_owned org.kde.StatusNotifierWatcher ||
    e2e_fail "the stand-in watcher did not come up"
mock() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        "org.freedesktop.DBus.Mock.$1" "${@:2}" >/dev/null || e2e_fail "the stand-in watcher refused $1"
}
mock AddMethod string:org.kde.StatusNotifierWatcher string:RegisterStatusNotifierItem string:s string: string:
mock AddProperty string:org.kde.StatusNotifierWatcher string:IsStatusNotifierHostRegistered variant:boolean:true
mock AddProperty string:org.kde.StatusNotifierWatcher string:ProtocolVersion variant:int32:0

# The item the clock registered: its name on the bus.
registered_item() { sed -n 's/.*RegisterStatusNotifierItem "\(.*\)"$/\1/p' "$WATCHER_LOG" | tail -n1 | grep .; }
# host_asks METHOD X Y: the host's call, as a panel makes it on a click on the icon.
host_asks() {
    dbus-send --session --print-reply --dest="$ITEM" /StatusNotifierItem "org.kde.StatusNotifierItem.$1" \
        "int32:$2" "int32:$3" >/dev/null || e2e_fail "the item refused $1($2, $3)"
}
# menu_corner_at X Y: the clock's menu is shown with one of its corners at that point.
menu_corner_at() {
    local id x y w h cx cy
    id=$(menu_windows | head -n1) && [ -n "$id" ] || return 1
    read -r x y w h < <(window_geometry "$id")
    for cx in "$x" $((x + w)); do
        for cy in "$y" $((y + h)); do
            [ $((cx - $1)) -ge -1 ] && [ $((cx - $1)) -le 1 ] && [ $((cy - $2)) -ge -1 ] && [ $((cy - $2)) -le 1 ] &&
                return 0
        done
    done
    return 1
}

store_write Wx=300 Wy=300
ravix_start
wait_for "the clock's status-notifier item" registered_item || e2e_fail "the clock registered no item with the watcher"
ITEM=$(registered_item)
e2e_log "the clock's item: $ITEM"

# The X pointer stands elsewhere, as it does when the host's compositor keeps the pointer.
pointer_to 640 500
# method | the icon's place | where the menu then stands
cases=(
    "ContextMenu | 1250 1010 | the bottom-right corner, as a panel's icon there"
    "Activate | 1250 1010 | the bottom-right corner, by the left button"
    "ContextMenu | 200 150 | a top-left icon"
    "Activate | 900 40 | a top panel"
)
for row in "${cases[@]}"; do
    IFS='|' read -r method place what <<<"$row"
    method=$(echo $method)
    read -r px py <<<"$place"
    e2e_log "case: $method($px, $py): $(echo $what)"
    host_asks "$method" "$px" "$py"
    wait_for "the menu" menu_shown || e2e_fail "$method($px, $py) opened no menu"
    wait_for "the menu at ($px, $py)" menu_corner_at "$px" "$py" ||
        e2e_fail "$method($px, $py) opened the menu at $(window_geometry "$(menu_windows | head -n1)")"
    e2e_screenshot "menu-$method-$px-$py"
    xdotool key Escape
    wait_for "the menu to close" no_menu || e2e_fail "Escape did not close the menu"
done

e2e_log "case: the item's exported menu, as such a host draws it"
layout=$(dbus-send --session --print-reply --dest="$ITEM" /MenuBar com.canonical.dbusmenu.GetLayout \
    int32:0 int32:-1 array:string:)
for caption in "ポラベルの設定" "タイマー　スタート" "ポラベルの終了" "外部ｱﾌﾟﾘｹｰｼｮﾝ" "ｱﾌﾟﾘｹｰｼｮﾝ登録" "メニューを閉じる"; do
    grep -qF "string \"$caption\"" <<<"$layout" || e2e_fail "the exported menu lacks '$caption'"
done
e2e_log "PASS"
