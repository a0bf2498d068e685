// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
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
  // Disabled too: the disguise's clock in the disabled answer box must stay readable.
  Palette.setColor(Role, ToQColor(Color));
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
