#!/usr/bin/python3
"""portal.py SCHEME

The desktop portal's Settings interface on the session bus, for tests:
org.freedesktop.portal.Desktop at /org/freedesktop/portal/desktop answers the
colour scheme (org.freedesktop.appearance color-scheme: 0 no preference,
1 dark, 2 light), starting with SCHEME. Each line on standard input sets a new
scheme and sends SettingChanged. Prints "ready" once it owns its name.
"""

import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

SERVICE = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SETTINGS = "org.freedesktop.portal.Settings"
APPEARANCE = "org.freedesktop.appearance"


class Settings(dbus.service.Object):
    def __init__(self, bus_name, scheme):
        super().__init__(bus_name, PATH)
        self.scheme = scheme

    def value(self, namespace, key):
        if namespace != APPEARANCE or key != "color-scheme":
            raise dbus.exceptions.DBusException(
                "no such setting", name="org.freedesktop.portal.Error.NotFound")
        return dbus.UInt32(self.scheme)

    # Read wraps the value in one variant more, as the portal does.
    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def Read(self, namespace, key):
        return dbus.UInt32(self.value(namespace, key), variant_level=1)

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def ReadOne(self, namespace, key):
        return self.value(namespace, key)

    @dbus.service.signal(SETTINGS, signature="ssv")
    def SettingChanged(self, namespace, key, value):
        pass

    def set(self, scheme):
        self.scheme = scheme
        self.SettingChanged(APPEARANCE, "color-scheme", dbus.UInt32(scheme))


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(SERVICE, bus)
    settings = Settings(name, int(sys.argv[1]))

    def command(source, condition):
        line = source.readline()
        if not line:
            loop.quit()
            return False
        settings.set(int(line))
        return True

    loop = GLib.MainLoop()
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
    print("ready", flush=True)
    loop.run()


if __name__ == "__main__":
    main()
