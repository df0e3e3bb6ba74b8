#!/usr/bin/python3
"""What a screen reader reads of the clock's windows, over the accessibility bus.

    atspi.py serve ADDRESS          stands in for the desktop's launcher of the
                                    accessibility bus on the session bus (org.a11y.Bus):
                                    it names the bus at ADDRESS and says that
                                    accessibility is on; runs until it is ended
    atspi.py windows PID            the titles of the shown windows of process PID, one a
                                    line
    atspi.py texts PID TITLE        every shown control of the window TITLE of process PID,
                                    one a line: "ROLE<TAB>NAME"
    atspi.py place PID TITLE NAME [ROLE]
                                    the centre of the shown control NAME (of that role) in
                                    that window, on the screen: "X Y"

Exits 1 when there is no such window (or control) yet, so that a caller can wait for it.
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

LAUNCHER = """
<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="read"/>
    <property name="ScreenReaderEnabled" type="b" access="read"/>
  </interface>
</node>
"""


def serve(address):
    node = Gio.DBusNodeInfo.new_for_xml(LAUNCHER)

    def call(_conn, _sender, _path, _interface, method, _args, invocation):
        if method == "GetAddress":
            invocation.return_value(GLib.Variant("(s)", (address,)))
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    def get(_conn, _sender, _path, _interface, _name):
        return GLib.Variant("b", True)

    def acquired(connection, _name):
        for interface in node.interfaces:
            connection.register_object("/org/a11y/bus", interface, call, get, None)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.a11y.Bus", Gio.BusNameOwnerFlags.NONE, acquired, None, None)
    GLib.MainLoop().run()


def windows_of(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None:
            continue
        try:
            if app.get_process_id() != pid:
                continue
        except gi.repository.GLib.Error:
            continue
        for j in range(app.get_child_count()):
            window = app.get_child_at_index(j)
            if window is not None:
                yield window


def window_titled(pid, title):
    for window in windows_of(pid):
        if window.get_name() == title:
            return window
    return None


def shown(node):
    states = node.get_state_set()
    return states.contains(Atspi.StateType.SHOWING) and states.contains(Atspi.StateType.VISIBLE)


def walk(node):
    """The shown controls under node, depth first."""
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None or not shown(child):
            continue
        yield child
        yield from walk(child)


def main(argv):
    if len(argv) == 3 and argv[1] == "serve":
        serve(argv[2])
        return 0
    if len(argv) == 3 and argv[1] == "windows":
        titles = [w.get_name() for w in windows_of(int(argv[2])) if shown(w)]
        for title in titles:
            print(title)
        return 0 if titles else 1
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    command, pid, title = argv[1], int(argv[2]), argv[3]
    window = window_titled(pid, title)
    if window is None:
        return 1
    if command == "texts":
        for node in walk(window):
            name = node.get_name()
            if name:
                print(f"{node.get_role_name()}\t{name}")
        return 0
    if command == "place" and len(argv) in (5, 6):
        role = argv[5] if len(argv) == 6 else None
        for node in walk(window):
            if node.get_name() == argv[4] and role in (None, node.get_role_name()):
                box = node.get_extents(Atspi.CoordType.SCREEN)
                print(box.x + box.width // 2, box.y + box.height // 2)
                return 0
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
