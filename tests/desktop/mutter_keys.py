#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Types keys on a headless mutter through its remote desktop service.

One remote desktop session, and so one virtual keyboard, for the whole run: it
says "ready" once its keyboard is on the seat, then reads lines of keys from its
standard input and says "typed" after each line. Keys are Linux key names
without KEY_ (RETURN, SPACE, TAB, ESC, 7); KEY+KEY holds the first while the
second is pressed (LEFTSHIFT+7). The session ends with the input.
"""
import sys
import time

from gi.repository import Gio, GLib

CODES = {"ESC": 1, "7": 8, "TAB": 15, "RETURN": 28, "LEFTSHIFT": 42, "LEFTALT": 56, "SPACE": 57,
         "F4": 62, "F24": 194}
SERVICE = "org.gnome.Mutter.RemoteDesktop"
SESSION = SERVICE + ".Session"

bus = Gio.bus_get_sync(Gio.BusType.SESSION)


def call(path, interface, method, args=None, reply=None):
    return bus.call_sync(SERVICE, path, interface, method, args,
                         GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, -1, None)


def key(path, code, pressed):
    call(path, SESSION, "NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, pressed)))
    # mutter's input thread drops a press and release that come together.
    time.sleep(0.03)


session = call("/org/gnome/Mutter/RemoteDesktop", SERVICE, "CreateSession", reply="(o)")[0]
call(session, SESSION, "Start")
# mutter puts the keyboard on the seat at its first key: one that no program
# takes, before any window shows.
key(session, CODES["F24"], True)
key(session, CODES["F24"], False)
print("ready", flush=True)
for line in sys.stdin:
    for chord in line.split():
        codes = [CODES[name] for name in chord.split("+")]
        for code in codes:
            key(session, code, True)
        for code in reversed(codes):
            key(session, code, False)
        time.sleep(0.1)
    print("typed", flush=True)
call(session, SESSION, "Stop")
