// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/fit.h"

#include <QFontMetrics>

#include "ui/font.h"
#include "ui/strip.h"

namespace {

// The switch has no default branch: Feedback breaks out to the return below it, so a value outside
// the enumerators also gets the feedback room and each path returns.
int RoomFor(const TLineRooms& Rooms, TPlace Place) {
  switch (Place) {
    case TPlace::Question:
      return Rooms.Question;
    case TPlace::AnswerBox:
      return Rooms.AnswerBox;
    case TPlace::Feedback:
      break;
  }
  return Rooms.Feedback;
}

}  // namespace

// An empty result means that the text fits both views. The normal view is measured first and the
// first view too narrow ends the search, so a text too wide for both is reported for the normal
// one.
QString TWindowFit::Misfit(const QString& Text, TPlace Place) const {
  for (const bool Compact : {false, true}) {
    const TLineRooms Rooms = LineRooms(Compact);
    const int Room = RoomFor(Rooms, Place);
    const int Width = QFontMetrics(WindowFont(Rooms.FontHeight)).horizontalAdvance(Text);
    // A text exactly as wide as the room still fits.
    if (Width <= Room) continue;
    const QString Window = (Compact ? QStringLiteral("the compact ") : QStringLiteral("the ")) +
                           QStringLiteral("drill window");
    return QStringLiteral("is %1 pixels wide: %2 has room for %3")
        .arg(Width)
        .arg(Place == TPlace::AnswerBox ? QStringLiteral("the answer box of ") + Window : Window)
        .arg(Room);
  }
  return {};
}
