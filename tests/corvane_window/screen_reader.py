"""Reads the test window over AT-SPI as a screen reader would, prints what it finds, and works the controls."""

import time

import pyatspi
from gi.repository import Gio, GLib

from screen_reader_lookup import find

ROOT = "/org/a11y/atspi/accessible/root"


def application(name):
    for _ in range(200):
        for application in pyatspi.Registry.getDesktop(0):
            if application and application.name == name:
                return application
        time.sleep(0.1)
    raise SystemExit(f"no application is named {name}")


def ask_for_all_properties(name):
    """What a bus browser asks of each application: all of an interface's properties at once."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, None, 0, -1, None)
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    bus = Gio.DBusConnection.new_for_address_sync(address.unpack()[0], flags, None, None)

    def call(destination, interface, method, arguments):
        return bus.call_sync(destination, ROOT, interface, method, arguments, None, 0, 5000, None).unpack()[0]

    for destination, _ in call("org.a11y.atspi.Registry", "org.a11y.atspi.Accessible", "GetChildren", None):
        named = GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name"))
        if call(destination, "org.freedesktop.DBus.Properties", "Get", named) != name:
            continue
        try:
            everything = GLib.Variant("(s)", ("org.a11y.atspi.Application",))
            return call(destination, "org.freedesktop.DBus.Properties", "GetAll", everything)
        except GLib.Error as error:
            return Gio.DBusError.get_remote_error(error)
    raise SystemExit(f"the registry lists no {name}")


# Asked first, as a screen reader does when the window appears, before anyone has looked at its tree.
lumenfold = application("Lumenfold")
print(lumenfold.get_toolkit_name(), lumenfold.get_toolkit_version())
print(ask_for_all_properties("Lumenfold"))

export, loop, title, opacity = map(find, ["Export", "Loop", "Title", "Opacity"])

print([f"{node.getRoleName()}: {node.name}" for node in export.parent])
print([*export.queryComponent().getPosition(pyatspi.WINDOW_COORDS), *export.queryComponent().getSize()])
print(loop.getState().contains(pyatspi.STATE_CHECKED), title.queryText().getText(0, -1), opacity.queryValue().currentValue)

title.queryEditableText().setTextContents("Größe")
opacity.queryValue().currentValue = 0.75
export.queryAction().doAction(0)

print([node.name for node in find("Exporting").parent])
