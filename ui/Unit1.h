// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The setup window (TForm1), the program's main window: the word list and
// profile names, the direction mode, and the buttons "run", "exit", "about" and
// "#". "run" loads everything, draws the first card and hands over to the drill
// window (TForm2), which it must be given before the user can press it.

#include <QWidget>

#include "core/profile.h"

class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TForm2;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* Parent = nullptr);
  void SetDrillWindow(TForm2* Window) { DrillWindow = Window; }

  // Event handlers.
  void Button1Click();  // run
  void Button2Click();  // exit
  void Button3Click();  // about
  void Button4Click();  // "#": the compact view

 protected:
  void closeEvent(QCloseEvent* Event) override;

 private:
  TModeButton CheckedModeButton() const;

  QLabel* Label1;
  QLabel* Label2;
  QGroupBox* GroupBox1;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton3;
  QPushButton* Button4;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  TForm2* DrillWindow = nullptr;
};
