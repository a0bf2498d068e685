// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keys.h"

#include <QKeyEvent>

namespace {

constexpr quint32 SevenKeyCode = 16;  // the kernel's KEY_7 (8) plus X11's offset of 8

}  // namespace

bool IsShiftSevenKey(const QKeyEvent& Event) {
  constexpr Qt::KeyboardModifiers Held =
      Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  return Event.type() == QEvent::KeyPress && (Event.modifiers() & Held) == Qt::ShiftModifier &&
         Event.nativeScanCode() == SevenKeyCode;
}
