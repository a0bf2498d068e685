// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys recognised by where they sit on the keyboard rather than by what the
// current layout makes them type.

class QKeyEvent;

// Shift with the 7 key of the digit row: "&" in the US layout, "?" in the Russian
// one. The key code comes from X11 or Wayland (the kernel's code plus 8); other
// platforms give none, and then only the typed "&" counts.
bool IsShiftSevenKey(const QKeyEvent& Event);
