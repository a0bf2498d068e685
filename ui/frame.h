// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own frame, for Wayland compositors that draw none (GNOME's,
// weston): a light title row above the client area, with the window's title and
// a close button, that moves the window when dragged. Qt's own frame would bring
// its GL stack into every start (ui/wayland.h). Elsewhere the windows and boxes
// are left as they are.

#include <QSize>

#include "ui/look.h"

class QShowEvent;
class QWidget;

// Whether the windows and boxes get the program's title row: decided once,
// before the first window is made.
void UseOwnTitleRows(bool Use);
bool OwnTitleRows();

// The row's height in pixels (device-independent): the title row of a small
// window on GNOME.
constexpr int TitleRowHeight = 36;

// Puts the title row above Window where the rows are used; nothing otherwise.
// A window without a layout (the program's windows, whose controls have fixed
// places) keeps its client area as it is: the controls move into a client widget
// below the row, at their places, and the window grows by the row. A box with a
// layout makes room at the top of its layout. Call it once the controls exist
// and before the window shows.
void AddTitleRow(QWidget* Window);

// Fixes a window's client area at Size, with the row above it where it has one.
void SetClientSize(QWidget* Window, const QSize& Size);

// A modal box of the program's, centred on the screen, not on its window, as on
// the desktops the program was made for; with the title row where the rows are
// used. TBox is QMessageBox or QDialog.
template <typename TBox>
class TScreenBox : public TBox {
 public:
  using TBox::TBox;

  void setVisible(bool Visible) override {
    if (Visible) AddTitleRow(this);  // before the box lays itself out to show
    TBox::setVisible(Visible);
  }

 protected:
  void showEvent(QShowEvent* Event) override {
    TBox::showEvent(Event);  // a message box fits itself to its text here
    CentreOnScreen(this);
  }
};
