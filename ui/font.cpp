// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/font.h"

#include <QFontDatabase>
#include <QString>

QStringList WindowFontFamilies() {
  return {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")};
}

namespace {

// The first of the windows' families that is installed; none when none is.
QString InstalledWindowFamily() {
  for (const QString& Family : WindowFontFamilies())
    if (!QFontDatabase::styles(Family).isEmpty()) return Family;
  return {};
}

}  // namespace

QFont WindowFont(int Height) {
  // One family where one is installed. Given a list, Qt works out the system's
  // fallback fonts as soon as it loads the font (fontconfig sorts every installed
  // font: 4 % of the start-up); given one family, only once a character is missing.
  static const QString Installed = InstalledWindowFamily();
  QFont Font;
  if (Installed.isEmpty())
    Font.setFamilies(WindowFontFamilies());
  else
    Font.setFamily(Installed);
  Font.setStyleHint(QFont::SansSerif);
  Font.setPixelSize(Height);
  return Font;
}
