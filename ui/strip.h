// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the drill window's controls lie, in its normal and its compact layout,
// and the room its lines leave a text: the window lays itself out from this, and
// wordstrip-import --check measures a word list's texts against it.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstddef>

namespace Strip {

// Geometry of the drill window, in pixels; controls relative to the client area.
constexpr QPoint Position{146, 212};
constexpr QSize ClientSize{638, 28};
constexpr QRect Label2Place{3, 0, 4, 20};
constexpr QRect Label3Place{240, 0, 9, 13};
constexpr QRect Edit1Place{348, 0, 121, 28};
constexpr QRect Label1Place{474, 0, 4, 20};
constexpr QRect BitBtn1Place{595, -1, 43, 28};
constexpr int WindowFontHeight = 11;
constexpr int LineFontHeight = 17;  // Label1, Label2 and Edit1
// The compact view: narrower and lower, the answer box and the question moved left.
constexpr int CompactNarrowing = 123;  // window width, and BitBtn1's left
constexpr int CompactShift = 90;       // Edit1 and Label1
constexpr int CompactLowering = 6;     // window height, and BitBtn1's height
constexpr int CompactFontHeight = 11;  // 8 points at 96 dots per inch
constexpr int CompactAnswerBoxHeight = 21;
// The answer box's text keeps off its edges: the style's frame (1 pixel) and
// the line edit's own margin (2 pixels) on either side.
constexpr int AnswerBoxInset = 2 * (1 + 2);
// The most characters a line can show, so that a huge question or note is never
// laid out as a whole: no line reaches past the window's width, no visible
// character of the line fonts (11 pixels and more) is narrower than 1 pixel, and
// twice that leaves room for a zero-width mark (an accent, a joiner) on each.
constexpr std::size_t ShownCharacters = 2 * ClientSize.width();

// What the two layouts change; the rest stays where the table above puts it.
struct TLayout {
  QSize ClientSize;
  QRect Edit1Place;
  QPoint Label1Position;
  QRect BitBtn1Place;
  int LineFontHeight;
};
constexpr TLayout NormalLayout{ClientSize, Edit1Place, Label1Place.topLeft(), BitBtn1Place,
                               LineFontHeight};
constexpr TLayout CompactLayout{
    ClientSize - QSize(CompactNarrowing, CompactLowering),
    QRect(Edit1Place.x() - CompactShift, Edit1Place.y(), Edit1Place.width(),
          CompactAnswerBoxHeight),
    Label1Place.topLeft() - QPoint(CompactShift, 0),
    QRect(BitBtn1Place.x() - CompactNarrowing, BitBtn1Place.y(), BitBtn1Place.width(),
          BitBtn1Place.height() - CompactLowering),
    CompactFontHeight};

}  // namespace Strip

// Pixels that a text may take, with one to spare: on the question line (before
// the Exit button), in the answer box, and on the feedback line (before the
// answer box, or the marker in the compact view); and the pixel height of their
// font.
struct TLineRooms {
  int Question;
  int AnswerBox;
  int Feedback;
  int FontHeight;
};

constexpr TLineRooms LineRooms(bool Compact) {
  const Strip::TLayout& Layout = Compact ? Strip::CompactLayout : Strip::NormalLayout;
  const int FeedbackEnd = Compact ? Strip::Label3Place.x() : Layout.Edit1Place.x();
  return {Layout.BitBtn1Place.x() - Layout.Label1Position.x() - 1,
          Layout.Edit1Place.width() - Strip::AnswerBoxInset - 1,
          FeedbackEnd - Strip::Label2Place.x() - 1, Layout.LineFontHeight};
}
