// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/look.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <iterator>
#include <optional>

// Holds the look the windows share: a temporary application font, a Fusion-based style, a light
// palette, and helpers for colours, placing and label width. The style and the palette are
// separate pieces that the caller installs on the application; the size keeper hangs on a single
// window as an event filter. The placing functions work on the frame's rectangle and choose a
// monitor by where its middle lies, with a fallback when no monitor holds that point.
TBuildFont::TBuildFont(const QFont& Font) : Saved(QApplication::font()) {
  QApplication::setFont(Font);
}

// Objects whose lifetimes overlap must end in reverse order of creation, or an outdated font is
// put back.
TBuildFont::~TBuildFont() { QApplication::setFont(Saved); }

namespace {

class TWindowStyle : public QProxyStyle {
 public:
  // The proxy style takes ownership of the Fusion style it wraps.
  TWindowStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget) const override {
    // The cast gives null for a null widget as well, so drawing without a widget goes to Fusion.
    const auto* GroupBox = qobject_cast<const QGroupBox*>(Widget);
    // As Fusion does it for a box with a title; anything else is left to Fusion.
    if (Element != PE_FrameGroupBox || GroupBox == nullptr || GroupBox->title().isEmpty() ||
        GroupBox->isCheckable() || GroupBoxFrame().isNull()) {
      QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
      return;
    }
    constexpr int TitleGap = 3;
    // The frame starts below the title line: with an indicator of 13 pixels and text 15 high, it
    // starts 15 + 3 = 18 pixels down.
    const int Top =
        std::max(pixelMetric(PM_ExclusiveIndicatorHeight), Option->fontMetrics.height()) + TitleGap;
    // The 6-pixel margins keep the picture's corners unscaled; only the edges and the middle
    // stretch to the box's size.
    qDrawBorderPixmap(Painter, Option->rect.adjusted(0, Top, 0, 0), QMargins(6, 6, 6, 6),
                      GroupBoxFrame());
  }

 private:
  // Read when first drawn, so that it does not delay the window's appearance.
  const QPixmap& GroupBoxFrame() const {
    // An empty optional means not yet read. A failed read stores a null pixmap, so it is not tried
    // again and drawPrimitive falls back to Fusion.
    if (!Frame) {
      QImageReader Reader(
          QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"), "png");
      Reader.setAutoDetectImageFormat(false);  // the built-in reader, no plugin asked
      Frame = QPixmap::fromImage(Reader.read());
    }
    return *Frame;
  }

  // Mutable because drawPrimitive is const and fills it on first use.
  mutable std::optional<QPixmap> Frame;
};

class TFixedSizeKeeper : public QObject {
  static constexpr Qt::WindowStates Larger{Qt::WindowMaximized | Qt::WindowFullScreen};

 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::WindowStateChange) {
      // Holds because KeepFixedSize installs this filter on widgets only.
      auto* Window = static_cast<QWidget*>(Watched);
      // Once the change is complete: within it, the platform window still holds the old state.
      if (Window->windowState() & Larger)
        QMetaObject::invokeMethod(
            Window, [Window] { Window->setWindowState(Window->windowState() & ~Larger); },
            Qt::QueuedConnection);
    }
    return false;
  }
};

}  // namespace

QStyle* MakeWindowStyle() { return new TWindowStyle; }

// The window is the filter's parent and deletes it.
void KeepFixedSize(QWidget* Window) { Window->installEventFilter(new TFixedSizeKeeper(Window)); }

QPalette LightPalette() {
  const QColor Face(239, 239, 239);
  const QColor Black(0, 0, 0);
  const QColor White(255, 255, 255);
  const QColor Shadow(118, 118, 118);
  QPalette Palette;
  const struct {
    QPalette::ColorRole Role;
    QColor Color;
  } Roles[] = {
      {QPalette::Window, Face},
      {QPalette::WindowText, Black},
      {QPalette::Base, White},
      {QPalette::AlternateBase, QColor(247, 247, 247)},
      {QPalette::ToolTipBase, QColor(255, 255, 220)},
      {QPalette::ToolTipText, Black},
      {QPalette::PlaceholderText, QColor(0, 0, 0, 128)},
      {QPalette::Text, Black},
      {QPalette::Button, Face},
      {QPalette::ButtonText, Black},
      {QPalette::BrightText, White},
      {QPalette::Light, White},
      {QPalette::Midlight, QColor(202, 202, 202)},
      {QPalette::Mid, QColor(184, 184, 184)},
      {QPalette::Dark, QColor(159, 159, 159)},
      {QPalette::Shadow, Shadow},
      {QPalette::Highlight, QColor(48, 140, 198)},
      {QPalette::HighlightedText, White},
      {QPalette::Link, QColor(0, 0, 255)},
      {QPalette::LinkVisited, QColor(255, 0, 255)},
  };
  // Without a group, setColor fills all groups, so the disabled colours must be set after this
  // loop.
  for (const auto& [Role, Color] : Roles) Palette.setColor(Role, Color);
  // Disabled controls: gray text on the face.
  const QColor Grayed(190, 190, 190);
  for (QPalette::ColorRole Role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Dark})
    Palette.setColor(QPalette::Disabled, Role, Grayed);
  Palette.setColor(QPalette::Disabled, QPalette::Base, Face);
  // Half as bright again: gray 118 becomes 177.
  Palette.setColor(QPalette::Disabled, QPalette::Shadow, Shadow.lighter(150));
  Palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
  return Palette;
}

QColor ToQColor(TColor Color) {
  switch (Color) {
    case TColor::Red:
      return QColor(255, 0, 0);
    case TColor::Green:
      return QColor(0, 128, 0);
    case TColor::Gray:
      return QColor(128, 128, 128);
    case TColor::Silver:
      return QColor(192, 192, 192);
    case TColor::Black:
      // Black shares the final return, which also covers a value outside the enumerators.
      break;
  }
  return QColor(0, 0, 0);
}

void SetColor(QWidget* Widget, QPalette::ColorRole Role, TColor Color) {
  const QColor Wanted = ToQColor(Color);
  // Disabled too: the disguise's clock in the disabled answer box must stay readable.
  constexpr QPalette::ColorGroup Groups[] = {QPalette::Active, QPalette::Inactive,
                                             QPalette::Disabled};
  const QPalette& Current = Widget->palette();
  // The drill sets every colour on every card; setting an unchanged palette still
  // costs Qt a palette resolution per widget.
  if (std::all_of(std::begin(Groups), std::end(Groups), [&](QPalette::ColorGroup Group) {
        // A colour merely inherited does not count as set, even if equal, so it is still fixed on
        // the widget.
        return Current.isBrushSet(Group, Role) && Current.brush(Group, Role) == QBrush(Wanted);
      }))
    return;
  // Changing a copy keeps the widget's other roles as they are.
  QPalette Palette = Current;
  Palette.setColor(Role, Wanted);
  Widget->setPalette(Palette);
}

void CentreOnScreen(QWidget* Window) {
  const QWidget* Owner = Window->parentWidget();
  const QScreen* Monitor = Owner != nullptr ? MonitorOf(Owner->window()) : Window->screen();
  const QRect Frame = Window->frameGeometry();
  // Subtracts half the frame, since move places its top-left corner: a 401 by 201 frame on a free
  // area of 1920 by 1080 at the origin goes to (959 - 200, 539 - 100) = (759, 439).
  Window->move(Monitor->availableGeometry().center() - (Frame.center() - Frame.topLeft()));
}

QPoint PlaceOnMonitor(const QPoint& Position, const QSize& Size, const QRect& Home,
                      const QList<QRect>& Others) {
  const QPoint Middle = QRect(Position, Size).center();
  if (Home.contains(Middle) || std::any_of(Others.begin(), Others.end(), [&](const QRect& Monitor) {
        return Monitor.contains(Middle);
      }))
    return Position;
  // With Home at (1920, 0) and no others, a 638 by 28 window at (146, 212) has its middle at (464,
  // 225), outside Home, and so moves to (2066, 212).
  return Home.topLeft() + Position;
}

QPoint PlaceAtStart(const QPoint& Position, const QSize& Size) {
  QList<QRect> Monitors;
  for (const QScreen* Monitor : QGuiApplication::screens()) Monitors << Monitor->geometry();
  return PlaceOnMonitor(Position, Size, QGuiApplication::primaryScreen()->geometry(), Monitors);
}

QScreen* MonitorOf(const QWidget* Window) {
  // screenAt gives null when the middle lies on no screen, as with a window dragged mostly off the
  // edge.
  QScreen* Monitor = QGuiApplication::screenAt(Window->frameGeometry().center());
  return Monitor != nullptr ? Monitor : Window->screen();
}

void SetLabelText(QLabel* Label, const QString& Text) {
  Label->setText(Text);
  // Must follow setText, because the size hint is computed from the current text and font; a later
  // font change needs another call.
  Label->resize(Label->sizeHint().width(), Label->height());
}
