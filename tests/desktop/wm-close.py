#!/usr/bin/python3
"""Asks an X11 window to close the way a window manager's close button does: a WM_DELETE_WINDOW
message to every top-level window whose name is the one given."""
import sys

from Xlib import X, display, protocol


def windows_named(screen_root, name):
    for window in screen_root.query_tree().children:
        if window.get_wm_name() == name:
            yield window


def main():
    name = sys.argv[1]
    shown = display.Display()
    protocols = shown.intern_atom('WM_PROTOCOLS')
    delete = shown.intern_atom('WM_DELETE_WINDOW')
    asked = 0
    for window in windows_named(shown.screen().root, name):
        message = protocol.event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=X.NoEventMask)
        asked += 1
    shown.sync()
    if asked == 0:
        sys.exit(f'no window named {name!r}')


if __name__ == '__main__':
    main()
