#!/usr/bin/python3
"""sni-host.py LOG_FILE [ANSWER_AFTER_MS]

A desktop's side of StatusNotifierItem trays on the session bus, for tests: an
org.kde.StatusNotifierWatcher (with a host registered, as a panel would have)
and an org.freedesktop.Notifications server. Every item registered and every
notification received is written to LOG_FILE, one JSON object a line, an
item as its registration arrives; ANSWER_AFTER_MS holds back the answer to
each registration, as a busy panel does. Runs until it is terminated.
"""

import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"
NOTIFICATIONS = "org.freedesktop.Notifications"
PROPERTIES = "org.freedesktop.DBus.Properties"

# Qt reads the watcher's properties through an interface it introspects: the
# introspection must declare them (dbus-python's own does not).
WATCHER_XML = """<!DOCTYPE node PUBLIC "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface" type="s" direction="in"/><arg name="name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="GetAll">
      <arg name="interface" type="s" direction="in"/>
      <arg name="values" type="a{sv}" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect"><arg name="data" type="s" direction="out"/></method>
  </interface>
</node>
"""


def log(entry):
    with open(sys.argv[1], "a", encoding="utf-8") as out:
        out.write(json.dumps(entry) + "\n")


class Watcher(dbus.service.Object):
    def __init__(self, bus_name, answer_after_ms):
        # The BusName goes to Object itself: kept in self._name, Object would drop it.
        super().__init__(bus_name, "/StatusNotifierWatcher")
        self.items = []
        self.answer_after_ms = answer_after_ms

    @dbus.service.method(WATCHER, in_signature="s", out_signature="",
                         sender_keyword="sender", async_callbacks=("answer", "fail"))
    def RegisterStatusNotifierItem(self, service, sender=None, answer=None, fail=None):
        # Items give their bus name, or their object path on the sender's connection.
        item = service if not service.startswith("/") else sender + service
        self.items.append(str(item))
        log({"registered": str(item), "sender": str(sender)})
        self.StatusNotifierItemRegistered(item)
        if self.answer_after_ms:
            GLib.timeout_add(self.answer_after_ms, lambda: answer() and False)
        else:
            answer()

    @dbus.service.method(WATCHER, in_signature="s", out_signature="")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    def properties(self):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.properties()[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.properties()

    @dbus.service.method("org.freedesktop.DBus.Introspectable", in_signature="",
                         out_signature="s")
    def Introspect(self):
        return WATCHER_XML


class Notifications(dbus.service.Object):
    def __init__(self, bus_name):
        super().__init__(bus_name, "/org/freedesktop/Notifications")
        self.next_id = 0

    @dbus.service.method(NOTIFICATIONS, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        self.next_id += 1
        log({"notify": {"app": str(app_name), "summary": str(summary), "body": str(body),
                        "timeout": int(timeout)}})
        return self.next_id

    @dbus.service.method(NOTIFICATIONS, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method(NOTIFICATIONS, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ["tarnwick-test-host", "tarnwick", "1", "1.2"]

    @dbus.service.method(NOTIFICATIONS, in_signature="u", out_signature="")
    def CloseNotification(self, notification_id):
        pass


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    watcher_name = dbus.service.BusName(WATCHER, bus)
    notifications_name = dbus.service.BusName(NOTIFICATIONS, bus)
    answer_after_ms = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    keep = (Watcher(watcher_name, answer_after_ms), Notifications(notifications_name))
    log({"ready": True})
    GLib.MainLoop().run()
    return keep


if __name__ == "__main__":
    main()
