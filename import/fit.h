// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measures texts in the drill window's own font and room, in its normal and its
// compact view. Needs the application object (QGuiApplication or more).

#include "import/check.h"

class TWindowFit : public TFit {
 public:
  QString Misfit(const QString& Text, TPlace Place) const override;
};
