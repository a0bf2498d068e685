// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both windows share in their looks: the window frame, fonts given by
// pixel height, the program's colours and labels whose width follows their text.

#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QRect>
#include <QStringList>
#include <Qt>

#include "core/drill.h"
#include "ui/font.h"

class QLabel;
class QScreen;
class QString;
class QStyle;
class QWidget;

// Ordinary top-level windows, so that taskbars, Alt+Tab and Wayland compositors
// treat them as the program's own (a tool window is skipped by many of them);
// a caption with a close box only. The windows also fix their size.
constexpr Qt::WindowFlags StripWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The windows keep their fixed size: a request to maximise them or fill the
// screen is turned back. Where the desktop honours the size hints (min = max) it
// offers neither; Qt's own title bars on Wayland draw a maximise button whatever
// the hints, and this makes it do nothing.
void KeepFixedSize(QWidget* Window);

// While it lives, the application's font is the windows' font, so that controls
// which lay out their text as they are created (a line edit does) use the face
// the window will show instead of loading the default font's face for nothing.
// The application's own font comes back afterwards: message boxes keep it.
class TBuildFont {
 public:
  explicit TBuildFont(const QFont& Font);
  ~TBuildFont();
  TBuildFont(const TBuildFont&) = delete;
  TBuildFont& operator=(const TBuildFont&) = delete;

 private:
  QFont Saved;
};

// Qt's Fusion style, with the same pixels for less work. Fusion draws a group
// box's frame from a picture in Qt's own resources; loading it the usual way asks
// every image format plugin whether it reads PNG, which loads them all during the
// first paint. This one reads the same picture with Qt's built-in PNG reader and
// draws it the same way.
QStyle* MakeWindowStyle();

// Qt's Fusion colours: black on light gray, white boxes. Set as the application's
// palette, so that no desktop theme, a dark one least of all, changes the windows.
QPalette LightPalette();

QColor ToQColor(TColor Color);
void SetColor(QWidget* Widget, QPalette::ColorRole Role, TColor Color);

// Creates a control with its Qt object name, font and place.
template <typename TControl>
TControl* MakeControl(QWidget* Parent, const char* Name, const QRect& Place) {
  auto* Control = new TControl(Parent);
  Control->setObjectName(QLatin1String(Name));
  Control->setGeometry(Place);
  return Control;
}

// Puts a window in the middle of its screen: a box, in the middle of the monitor
// that holds the window it belongs to. Boxes call it from their showEvent, once
// their final size is known and before they appear.
void CentreOnScreen(QWidget* Window);

// Where a window goes whose place is Position (its frame's top-left corner on a
// screen of one monitor) and whose size is Size: there when its middle lies on
// the monitor Home or on one of Others; otherwise at the same offset from Home's
// top-left corner, so that it never opens where no monitor shows it.
QPoint PlaceOnMonitor(const QPoint& Position, const QSize& Size, const QRect& Home,
                      const QList<QRect>& Others = {});
// The setup window's place at start: on any monitor, or else on the primary one.
QPoint PlaceAtStart(const QPoint& Position, const QSize& Size);
// The monitor that holds the middle of a window, or else the window's own screen.
QScreen* MonitorOf(const QWidget* Window);

// Sets the text and fits the label's width to it. Its left edge and height stay
// as laid out, whatever the font's line height.
void SetLabelText(QLabel* Label, const QString& Text);
