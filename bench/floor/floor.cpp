// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for start-up figures: the least a Qt Widgets program can do to put a
// window like wordstrip's setup window on screen. One fixed-size tool window with
// a line edit and two labels, default font, nothing else.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication App(argc, argv);
  QWidget Window(nullptr, Qt::Tool);
  Window.setWindowTitle(" ");
  Window.setFixedSize(289, 94);
  Window.move(255, 203);
  QLabel First("database name", &Window);
  First.move(121, 7);
  QLabel Second("profile name", &Window);
  Second.move(120, 48);
  QLineEdit Edit("words.txt", &Window);
  Edit.setGeometry(116, 24, 121, 21);
  Window.show();
  return App.exec();
}
