#include "ui/look.h"

#include <QLabel>
#include <QScreen>
#include <QString>
#include <QWidget>

QFont WindowFont(int Height) {
  QFont Font(QStringLiteral("MS Sans Serif"));
  Font.setStyleHint(QFont::SansSerif);
  Font.setPixelSize(Height);
  return Font;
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
  QPalette Palette = Widget->palette();
  // Active and inactive alike; a disabled control keeps the style's dimmed text.
  Palette.setColor(QPalette::Active, Role, ToQColor(Color));
  Palette.setColor(QPalette::Inactive, Role, ToQColor(Color));
  if (Role == QPalette::Base || Role == QPalette::Window)
    Palette.setColor(QPalette::Disabled, Role, ToQColor(Color));
  Widget->setPalette(Palette);
}

void CentreOnScreen(QWidget* Window) {
  const QRect Frame = Window->frameGeometry();
  Window->move(Window->screen()->availableGeometry().center() - (Frame.center() - Frame.topLeft()));
}

void SetLabelText(QLabel* Label, const QString& Text) {
  Label->setText(Text);
  Label->adjustSize();  // a child keeps its top-left corner when resized
}
