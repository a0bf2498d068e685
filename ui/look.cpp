// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/look.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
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
#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

QStringList WindowFontFamilies() {
  return {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")};
}

QFont WindowFont(int Height) {
  QFont Font;
  Font.setFamilies(WindowFontFamilies());
  Font.setStyleHint(QFont::SansSerif);
  Font.setPixelSize(Height);
  return Font;
}

TBuildFont::TBuildFont(const QFont& Font) : Saved(QApplication::font()) {
  QApplication::setFont(Font);
}

TBuildFont::~TBuildFont() { QApplication::setFont(Saved); }

namespace {

class TWindowStyle : public QProxyStyle {
 public:
  TWindowStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget) const override {
    if (Element == PE_PanelLineEdit && DrawKnownPanel(Option, Painter, Widget)) return;
    const auto* GroupBox = qobject_cast<const QGroupBox*>(Widget);
    // As Fusion does it for a box with a title; anything else is left to Fusion.
    if (Element != PE_FrameGroupBox || GroupBox == nullptr || GroupBox->title().isEmpty() ||
        GroupBox->isCheckable() || GroupBoxFrame().isNull()) {
      QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
      return;
    }
    constexpr int TitleGap = 3;
    const int Top =
        std::max(pixelMetric(PM_ExclusiveIndicatorHeight), Option->fontMetrics.height()) + TitleGap;
    qDrawBorderPixmap(Painter, Option->rect.adjusted(0, Top, 0, 0), QMargins(6, 6, 6, 6),
                      GroupBoxFrame());
  }

 private:
  // Read when first drawn, so that it does not delay the window's appearance.
  const QPixmap& GroupBoxFrame() const {
    if (!Frame) {
      QImageReader Reader(
          QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"), "png");
      Reader.setAutoDetectImageFormat(false);  // the built-in reader, no plugin asked
      Frame = QPixmap::fromImage(Reader.read());
    }
    return *Frame;
  }

  // A line edit's panel is an antialiased rounded frame, which costs the raster
  // engine more than the rest of the box's repaint, and a box is repainted whole
  // whenever its text changes: on every answer in the drill. A look met a second
  // time is drawn once onto the window's face in a pixmap and copied from then on,
  // the same pixels; a box drawn only once (most are) costs no pixmap. Only where
  // nothing but the window's plain face lies under the box.
  bool DrawKnownPanel(const QStyleOption* Option, QPainter* Painter, const QWidget* Widget) const {
    const auto* Box = qobject_cast<const QLineEdit*>(Widget);
    const auto* Panel = qstyleoption_cast<const QStyleOptionFrame*>(Option);
    if (Box == nullptr || Panel == nullptr || !OnPlainFace(Box) || !CopiesExactly(*Painter))
      return false;
    const QWidget* Window = Box->parentWidget();
    const TPanelLook Look{
        Option->rect.size(),        Option->state,
        Option->palette.cacheKey(), Option->palette.currentColorGroup(),
        Panel->lineWidth,           Window->palette().color(Window->backgroundRole()).rgba()};
    auto Known = std::find_if(Panels.begin(), Panels.end(),
                              [&](const TPanel& Entry) { return Entry.Look == Look; });
    if (Known == Panels.end()) {
      if (Panels.size() == MaxPanels) Panels.erase(Panels.begin());
      Panels.push_back({Look, {}});
      return false;  // first time: drawn directly
    }
    if (Known->Pixmap.isNull()) Known->Pixmap = DrawPanel(*Panel, Look, Widget);
    Painter->drawPixmap(Option->rect.topLeft(), Known->Pixmap);
    return true;
  }

  struct TPanelLook {
    QSize Size;
    State Flags;
    qint64 Palette;
    QPalette::ColorGroup Group;
    int LineWidth;
    QRgb Face;
    bool operator==(const TPanelLook&) const = default;
  };
  struct TPanel {
    TPanelLook Look;
    QPixmap Pixmap;
  };
  static constexpr std::size_t MaxPanels = 8;

  QPixmap DrawPanel(const QStyleOptionFrame& Panel, const TPanelLook& Look,
                    const QWidget* Widget) const {
    QPixmap Pixmap(Look.Size);
    Pixmap.fill(QColor::fromRgba(Look.Face));
    QStyleOptionFrame AtOrigin(Panel);
    AtOrigin.rect.moveTo(0, 0);
    QPainter Painter(&Pixmap);
    QProxyStyle::drawPrimitive(PE_PanelLineEdit, &AtOrigin, &Painter, Widget);
    return Pixmap;
  }

  // The box sits straight on its window, which fills it with one opaque colour, and
  // no control beneath it overlaps it.
  static bool OnPlainFace(const QLineEdit* Box) {
    const QWidget* Window = Box->parentWidget();
    if (Window == nullptr || !Window->isWindow() || Box->autoFillBackground()) return false;
    const QBrush Face = Window->palette().brush(Window->backgroundRole());
    if (Face.style() != Qt::SolidPattern || !Face.isOpaque()) return false;
    for (const QObject* Child : Window->children()) {
      if (Child == Box) return true;  // the rest are drawn above it
      const auto* Below = qobject_cast<const QWidget*>(Child);
      if (Below != nullptr && Below->isVisible() && Below->geometry().intersects(Box->geometry()))
        return false;
    }
    return false;
  }

  // A copy lands on the same pixels only without scaling (a high-density screen
  // included), fractional offsets or blending other than plain painting.
  static bool CopiesExactly(const QPainter& Painter) {
    const QTransform& Transform = Painter.deviceTransform();
    return Transform.type() <= QTransform::TxTranslate &&
           Transform.dx() == std::round(Transform.dx()) &&
           Transform.dy() == std::round(Transform.dy()) && Painter.opacity() == 1.0 &&
           Painter.compositionMode() == QPainter::CompositionMode_SourceOver;
  }

  mutable std::optional<QPixmap> Frame;
  mutable std::vector<TPanel> Panels;
};

}  // namespace

QStyle* MakeWindowStyle() { return new TWindowStyle; }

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
  for (const auto& [Role, Color] : Roles) Palette.setColor(Role, Color);
  // Disabled controls: gray text on the face.
  const QColor Grayed(190, 190, 190);
  for (QPalette::ColorRole Role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Dark})
    Palette.setColor(QPalette::Disabled, Role, Grayed);
  Palette.setColor(QPalette::Disabled, QPalette::Base, Face);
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
        return Current.isBrushSet(Group, Role) && Current.brush(Group, Role) == QBrush(Wanted);
      }))
    return;
  QPalette Palette = Current;
  Palette.setColor(Role, Wanted);
  Widget->setPalette(Palette);
}

void CentreOnScreen(QWidget* Window) {
  const QRect Frame = Window->frameGeometry();
  Window->move(Window->screen()->availableGeometry().center() - (Frame.center() - Frame.topLeft()));
}

void SetLabelText(QLabel* Label, const QString& Text) {
  Label->setText(Text);
  Label->resize(Label->sizeHint().width(), Label->height());
}
