#!/usr/bin/env bash
# Stores that are not what they seem. A named pipe or a link to a device (/dev/null, a way
# to keep a program from keeping settings) at the store's path: the clock starts on its
# defaults at once, says once on standard error what it found, and ends on SIGTERM at once,
# writing nothing anywhere. The same put there while the clock runs: SIGTERM still ends it
# at once, telling the failed save with where and why, and what is there stays. And a
# folder name in Shift-JIS in XDG_CONFIG_HOME: the store in that very folder is used.
source "$(dirname "$0")/lib.sh" "$@"
e2e_begin

FOLDER=$(dirname "$STORE_FILE")
LOG=$DESKTOP_DIR/log/ravix.log

# what_is PATH: the kind of thing there, and where a link leads.
what_is() { stat -c '%F %N' "$1" 2>/dev/null || echo nothing; }
null_device() { stat -c '%F %t:%T' /dev/null; }
NULL_BEFORE=$(null_device)

# make_odd KIND: a named pipe or a link to /dev/null at the store's path.
make_odd() {
    rm -rf "$FOLDER"
    mkdir -p "$FOLDER"
    case $1 in
    pipe) mkfifo "$STORE_FILE" ;;
    device) ln -s /dev/null "$STORE_FILE" ;;
    esac
}

declare -A WHAT=([pipe]=名前付きパイプ [device]=キャラクタデバイス)

for kind in pipe device; do
    e2e_log "case: a $kind at the store's path at start"
    make_odd "$kind"
    before=$(what_is "$STORE_FILE")
    : >"$LOG"
    ravix_start
    told="ravix: $STORE_FILE$([ "$kind" = device ] && echo " -> /dev/null"): ${WHAT[$kind]}で、通常のファイルではありません。既定の設定で起動し、設定はここに保存しません"
    wait_for "the clock to tell what it found" grep -qxF "$told" "$LOG" ||
        e2e_fail "$kind at start: standard error said: $(cat "$LOG")"
    # The defaults: the place of a first run.
    expect_eq "$kind at start: the clock's place" "360 150" "$(clock_xy)"
    ravix_end "$kind at start"
    expect_eq "$kind at start: exit status" 0 "$RAVIX_STATUS"
    expect_eq "$kind at start: lines on standard error" 1 "$(grep -c . "$LOG")"
    expect_eq "$kind at start: the store's path" "$before" "$(what_is "$STORE_FILE")"
    expect_eq "$kind at start: the store's folder" ravix.reg "$(ls -A "$FOLDER")"

    e2e_log "case: a $kind put there while the clock runs"
    rm -rf "$FOLDER"
    store_write Wx=200 Wy=100
    : >"$LOG"
    ravix_start
    rm -f "$STORE_FILE" "$STORE_FILE.lock"
    make_odd "$kind"
    before=$(what_is "$STORE_FILE")
    ravix_end "$kind while running"
    expect_eq "$kind while running: exit status" 1 "$RAVIX_STATUS"
    told="ravix: 'MRL' の設定に失敗しました: $([ "$kind" = device ] && echo /dev/null || echo "$STORE_FILE"): ${WHAT[$kind]}で、通常のファイルではありません"
    grep -qxF "$told" "$LOG" || e2e_fail "$kind while running: standard error said: $(cat "$LOG")"
    expect_eq "$kind while running: the store's path" "$before" "$(what_is "$STORE_FILE")"
    expect_eq "$kind while running: the store's folder" ravix.reg "$(ls -A "$FOLDER")"
done
expect_eq "/dev/null" "$NULL_BEFORE" "$(null_device)"
[ ! -e /dev/null.lock ] || e2e_fail "a lock was made beside /dev/null"

e2e_log "case: XDG_CONFIG_HOME with a folder name in Shift-JIS"
SJIS_HOME=$DESKTOP_DIR/$'\x90\xdd\x92\xe8'
rm -rf "$FOLDER"
store_write Wx=200 Wy=100
mkdir -p "$SJIS_HOME"
mv "$XDG_CONFIG_HOME/morvane" "$SJIS_HOME/"
inode=$(stat -c %i "$SJIS_HOME/morvane/ravix.reg")
ravix_start XDG_CONFIG_HOME="$SJIS_HOME"
expect_eq "the place stored in the Shift-JIS folder" "200 100" "$(clock_xy)"
ravix_end "Shift-JIS folder"
expect_eq "Shift-JIS folder: exit status" 0 "$RAVIX_STATUS"
[ "$(stat -c %i "$SJIS_HOME/morvane/ravix.reg")" != "$inode" ] || e2e_fail "the close did not save into the Shift-JIS folder"
cp "$SJIS_HOME/morvane/ravix.reg" "$DESKTOP_DIR/copy.reg"
expect_eq "the place saved in the Shift-JIS folder" "200 100" \
    "$("$RAVIX_STORE_TOOL" read "$DESKTOP_DIR/copy.reg" Wx Wy | tr '\n' ' ' | sed 's/ $//')"
[ ! -e "$XDG_CONFIG_HOME/morvane" ] || e2e_fail "a store was made in $XDG_CONFIG_HOME/morvane"
[ "$(find "$DESKTOP_DIR" -name $'*\xef\xbf\xbd*' | wc -l)" = 0 ] || e2e_fail "a folder named with U+FFFD was made"
e2e_log "PASS"
