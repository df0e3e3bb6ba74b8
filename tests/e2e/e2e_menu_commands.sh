#!/usr/bin/env bash
# The menu's commands as a user reaches them from the tray icon: a registered program
# whose path holds blanks and shell characters starts with its arguments taken
# literally and with the environment the clock was started with; a program registered
# while the store's folder is read-only is told in a box over the registration dialog,
# which stays open, and nothing is stored; a program that cannot
# start is told beside the tray icon, or in a box that blocks nothing where there is no
# tray; OK in the exit dialog asks the login manager on the system bus to power off or to
# restart.
source "$(dirname "$0")/lib.sh" "$@"

# The programs submenu shows only the registered programs: no built-in tools.
NO_TOOLS=(GAP1=0 GAP2=0 GAP3=0 GAP4=0 GAP5=0 GAP6=0)

# The menu from the top: ポラベルの設定, タイマー　スタート, ポラベルの終了, Windows の終了,
# 外部ｱﾌﾟﾘｹｰｼｮﾝ (separators are skipped by the keys).
# The first item of the programs submenu.
choose_first_registered_program() {
    open_menu_from_tray
    xdotool key --delay 100 Down Down Down Down Down Right Return
}

choose_quit_windows() {
    open_menu_from_tray
    xdotool key --delay 100 Down Down Down Down Return
}

e2e_log "case: a registered program with blanks and shell characters in its path"
e2e_begin
program_dir="$DESKTOP_DIR/my prog;\$(touch $DESKTOP_DIR/injected)"
mkdir -p "$program_dir"
marker=$DESKTOP_DIR/started.txt
environment=$DESKTOP_DIR/environment.txt
cat >"$program_dir/run me.sh" <<EOF
#!/bin/sh
env >"$environment"
printf '%s\n' "\$0" "\$@" >"$marker"
EOF
chmod +x "$program_dir/run me.sh"
store_write "${NO_TOOLS[@]}"
store_register "$program_dir/run me.sh *.txt a;b \"two words\"" "Run me"
ravix_start RAVIX_E2E_MARK=inherited
choose_first_registered_program
wait_for "the registered program to start" test -s "$marker" ||
    e2e_fail "choosing the registered program started nothing"
expected=$(printf '%s\n' "$program_dir/run me.sh" '*.txt' 'a;b' 'two words')
expect_eq "the program and its arguments" "$expected" "$(cat "$marker")"
[ -e "$DESKTOP_DIR/injected" ] && e2e_fail "a shell ran the command line"
# The clock's own environment, without what the clock chose for itself alone.
grep -qx 'RAVIX_E2E_MARK=inherited' "$environment" || e2e_fail "the program did not get the clock's environment"
if grep '^QT_XCB_NO_MITSHM=' "$environment"; then
    e2e_fail "the program inherited the clock's own choice of no shared-memory drawing"
fi
ravix_stop
desktop_stop

e2e_log "case: a program registered while the store's folder is read-only"
e2e_begin
REGISTRATION_TITLE="ポラベル - ｱﾌﾟﾘｹｰｼｮﾝ登録"
BOX_TITLE="ポラベル Ver 1.98"
FOLDER=$(dirname "$STORE_FILE")
# The clock's messages in Japanese (LC_MESSAGES, with a Japanese locale built for the test).
LOCALES=$DESKTOP_DIR/locales
mkdir -p "$LOCALES"
localedef -i ja_JP -f UTF-8 "$LOCALES/ja_JP.UTF-8" || e2e_fail "localedef (package locales) made no Japanese locale"
JAPANESE=(LOCPATH="$LOCALES" LC_ALL= LC_MESSAGES=ja_JP.UTF-8)
# Root passes over a folder's mode: the clock then runs without that power.
AS_USER=()
[ "$(id -u)" = 0 ] && AS_USER=(setpriv --inh-caps=-all "--bounding-set=-dac_override,-dac_read_search")
# registration_dialog: the registration dialog, the sixth item of the tray icon's menu
# (ポラベルの設定, タイマー　スタート, ポラベルの終了, Windows の終了, 外部ｱﾌﾟﾘｹｰｼｮﾝ,
# ｱﾌﾟﾘｹｰｼｮﾝ登録), in DIALOG.
registration_dialog() {
    open_menu_from_tray
    dialog_from_menu "$REGISTRATION_TITLE" 6
}
dialog_closed() { ! xwininfo -id "$DIALOG" 2>/dev/null | grep -q IsViewable; }
store_write "${NO_TOOLS[@]}"
cp "$STORE_FILE" "$DESKTOP_DIR/store-before.reg"
before=$(ls -A "$FOLDER")
ravix_start "${JAPANESE[@]}" "${AS_USER[@]}"
registration_dialog
click_in "$DIALOG" 180 42 # the path of row 1
xdotool type --delay 20 "$DESKTOP_DIR/lost"
click_in "$DIALOG" 408 42 # the title of row 1
xdotool type --delay 20 "Lost"
chmod 0555 "$FOLDER"
if "${AS_USER[@]}" touch "$FOLDER/probe" 2>/dev/null; then
    e2e_fail "the clock's folder is not read-only for the clock"
fi
click_in "$DIALOG" 170 289 # Ｏ   Ｋ
wait_for "the box telling the failed save" window_titled "$BOX_TITLE" || e2e_fail "Ｏ   Ｋ told nothing"
BOX=$(window_titled "$BOX_TITLE")
dialog_closed && e2e_fail "the registration dialog closed although nothing was stored"
wait_for "the box to be active" window_active "$BOX" || e2e_fail "the box never became active"
# Behind the details button: the folder that refused, and why.
box_height() { window_geometry "$BOX" | cut -d' ' -f4; }
height=$(box_height)
xdotool key --delay 100 Tab space
box_grown() { [ "$(box_height)" -gt "$height" ]; }
wait_for "the details to show" box_grown || e2e_fail "the details button showed nothing"
e2e_screenshot registration-save-error
xdotool key Escape
wait_for "the box to close" sh -c "! xwininfo -id $BOX 2>/dev/null | grep -q IsViewable" || e2e_fail "Escape did not close the box"
dialog_closed && e2e_fail "the registration dialog closed with the box"
click_in "$DIALOG" 366 289 # キャンセル
wait_for "the dialog to close" dialog_closed || e2e_fail "キャンセル did not close the registration dialog"
ravix_end "read-only folder"
chmod 0700 "$FOLDER"
cmp -s "$DESKTOP_DIR/store-before.reg" "$STORE_FILE" || e2e_fail "the store changed: $(diff "$DESKTOP_DIR/store-before.reg" "$STORE_FILE")"
expect_eq "the store's folder" "$before" "$(ls -A "$FOLDER")"

e2e_log "case: a program registered in the registration dialog, then chosen"
program_dir="$DESKTOP_DIR/dir with blanks;\$(x)"
mkdir -p "$program_dir"
marker=$DESKTOP_DIR/started.txt
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s"\n' "$marker" >"$program_dir/prog"
chmod +x "$program_dir/prog"
ravix_start
registration_dialog
click_in "$DIALOG" 180 42 # the path of row 1, empty again: nothing was stored above
xdotool type --delay 20 "$program_dir/prog x;y"
click_in "$DIALOG" 170 289 # Ｏ   Ｋ
wait_for "the dialog to close" dialog_closed || e2e_fail "Ｏ   Ｋ did not close the registration dialog"
grep -qF "\"APPATH1\"=\"$program_dir/prog x;y\"" "$STORE_FILE" || e2e_fail "the registered path was not stored"
choose_first_registered_program
wait_for "the registered program to start" test -s "$marker" ||
    e2e_fail "choosing the newly registered program started nothing"
expect_eq "the program's arguments" "x;y" "$(cat "$marker")"
ravix_stop
desktop_stop

# The clock's menu from a right click on its face, where there is no tray icon.
choose_first_registered_program_from_face() {
    click_window_center "$CLOCK_WINDOW" 3
    wait_for "the menu" menu_shown || e2e_fail "a right click on the face opened no menu"
    xdotool key --delay 100 Down Down Down Down Down Right Return
}
not_started_told() { grep -qF "ravix: cannot start '$1': $2" "$DESKTOP_DIR/log/ravix.log"; }
# The clock's balloon beside its tray icon: a tool-tip window of the clock's (the face's
# own hint is switched off).
balloon_shown() { tooltip_shown; }

for tray in 1 0; do
    e2e_log "case: a registered program that cannot start is told (tray $tray)"
    DESKTOP_TRAY=$tray e2e_begin
    if [ "$tray" = 1 ]; then
        # A script without an interpreter line: its exec fails.
        broken="$DESKTOP_DIR/no interpreter.sh"
        printf 'echo started >"%s"\n' "$DESKTOP_DIR/started.txt" >"$broken"
        chmod +x "$broken"
        reason='execv: Exec format error'
    else
        broken=$DESKTOP_DIR/missing/prog
        reason='No such file or directory'
    fi
    store_write "${NO_TOOLS[@]}" Shint=0
    store_register "$broken" "Broken"
    ravix_start
    if [ "$tray" = 1 ]; then
        choose_first_registered_program
        wait_for "the message beside the tray icon" balloon_shown || e2e_fail "no message came beside the tray icon"
        e2e_screenshot not-started-balloon
    else
        choose_first_registered_program_from_face
        wait_for "the box telling it" window_titled "ポラベル Ver 1.98" || e2e_fail "no box told the failed start"
        e2e_screenshot not-started-box
        # The box waits for nobody: the menu opens again while it is there.
        click_window_center "$CLOCK_WINDOW" 3
        wait_for "the menu over the open box" menu_shown || e2e_fail "the open box blocked the clock's menu"
        xdotool key Escape
    fi
    wait_for "the reason on standard error" not_started_told "$broken" "$reason" ||
        e2e_fail "standard error did not tell the failed start: $(tail -n 3 "$DESKTOP_DIR/log/ravix.log")"
    [ ! -e "$DESKTOP_DIR/started.txt" ] || e2e_fail "a shell ran the script without an interpreter line"
    # And the face goes on.
    wait_for_face $(($(date +%s) + 2))
    ravix_stop
    desktop_stop
done

e2e_log "case: a built-in tool starts the desktop's own program"
e2e_begin
mkdir -p "$DESKTOP_DIR/bin"
printf '#!/bin/sh\necho started >"%s"\n' "$DESKTOP_DIR/editor.txt" >"$DESKTOP_DIR/bin/gnome-text-editor"
chmod +x "$DESKTOP_DIR/bin/gnome-text-editor"
store_write GAP2=0 GAP3=0 GAP4=0 GAP5=0 GAP6=0
ravix_start PATH="$DESKTOP_DIR/bin:$PATH"
choose_first_registered_program # the first item of the submenu: メモ帳
wait_for "the text editor to start" test -s "$DESKTOP_DIR/editor.txt" ||
    e2e_fail "メモ帳 started no text editor"
ravix_stop
desktop_stop

# exit_dialogs: how many exit dialogs the clock has made, shown or not yet shown: its
# own X windows titled "Windows の終了".
exit_dialogs() { xdotool search --all --pid "$RAVIX_PID" --name '^Windows ' 2>/dev/null | grep -c .; }

double_click_face() {
    local x y w h
    read -r x y w h < <(clock_geometry)
    xdotool mousemove 0 0
    xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click --repeat 2 --delay 80 1
}

for ew1 in 0 1; do
    e2e_log "case: a double click on the face with the exit-Windows switch $ew1"
    e2e_begin
    store_write EW1=$ew1 MSP=60000
    ravix_start
    double_click_face
    if [ "$ew1" = 1 ]; then
        wait_for "the exit dialog" window_titled "Windows の終了" || e2e_fail "a double click opened no exit dialog"
        double_click_face
        clock_sync
        expect_eq "exit dialogs after a second double click" 1 "$(exit_dialogs)"
    else
        clock_sync
        expect_eq "exit dialogs" 0 "$(exit_dialogs)"
    fi
    ravix_stop
    desktop_stop
done

for choice in poweroff reboot; do
    e2e_log "case: OK in the exit dialog ($choice)"
    DESKTOP_SYSTEM_BUS=1 e2e_begin
    store_write
    ravix_start
    choose_quit_windows
    wait_for "the exit dialog" window_titled "Windows の終了" || e2e_fail "the exit dialog did not open"
    dialog=$(window_titled "Windows の終了")
    wait_for "the exit dialog to be active" window_active "$dialog" || e2e_fail "the exit dialog never became active"
    # Inside the dialog: the restart option at (40, 80), OK at (64, 129).
    [ "$choice" = reboot ] && click_in "$dialog" 40 80
    click_in "$dialog" 64 129
    case $choice in
    poweroff) expected='PowerOff True' ;;
    reboot) expected='Reboot True' ;;
    esac
    wait_for "the login manager to be asked" grep -q "$expected" "$DESKTOP_LOGIND_LOG" || {
        cat "$DESKTOP_LOGIND_LOG" >&2
        e2e_fail "the login manager was not asked for '$expected'"
    }
    expect_eq "requests to the login manager" 1 "$(grep -cE 'PowerOff|Reboot' "$DESKTOP_LOGIND_LOG")"
    ravix_stop
    desktop_stop
done
e2e_log "PASS"
