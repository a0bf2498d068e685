// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both windows share in their looks: the tool-window frame, fonts given by
// pixel height, the program's colours and self-sizing labels.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <Qt>

#include "core/drill.h"

class QLabel;
class QString;
class QWidget;

// Thin caption with a close box only; the windows also fix their size.
constexpr Qt::WindowFlags ToolWindowFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// "MS Sans Serif" where it exists, else the system's sans serif, Height pixels high.
QFont WindowFont(int Height);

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

// Puts a window in the middle of its screen. Boxes call it from their showEvent,
// once their final size is known and before they appear.
void CentreOnScreen(QWidget* Window);

// Sets the text as plain text and sizes the label to it, keeping its left edge.
void SetLabelText(QLabel* Label, const QString& Text);
