#!/usr/bin/env bash
# The link label on a real desktop: a web address goes to the desktop's opener
# (xdg-open), or to the default browser's command when there is no opener; any other
# text goes to the default mail program's command. Recording stand-ins take the place of
# the opener and the programs; nothing of the text reaches a shell.
#   e2e_link_label.sh RAVIX_BINARY STORE_TOOL LINK_LABEL_PROBE
source "$(dirname "$0")/lib.sh" "$@"
PROBE=$3
[ -x "$PROBE" ] || { echo "usage: $0 RAVIX_BINARY STORE_TOOL LINK_LABEL_PROBE" >&2; exit 2; }

# recorder NAME: a program in $BIN that writes its arguments, one a line, to $LOG/NAME.
recorder() {
    cat >"$BIN/$1" <<REC
#!/bin/sh
PATH=/usr/bin:/bin
printf '%s\n' "\$@" >"$LOG/$1.tmp" && mv "$LOG/$1.tmp" "$LOG/$1"
REC
    chmod +x "$BIN/$1"
}

# handler MIME ID EXEC: the user's default handler for a type, with its desktop entry.
handler() {
    mkdir -p "$XDG_DATA_HOME/applications"
    [ -f "$XDG_CONFIG_HOME/mimeapps.list" ] || echo '[Default Applications]' >"$XDG_CONFIG_HOME/mimeapps.list"
    echo "$1=$2" >>"$XDG_CONFIG_HOME/mimeapps.list"
    printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s\n' "$2" "$3" >"$XDG_DATA_HOME/applications/$2"
}

# click_label TEXT PATH: shows the label with TEXT (PATH as the search path) and clicks it.
click_label() {
    local pid id
    env PATH="$2" "$PROBE" "$1" >>"$DESKTOP_DIR/log/linklabel.log" 2>&1 &
    pid=$!
    desktop_track "$pid"
    RAVIX_PID=$pid
    wait_for "the link label" _clock_window_mapped || e2e_fail "the link label did not appear"
    wait_for "the link label to be active" window_active "$CLOCK_WINDOW" || e2e_fail "the link label never became active"
    # Each label sits where the last one was: away first, or a synced move would wait
    # for a motion that never comes.
    xdotool mousemove 0 0
    click_window_center "$CLOCK_WINDOW" 1
}

# expect_recorded NAME LINE...: NAME was started with exactly these arguments.
expect_recorded() {
    local name=$1
    shift
    wait_for "$name to be started" test -e "$LOG/$name" || e2e_fail "$name was not started"
    expect_eq "the arguments of $name" "$(printf '%s\n' "$@")" "$(cat "$LOG/$name")"
}

e2e_begin
BIN=$DESKTOP_DIR/bin
LOG=$DESKTOP_DIR/recorded
mkdir -p "$BIN" "$LOG"
for name in xdg-open web-browser mail-program; do recorder "$name"; done
handler text/html browser.desktop "$BIN/web-browser --new-window %u"
handler x-scheme-handler/mailto mail.desktop "\"$BIN/mail-program\" -compose \"%u\""
ALL_PATH=$BIN:$PATH
NO_OPENER_PATH=$(mktemp -d "$DESKTOP_DIR/empty.XXXXXX")

e2e_log "case: a secure web address goes to the desktop's opener"
address='https://example.org/ravix/?a=1&b=2;c=$(touch)'
click_label "$address" "$ALL_PATH"
expect_recorded xdg-open "$address"
ravix_stop

e2e_log "case: without an opener, the default browser's command"
address='http://example.org/ravix/'
click_label "$address" "$NO_OPENER_PATH"
expect_recorded web-browser --new-window "$address"
ravix_stop

e2e_log "case: any other text goes to the default mail program"
rm -f "$LOG/xdg-open"
click_label 'someone@example.org;$(touch)' "$ALL_PATH"
expect_recorded mail-program -compose 'someone@example.org;$(touch)'
[ -e "$LOG/xdg-open" ] && e2e_fail "a mail address was handed to the opener"
ravix_stop
e2e_log "PASS"
