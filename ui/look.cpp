// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/look.h"

#include <QLabel>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWidget>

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
  Label->resize(Label->sizeHint().width(), Label->height());
}
