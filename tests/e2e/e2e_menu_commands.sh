#!/usr/bin/env bash
# The menu's commands as a user reaches them from the tray icon: a registered program
# whose path holds blanks and shell characters starts with its arguments taken
# literally, and OK in the exit dialog asks the login manager on the system bus to power
# off or to restart.
source "$(dirname "$0")/lib.sh" "$@"

# The programs submenu shows only the registered programs: no built-in tools.
NO_TOOLS=(GAP1=0 GAP2=0 GAP3=0 GAP4=0 GAP5=0 GAP6=0)

# store_register PATH TITLE: registers the program as slot 1.
store_register() {
    local path=${1//\\/\\\\} title=${2//\\/\\\\}
    path=${path//\"/\\\"}
    title=${title//\"/\\\"}
    {
        printf '\n[HKEY_CURRENT_USER\\Software\\morvane\\ravixap]\n'
        printf '"APPATH1"="%s"\n"APNAME1"="%s"\n' "$path" "$title"
    } >>"$STORE_FILE"
}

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
cat >"$program_dir/run me.sh" <<EOF
#!/bin/sh
printf '%s\n' "\$0" "\$@" >"$marker"
EOF
chmod +x "$program_dir/run me.sh"
store_write "${NO_TOOLS[@]}"
store_register "$program_dir/run me.sh *.txt a;b \"two words\"" "Run me"
ravix_start
choose_first_registered_program
wait_for "the registered program to start" test -s "$marker" ||
    e2e_fail "choosing the registered program started nothing"
expected=$(printf '%s\n' "$program_dir/run me.sh" '*.txt' 'a;b' 'two words')
expect_eq "the program and its arguments" "$expected" "$(cat "$marker")"
[ -e "$DESKTOP_DIR/injected" ] && e2e_fail "a shell ran the command line"
ravix_stop
desktop_stop

e2e_log "case: a program registered in the registration dialog, then chosen"
e2e_begin
program_dir="$DESKTOP_DIR/dir with blanks;\$(x)"
mkdir -p "$program_dir"
marker=$DESKTOP_DIR/started.txt
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s"\n' "$marker" >"$program_dir/prog"
chmod +x "$program_dir/prog"
store_write "${NO_TOOLS[@]}"
ravix_start
open_menu_from_tray
# ポラベルの設定, タイマー　スタート, ポラベルの終了, Windows の終了, 外部ｱﾌﾟﾘｹｰｼｮﾝ, ｱﾌﾟﾘｹｰｼｮﾝ登録
xdotool key --delay 100 Down Down Down Down Down Down Return
wait_for "the registration dialog" window_titled "ポラベル - ｱﾌﾟﾘｹｰｼｮﾝ登録" ||
    e2e_fail "the registration dialog did not open"
dialog=$(window_titled "ポラベル - ｱﾌﾟﾘｹｰｼｮﾝ登録")
wait_for "the registration dialog to be active" window_active "$dialog" || e2e_fail "the registration dialog never became active"
click_in "$dialog" 180 42 # the path of row 1
xdotool type --delay 20 "$program_dir/prog x;y"
click_in "$dialog" 170 289 # OK
wait_for "the dialog to close" sh -c "! xwininfo -id $dialog | grep -q IsViewable" ||
    e2e_fail "OK did not close the registration dialog"
grep -qF "\"APPATH1\"=\"$program_dir/prog x;y\"" "$STORE_FILE" || e2e_fail "the registered path was not stored"
choose_first_registered_program
wait_for "the registered program to start" test -s "$marker" ||
    e2e_fail "choosing the newly registered program started nothing"
expect_eq "the program's arguments" "x;y" "$(cat "$marker")"
ravix_stop
desktop_stop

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
