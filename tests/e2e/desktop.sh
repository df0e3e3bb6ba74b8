#!/usr/bin/env bash
# A private desktop for running the clock where a user would: an X server, a window
# manager, a tray, a D-Bus session bus and, on request, a sound server and a system bus
# with a stand-in login manager. Everything lives in a temporary HOME/XDG
# tree, every daemon is started by us, waited for and stopped again by its PID.
#
# Source it and call desktop_start / desktop_stop, or run it as
#   desktop.sh COMMAND [ARGS...]
# to run one command on a fresh desktop.
#
# Switches, read by desktop_start (set them before calling it):
#   DESKTOP_SIZE=1024x768      screen size
#   DESKTOP_COMPOSITOR=x11     x11: Xvfb with the window manager of DESKTOP_WM. mutter: a
#                              Wayland session, GNOME's compositor headless on one monitor
#                              of DESKTOP_SIZE, its Xwayland as the display (WAYLAND_DISPLAY
#                              and XDG_SESSION_TYPE set, so the clock picks Xwayland itself).
#                              weston: the same with weston's headless backend, whose
#                              Xwayland windows cannot place themselves. sway: sway 1.7
#                              headless with its Xwayland, which floats and places X11
#                              windows itself; run as DESKTOP_SWAY_USER (nobody) when we are
#                              root, since sway refuses root, and SWAYSOCK exported
#   DESKTOP_WM=openbox         under x11, the window manager and the tray that comes with
#                              it: openbox with trayer (an XEmbed tray), xfwm4 with
#                              xfce4-panel (a status-notifier host, over xfconfd), kwin
#                              (kwin_x11 with its Breeze decoration, no tray, and a KDE
#                              session's environment for the programs on it), or marco
#                              with mate-panel (MATE's top and bottom panels, which reserve
#                              their strips of the screen and hold the notification area)
#   DESKTOP_COMPOSITING=0      1: a compositor draws the screen (window opacity and
#                              see-through pixels show): xfwm4's own, or picom with its
#                              xrender backend under the other window managers of x11
#   DESKTOP_TRAY=1             start the tray (0: a desktop without a notification area);
#                              trayer under mutter and weston
#   DESKTOP_STRUT=0            1: the panel reserves its strip of the screen, so that the
#                              work area is smaller than the screen: trayer's strut at the
#                              bottom (started under kwin too), xfce4-panel along the whole
#                              bottom edge (mate-panel always reserves its strips)
#   DESKTOP_PULSE=0            start PulseAudio with a null sink
#   DESKTOP_SYSTEM_BUS=0       start a private system bus with a mocked logind on it
#   DESKTOP_KEEP=0             keep the temporary tree after desktop_stop
#   DESKTOP_DEADLINE=60        seconds that a daemon may take to answer; only a bound on
#                              a failure, so generous enough for a loaded machine
#
# What desktop_start exports: DISPLAY (and XAUTHORITY and WAYLAND_DISPLAY for a Wayland
# session), HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR,
# XDG_CACHE_HOME, XDG_DATA_HOME, DBUS_SESSION_BUS_ADDRESS, DESKTOP_DIR (the tree),
# DESKTOP_TRAY_WINDOW (trayer's top window id), DESKTOP_PANEL_WINDOW (xfce4-panel's),
# and with the sound server PULSE_SERVER, PULSE_SINK, PULSE_CLIENTCONFIG,
# DESKTOP_PULSE_MONITOR; with the system bus DBUS_SYSTEM_BUS_ADDRESS and DESKTOP_LOGIND_LOG (the mock's call log). Without the sound
# server or the system bus, their addresses name sockets in the tree that nobody listens
# on (hermetic.sh), so nothing reaches the user's.

# shellcheck source=../hermetic.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../hermetic.sh"

DESKTOP_DEADLINE=${DESKTOP_DEADLINE:-60}
DESKTOP_PIDS=()    # daemons, in start order
DESKTOP_EXTRA=()   # other processes that desktop_stop must end first (desktop_track)
DESKTOP_DIR=

_desktop_log() { echo "desktop: $*" >&2; }

# Every process of the desktop is started through this guard: should the script that
# started it be killed outright (a test runner's timeout), the kernel ends the process
# too, so that nothing outlives the desktop. Only in the background (desktop_guard CMD &):
# it replaces the background shell, so that $! is the process itself.
desktop_guard() {
    if setpriv --pdeathsig KILL true 2>/dev/null; then
        exec setpriv --pdeathsig KILL "$@"
    fi
    exec "$@"
}

# desktop_wait SECONDS DESCRIPTION COMMAND...: polls COMMAND every 0.1 s until it succeeds.
desktop_wait() {
    local limit=$1 what=$2
    shift 2
    local deadline=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            _desktop_log "gave up waiting ${limit}s for $what"
            return 1
        fi
        sleep 0.1
    done
}

_desktop_alive() { kill -0 "$1" 2>/dev/null; }

# desktop_track PID: have desktop_stop end this process too (before the daemons).
desktop_track() { DESKTOP_EXTRA+=("$1"); }

# Ends one process by its PID: TERM, up to 10 s of grace, then KILL; reaps it if it is ours.
desktop_kill() {
    local pid=$1 i
    _desktop_alive "$pid" || { wait "$pid" 2>/dev/null; return 0; }
    kill -TERM "$pid" 2>/dev/null
    for i in $(seq 100); do
        _desktop_alive "$pid" || break
        # a zombie child of ours counts as ended once reaped
        if [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" = Z ]; then break; fi
        sleep 0.1
    done
    if _desktop_alive "$pid" && [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" != Z ]; then
        _desktop_log "PID $pid did not end on TERM, killing it"
        kill -KILL "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
    return 0
}

_desktop_start_xvfb() {
    local size=${DESKTOP_SIZE:-1024x768}
    local fifo=$DESKTOP_DIR/displayfd
    : >"$fifo"
    # -displayfd picks a free display itself and writes its number once it accepts clients.
    desktop_guard Xvfb -displayfd 7 -screen 0 "${size}x24" -nolisten tcp -noreset +extension RANDR \
        7>"$fifo" >"$DESKTOP_DIR/log/xvfb.log" 2>&1 &
    DESKTOP_PIDS+=($!)
    local pid=$!
    local deadline=$((SECONDS + DESKTOP_DEADLINE))
    until grep -q '^[0-9][0-9]*$' "$fifo" 2>/dev/null; do
        if ! _desktop_alive "$pid" || [ "$SECONDS" -ge "$deadline" ]; then
            _desktop_log "Xvfb did not start; its log:"
            cat "$DESKTOP_DIR/log/xvfb.log" >&2
            return 1
        fi
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$fifo")"
    desktop_wait "$DESKTOP_DEADLINE" "the X server on $DISPLAY" xwininfo -root || return 1
}

# _desktop_wm_ready NAME: a window manager of that name manages the screen.
_desktop_wm_ready() {
    local id
    id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*') || return 1
    xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -qi "$1"
}

# _desktop_start_wm LOGNAME WMNAME COMMAND...
_desktop_start_wm() {
    local log=$1 name=$2
    shift 2
    desktop_guard "$@" >"$DESKTOP_DIR/log/$log.log" 2>&1 &
    DESKTOP_PIDS+=($!)
    desktop_wait "$DESKTOP_DEADLINE" "$log to manage the screen" _desktop_wm_ready "$name" || {
        cat "$DESKTOP_DIR/log/$log.log" >&2
        return 1
    }
}

_desktop_bus_name_owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q 'boolean true'
}

# Xfce's settings daemon, started by us (the bus activates nothing), with a panel that
# holds the notification area alone, at the top left and as wide as its icons.
_desktop_start_xfconf() {
    local channels=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml daemon
    mkdir -p "$channels"
    local position='p=6;x=0;y=0' length=1 adjust=true
    # Along the whole bottom edge, reserving its strip, or at the top left as wide as its icons.
    [ "${DESKTOP_STRUT:-0}" = 1 ] && position='p=10;x=0;y=0' length=100 adjust=false
    cat >"$channels/xfce4-panel.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="$position"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="length" type="uint" value="$length"/>
      <property name="length-adjust" type="bool" value="$adjust"/>
      <property name="size" type="uint" value="28"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
    daemon=$(ls /usr/lib/*/xfce4/xfconf/xfconfd 2>/dev/null | head -n1)
    [ -n "$daemon" ] || { _desktop_log "xfconfd is not installed"; return 1; }
    desktop_guard "$daemon" >"$DESKTOP_DIR/log/xfconfd.log" 2>&1 &
    DESKTOP_PIDS+=($!)
    desktop_wait "$DESKTOP_DEADLINE" "xfconfd on the session bus" _desktop_bus_name_owned org.xfce.Xfconf || {
        cat "$DESKTOP_DIR/log/xfconfd.log" >&2
        return 1
    }
}

# Whether a compositor owns the screen's _NET_WM_CM_S0 selection.
desktop_composited() {
    python3 - <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.restype = ctypes.c_ulong
d = x.XOpenDisplay(None)
if not d:
    sys.exit(2)
atom = x.XInternAtom(ctypes.c_void_p(d), b"_NET_WM_CM_S0", 0)
owner = x.XGetSelectionOwner(ctypes.c_void_p(d), ctypes.c_ulong(atom))
x.XCloseDisplay(ctypes.c_void_p(d))
sys.exit(0 if owner else 1)
PY
}

# A compositor for the window manager (xfwm4 brings its own).
_desktop_start_compositing() {
    if [ "${DESKTOP_WM:-openbox}" != xfwm4 ]; then
        desktop_guard picom --backend xrender --no-fading-openclose >"$DESKTOP_DIR/log/picom.log" 2>&1 &
        DESKTOP_PIDS+=($!)
    fi
    desktop_wait "$DESKTOP_DEADLINE" "a compositor on the screen" desktop_composited || {
        cat "$DESKTOP_DIR/log/picom.log" >&2 2>/dev/null
        return 1
    }
}

_desktop_start_window_manager() {
    case ${DESKTOP_WM:=openbox} in
    openbox) _desktop_start_wm openbox Openbox openbox --sm-disable ;;
    xfwm4)
        _desktop_start_xfconf || return 1
        local compositor=off
        [ "${DESKTOP_COMPOSITING:-0}" = 1 ] && compositor=on
        _desktop_start_wm xfwm4 Xfwm4 xfwm4 --compositor=$compositor --sm-client-disable
        ;;
    kwin)
        # KWin's keys (Alt+F4 among them) are held by KDE's shortcut daemon, which KWin
        # would have the bus start.
        desktop_guard kglobalaccel5 >"$DESKTOP_DIR/log/kglobalaccel.log" 2>&1 &
        DESKTOP_PIDS+=($!)
        desktop_wait "$DESKTOP_DEADLINE" "kglobalaccel on the session bus" \
            _desktop_bus_name_owned org.kde.kglobalaccel || {
            cat "$DESKTOP_DIR/log/kglobalaccel.log" >&2
            return 1
        }
        # No compositing: Xvfb has no GL to give it.
        _desktop_start_wm kwin KWin env KWIN_COMPOSE=N kwin_x11
        # What Plasma tells the programs of its session (Qt then takes KDE's theme).
        export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true
        ;;
    marco)
        # MATE keeps its settings in dconf, which nobody starts here: in memory instead.
        _desktop_start_wm marco Marco env GSETTINGS_BACKEND=memory marco --no-composite --replace
        ;;
    *)
        _desktop_log "DESKTOP_WM=$DESKTOP_WM: no such desktop (openbox, xfwm4, kwin, marco)"
        return 1
        ;;
    esac
}


# mutter as a headless Wayland compositor. It starts its Xwayland itself and hands the
# display, the Xwayland's authority file and the Wayland socket only to the command it
# runs: that command writes them down and then waits for the end of the desktop.
_desktop_start_mutter() {
    local size=${DESKTOP_SIZE:-1024x768} env=$DESKTOP_DIR/mutter.env
    desktop_guard mutter --headless --wayland --virtual-monitor "$size" -- \
        sh -c 'env >"$0.part" && mv "$0.part" "$0" && exec setpriv --pdeathsig KILL sleep 1000000' "$env" \
        >"$DESKTOP_DIR/log/mutter.log" 2>&1 &
    DESKTOP_PIDS+=($!)
    desktop_wait "$DESKTOP_DEADLINE" "mutter to start its Xwayland" test -s "$env" || {
        cat "$DESKTOP_DIR/log/mutter.log" >&2
        return 1
    }
    local name value
    for name in DISPLAY XAUTHORITY WAYLAND_DISPLAY; do
        value=$(sed -n "s/^$name=//p" "$env")
        [ -n "$value" ] || { _desktop_log "mutter gave no $name"; return 1; }
        export "$name=$value"
    done
    export XDG_SESSION_TYPE=wayland
    desktop_wait "$DESKTOP_DEADLINE" "mutter to manage Xwayland's windows" _desktop_wm_ready mutter || {
        cat "$DESKTOP_DIR/log/mutter.log" >&2
        return 1
    }
}

# weston, headless. It starts its Xwayland at the first X client and names the display
# in its log.
_desktop_start_weston() {
    local size=${DESKTOP_SIZE:-1024x768} log=$DESKTOP_DIR/log/weston.log
    desktop_guard weston --backend=headless-backend.so --xwayland --width="${size%x*}" --height="${size#*x}" \
        --socket=ravix-wayland --idle-time=0 >"$log" 2>&1 &
    DESKTOP_PIDS+=($!)
    desktop_wait "$DESKTOP_DEADLINE" "weston to listen for X clients" grep -q 'listening on display :' "$log" || {
        cat "$log" >&2
        return 1
    }
    DISPLAY=$(sed -n 's/.*listening on display \(:[0-9]*\).*/\1/p' "$log" | head -n1)
    export DISPLAY WAYLAND_DISPLAY=ravix-wayland XDG_SESSION_TYPE=wayland
    desktop_wait "$DESKTOP_DEADLINE" "weston's Xwayland on $DISPLAY" xwininfo -root &&
        desktop_wait "$DESKTOP_DEADLINE" "weston to manage Xwayland's windows" _desktop_wm_ready weston || {
        cat "$log" >&2
        return 1
    }
}

# sway, headless, with its Xwayland started at once. Sway refuses to run as root: then it
# runs as DESKTOP_SWAY_USER (nobody, which every Debian system has) in a tree of its own
# that this user owns, outside ours (which only we may enter), and its X server lets us in
# (an Xwayland without an authority file takes only its own user's clients). Its exec line
# writes the session's environment down, as mutter's command does.
_desktop_sway_env() { test -s "$DESKTOP_SWAY_DIR/env"; }
_desktop_start_sway() {
    local size=${DESKTOP_SIZE:-1024x768} user as=() name value
    DESKTOP_SWAY_DIR=$(mktemp -d /tmp/ravix-sway.XXXXXX) || return 1
    export DESKTOP_SWAY_DIR
    mkdir -p "$DESKTOP_SWAY_DIR/runtime" "$DESKTOP_SWAY_DIR/home"
    chmod 700 "$DESKTOP_SWAY_DIR/runtime"
    cat >"$DESKTOP_SWAY_DIR/config" <<EOF
output HEADLESS-1 resolution $size position 0 0
xwayland force
exec sh -c 'env >"$DESKTOP_SWAY_DIR/env.part" && mv "$DESKTOP_SWAY_DIR/env.part" "$DESKTOP_SWAY_DIR/env"'
EOF
    if [ "$(id -u)" = 0 ]; then
        user=${DESKTOP_SWAY_USER:-nobody}
        id "$user" >/dev/null 2>&1 || { _desktop_log "no user '$user' to run sway as"; return 1; }
        chown -R "$(id -u "$user"):$(id -g "$user")" "$DESKTOP_SWAY_DIR"
        as=(setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --init-groups)
    fi
    # The kernel forgets the parent-death signal when the user changes: it is asked again.
    desktop_guard "${as[@]}" setpriv --pdeathsig KILL env HOME="$DESKTOP_SWAY_DIR/home" \
        XDG_RUNTIME_DIR="$DESKTOP_SWAY_DIR/runtime" XDG_CONFIG_HOME="$DESKTOP_SWAY_DIR/home" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$DESKTOP_SWAY_DIR/config" >"$DESKTOP_DIR/log/sway.log" 2>&1 &
    DESKTOP_PIDS+=($!)
    desktop_wait "$DESKTOP_DEADLINE" "sway to start its Xwayland" _desktop_sway_env || {
        cat "$DESKTOP_DIR/log/sway.log" >&2
        return 1
    }
    for name in DISPLAY SWAYSOCK WAYLAND_DISPLAY; do
        value=$(sed -n "s/^$name=//p" "$DESKTOP_SWAY_DIR/env")
        [ -n "$value" ] || { _desktop_log "sway gave no $name"; return 1; }
        export "$name=$value"
    done
    export WAYLAND_DISPLAY=$DESKTOP_SWAY_DIR/runtime/$WAYLAND_DISPLAY XDG_SESSION_TYPE=wayland
    if [ ${#as[@]} -gt 0 ]; then
        desktop_wait "$DESKTOP_DEADLINE" "sway's Xwayland to let $(id -un) in" \
            "${as[@]}" env DISPLAY="$DISPLAY" xhost "+si:localuser:$(id -un)" || {
            cat "$DESKTOP_DIR/log/sway.log" >&2
            return 1
        }
    fi
    desktop_wait "$DESKTOP_DEADLINE" "sway to manage Xwayland's windows" _desktop_wm_ready wlroots || {
        cat "$DESKTOP_DIR/log/sway.log" >&2
        return 1
    }
}

# trayer's top window (named "panel"), once it is mapped.
desktop_tray_window() {
    xwininfo -root -tree 2>/dev/null | awk '/"panel": \("panel" "trayer"\)/ { print $1 }' | while read -r id; do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            echo "$id"
            break
        fi
    done | grep .
}

# _desktop_report PID NAME: what a daemon that did not come up was doing, and the windows
# on the screen.
_desktop_report() {
    _desktop_log "$2 (PID $1): $(ps -o stat=,etime=,wchan=:24 -p "$1" 2>/dev/null || echo 'no longer running')"
    cat "$DESKTOP_DIR/log/$2.log" >&2
    xwininfo -root -tree 2>&1 | grep -E '^ +0x' | grep -v '(has no name)' | head -n 40 >&2
}

# desktop_start_tray: starts trayer (also later, on a desktop started without it). Once
# in a few hundred starts trayer never shows its panel; it is then started once more. A
# panel that shows comes within a second or two even on a loaded machine, so the first
# start is given a quarter of the deadline.
desktop_start_tray() {
    local attempt pid deadline=$(((DESKTOP_DEADLINE + 3) / 4))
    for attempt in 1 2; do
        desktop_guard trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
            --SetPartialStrut "$([ "${DESKTOP_STRUT:-0}" = 1 ] && echo true || echo false)" \
            --transparent false --tint 0x404040 --expand true \
            >"$DESKTOP_DIR/log/trayer.log" 2>&1 &
        pid=$!
        DESKTOP_PIDS+=("$pid")
        if desktop_wait "$deadline" "trayer's panel to be mapped" desktop_tray_window && _desktop_alive "$pid"; then
            DESKTOP_TRAY_WINDOW=$(desktop_tray_window)
            export DESKTOP_TRAY_WINDOW
            return 0
        fi
        _desktop_report "$pid" trayer
        desktop_kill "$pid"
        [ "$attempt" = 2 ] || _desktop_log "starting trayer once more"
        deadline=$DESKTOP_DEADLINE
    done
    return 1
}

# xfce4-panel's top window, once it is mapped.
desktop_panel_window() {
    xwininfo -root -tree 2>/dev/null | awk '/"xfce4-panel": \("xfce4-panel" "Xfce4-panel"\)/ { print $1 }' |
        while read -r id; do
            if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
                echo "$id"
                break
            fi
        done | grep .
}

# xfce4-panel with its notification area, which watches for status-notifier items and
# also takes XEmbed icons.
desktop_start_panel() {
    local pid
    desktop_guard xfce4-panel --disable-wm-check >"$DESKTOP_DIR/log/xfce4-panel.log" 2>&1 &
    pid=$!
    DESKTOP_PIDS+=("$pid")
    if ! desktop_wait "$DESKTOP_DEADLINE" "xfce4-panel to be mapped" desktop_panel_window ||
        ! desktop_wait "$DESKTOP_DEADLINE" "the panel's status-notifier watcher" \
            _desktop_bus_name_owned org.kde.StatusNotifierWatcher; then
        _desktop_report "$pid" xfce4-panel
        return 1
    fi
    DESKTOP_PANEL_WINDOW=$(desktop_panel_window)
    export DESKTOP_PANEL_WINDOW
}

# Whether the window manager announces a work area smaller than the screen.
_desktop_workarea_shrunk() {
    local size=${DESKTOP_SIZE:-1024x768} area
    area=$(xprop -root _NET_WORKAREA 2>/dev/null | grep -o '= [0-9, ]*') || return 1
    [ "${area%%,*}" != "" ] && ! grep -q "^= 0, 0, ${size%x*}, ${size#*x}\(,\|\$\)" <<<"$area"
}

# MATE's panels, in their default layout (a top and a bottom panel with the notification
# area), once the window manager has taken their struts into the work area.
desktop_start_mate_panel() {
    local pid
    desktop_guard env GSETTINGS_BACKEND=memory mate-panel >"$DESKTOP_DIR/log/mate-panel.log" 2>&1 &
    pid=$!
    DESKTOP_PIDS+=("$pid")
    desktop_wait "$DESKTOP_DEADLINE" "mate-panel's struts in the work area" _desktop_workarea_shrunk || {
        _desktop_report "$pid" mate-panel
        return 1
    }
}

# A bus configuration that allows everything and activates nothing but from our own
# folder, so that no desktop service is started behind our back and outlives the test.
_desktop_bus_config() {
    local name=$1
    mkdir -p "$DESKTOP_DIR/$name-services"
    cat >"$DESKTOP_DIR/$name.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$DESKTOP_DIR/$name.sock</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$DESKTOP_DIR/$name-services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    echo "$DESKTOP_DIR/$name.conf"
}

_desktop_bus_answers() {
    dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetId
}

# _desktop_start_bus NAME: starts a private bus; prints its address.
_desktop_start_bus() {
    local name=$1 conf
    conf=$(_desktop_bus_config "$name")
    desktop_guard dbus-daemon --config-file="$conf" --nofork --nopidfile >"$DESKTOP_DIR/log/$name-bus.log" 2>&1 &
    DESKTOP_PIDS+=($!)
    local address="unix:path=$DESKTOP_DIR/$name.sock"
    desktop_wait "$DESKTOP_DEADLINE" "the private $name bus" _desktop_bus_answers "$address" || {
        cat "$DESKTOP_DIR/log/$name-bus.log" >&2
        return 1
    }
    BUS_ADDRESS=$address
}

_desktop_logind_answers() {
    # Introspection is not written to the mock's call log, so the log holds only what
    # the clock asked for.
    dbus-send --bus="$DBUS_SYSTEM_BUS_ADDRESS" --print-reply --dest=org.freedesktop.login1 \
        /org/freedesktop/login1 org.freedesktop.DBus.Introspectable.Introspect | grep -q '"PowerOff"'
}

_desktop_start_system_bus() {
    _desktop_start_bus system || return 1
    export DBUS_SYSTEM_BUS_ADDRESS=$BUS_ADDRESS
    export DESKTOP_LOGIND_LOG=$DESKTOP_DIR/log/logind-calls.log
    : >"$DESKTOP_LOGIND_LOG"
    # The Debian interpreter: it has the dbusmock module, a python earlier on PATH may not.
    desktop_guard /usr/bin/python3 -m dbusmock --system --template logind -l "$DESKTOP_LOGIND_LOG" \
        >"$DESKTOP_DIR/log/logind.log" 2>&1 &
    DESKTOP_PIDS+=($!)
    desktop_wait "$DESKTOP_DEADLINE" "the mocked logind on the private system bus" _desktop_logind_answers || {
        cat "$DESKTOP_DIR/log/logind.log" >&2
        return 1
    }
}

_desktop_start_pulse() {
    export PULSE_CLIENTCONFIG=$DESKTOP_DIR/pulse-client.conf
    printf 'autospawn = no\n' >"$PULSE_CLIENTCONFIG"
    export PULSE_SERVER=unix:$DESKTOP_DIR/pulse.sock
    export PULSE_SINK=ravix_null
    export DESKTOP_PULSE_MONITOR=ravix_null.monitor
    # -n: none of the system's default modules, only ours. As root PulseAudio warns that
    # it is meant for a user, and runs.
    desktop_guard pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disallow-exit \
        --log-target=stderr --log-level=warning \
        -L "module-native-protocol-unix socket=$DESKTOP_DIR/pulse.sock auth-anonymous=1" \
        -L "module-null-sink sink_name=ravix_null rate=44100 channels=2" \
        -L "module-default-device-restore" \
        >"$DESKTOP_DIR/log/pulseaudio.log" 2>&1 &
    DESKTOP_PIDS+=($!)
    desktop_wait "$DESKTOP_DEADLINE" "PulseAudio to answer" pactl info || {
        cat "$DESKTOP_DIR/log/pulseaudio.log" >&2
        return 1
    }
    pactl set-default-sink ravix_null >/dev/null 2>&1 || true
}

desktop_start() {
    DESKTOP_PIDS=()
    DESKTOP_EXTRA=()
    DESKTOP_DIR=$(mktemp -d "${TMPDIR:-/tmp}/ravix-desktop.XXXXXX") || return 1
    export DESKTOP_DIR
    # The same private environment as every test's (hermetic.sh); the desktop's own
    # display, session bus and, on request, system bus and sound server replace the
    # missing ones.
    hermetic_enter "$DESKTOP_DIR" || return 1
    mkdir -p "$DESKTOP_DIR/log"
    export QT_QPA_PLATFORM=xcb
    export NO_AT_BRIDGE=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=0
    trap desktop_stop EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM

    if [ "${DESKTOP_COMPOSITOR:-x11}" != x11 ]; then
        # The clock is to find its way to Xwayland by itself.
        unset QT_QPA_PLATFORM
        _desktop_start_bus session || { desktop_stop; return 1; }
        export DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS
        "_desktop_start_$DESKTOP_COMPOSITOR" || { desktop_stop; return 1; }
    else
        _desktop_start_xvfb || { desktop_stop; return 1; }
        _desktop_start_bus session || { desktop_stop; return 1; }
        export DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS
        _desktop_start_window_manager || { desktop_stop; return 1; }
        if [ "${DESKTOP_COMPOSITING:-0}" = 1 ]; then
            _desktop_start_compositing || { desktop_stop; return 1; }
        fi
    fi
    if [ "${DESKTOP_TRAY:-1}" = 1 ]; then
        case ${DESKTOP_WM:-openbox} in
        openbox) desktop_start_tray || { desktop_stop; return 1; } ;;
        xfwm4) desktop_start_panel || { desktop_stop; return 1; } ;;
        kwin) [ "${DESKTOP_STRUT:-0}" = 1 ] && { desktop_start_tray || { desktop_stop; return 1; }; } ;;
        marco) desktop_start_mate_panel || { desktop_stop; return 1; } ;;
        esac
    fi
    if [ "${DESKTOP_STRUT:-0}" = 1 ]; then
        desktop_wait "$DESKTOP_DEADLINE" "the panel's strut in the work area" _desktop_workarea_shrunk || {
            _desktop_log "the work area stayed the whole screen: $(xprop -root _NET_WORKAREA)"
            desktop_stop
            return 1
        }
    fi
    if [ "${DESKTOP_SYSTEM_BUS:-0}" = 1 ]; then
        _desktop_start_system_bus || { desktop_stop; return 1; }
    fi
    if [ "${DESKTOP_PULSE:-0}" = 1 ]; then
        _desktop_start_pulse || { desktop_stop; return 1; }
    fi
    return 0
}

desktop_stop() {
    local i
    for ((i = ${#DESKTOP_EXTRA[@]} - 1; i >= 0; i--)); do
        desktop_kill "${DESKTOP_EXTRA[i]}"
    done
    # Last started, first stopped: the X server goes last, after its clients.
    for ((i = ${#DESKTOP_PIDS[@]} - 1; i >= 0; i--)); do
        desktop_kill "${DESKTOP_PIDS[i]}"
    done
    DESKTOP_EXTRA=()
    DESKTOP_PIDS=()
    if [ -n "$DESKTOP_DIR" ] && [ -d "$DESKTOP_DIR" ] && [ "${DESKTOP_KEEP:-0}" != 1 ]; then
        rm -rf "$DESKTOP_DIR"
    fi
    if [ -n "${DESKTOP_SWAY_DIR:-}" ] && [ -d "$DESKTOP_SWAY_DIR" ] && [ "${DESKTOP_KEEP:-0}" != 1 ]; then
        rm -rf "$DESKTOP_SWAY_DIR"
    fi
    DESKTOP_SWAY_DIR=
    DESKTOP_DIR=
    trap - EXIT
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    # Run as a program: one command on a fresh desktop.
    [ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
    desktop_start || exit 1
    "$@"
    rc=$?
    desktop_stop
    exit $rc
fi
