// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/fit.h"

#include <QFontMetrics>

#include "ui/Unit2.h"
#include "ui/look.h"

QString TWindowFit::Misfit(const QString& Text, bool Note) const {
  for (const bool Compact : {false, true}) {
    const TLineRooms Rooms = LineRooms(Compact);
    const int Room = Note ? Rooms.Feedback : Rooms.Question;
    const int Width = QFontMetrics(WindowFont(Rooms.FontHeight)).horizontalAdvance(Text);
    if (Width > Room)
      return QStringLiteral("is %1 pixels wide: the %2drill window has room for %3")
          .arg(Width)
          .arg(Compact ? QStringLiteral("compact ") : QString())
          .arg(Room);
  }
  return {};
}
