#!/usr/bin/env bash
# Runs one test in a private environment of its own, so that no test can read or change
# the user's settings, reach the user's session bus, system bus or sound server, or open
# a window on the user's display:
#
#   hermetic.sh COMMAND [ARGS...]
#
# A fresh temporary tree holds HOME, the XDG folders (the runtime folder 0700) and TMPDIR;
# it is removed when the command ends. The buses and the sound server point at sockets
# that do not exist, and sound goes nowhere but to that sound server; the display is
# cleared. A test that needs a desktop starts its own (tests/e2e/desktop.sh), in a tree
# made the same way.
#
# Sourced, this file only defines hermetic_enter.

# hermetic_enter DIR: makes DIR the home of a private environment and points this shell's
# environment at it (nothing outside DIR is touched).
hermetic_enter() {
    local dir=$1
    mkdir -p "$dir"/{home,config,cache,data,runtime} || return 1
    chmod 700 "$dir" "$dir/runtime"
    export HOME=$dir/home
    export XDG_CONFIG_HOME=$dir/config
    export XDG_CACHE_HOME=$dir/cache
    export XDG_DATA_HOME=$dir/data
    export XDG_RUNTIME_DIR=$dir/runtime
    # The system's own folders only, not folders of the user's that a desktop adds.
    export XDG_CONFIG_DIRS=/etc/xdg
    export XDG_DATA_DIRS=/usr/local/share:/usr/share

    # Sockets that nobody listens on: a connection fails at once instead of reaching the
    # user's session (or, for the system bus, the real login manager).
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/runtime/no-session-bus
    export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$dir/runtime/no-system-bus
    export PULSE_SERVER=unix:$dir/runtime/no-sound-server
    export PULSE_CLIENTCONFIG=$dir/pulse-client.conf
    printf 'autospawn = no\n' >"$PULSE_CLIENTCONFIG"
    # Without a sound server the sound library would try the sound card itself.
    export CANBERRA_DRIVER=pulse
    unset PULSE_SINK PULSE_SOURCE PULSE_COOKIE CANBERRA_DEVICE

    unset DISPLAY WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER
    unset XDG_SESSION_TYPE XDG_SESSION_ID XDG_SESSION_DESKTOP XDG_CURRENT_DESKTOP DESKTOP_SESSION
    unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
    unset KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
    return 0
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    [ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
    HERMETIC_DIR=$(mktemp -d "${TMPDIR:-/tmp}/ravix-test.XXXXXX") || exit 1
    trap 'rm -rf "$HERMETIC_DIR"' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    hermetic_enter "$HERMETIC_DIR" || exit 1
    mkdir -p "$HERMETIC_DIR/tmp"
    export TMPDIR=$HERMETIC_DIR/tmp
    "$@"
    exit $?
fi
