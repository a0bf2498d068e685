// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for start-up figures: the least a Qt Widgets program can do to put a
// window like wordstrip's setup window on screen. One fixed-size ordinary window
// with a line edit and two labels, default font and desktop settings, nothing else.
//
//   floor [--relabel]
//
// --relabel: Enter in the line edit sets a new text on the first label and fits
// the label to it, the least a program can do to answer a key on screen.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <cstring>

namespace {

class TRelabel : public QObject {
 public:
  explicit TRelabel(QLabel* Target) : QObject(Target), Label(Target) {}

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(Event)->key() != Qt::Key_Return)
      return QObject::eventFilter(Watched, Event);
    Label->setText(QStringLiteral("answer %1").arg(++Count));
    Label->resize(Label->sizeHint().width(), Label->height());
    return true;
  }

 private:
  QLabel* Label;
  int Count = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
  const bool Relabel = argc > 1 && std::strcmp(argv[1], "--relabel") == 0;
  QApplication App(argc, argv);
  QWidget Window;
  Window.setWindowTitle(" ");
  Window.setFixedSize(289, 94);
  Window.move(255, 203);
  QLabel First("database name", &Window);
  First.move(121, 7);
  QLabel Second("profile name", &Window);
  Second.move(120, 48);
  QLineEdit Edit("words.txt", &Window);
  Edit.setGeometry(116, 24, 121, 21);
  if (Relabel) Edit.installEventFilter(new TRelabel(&First));
  Window.show();
  return App.exec();
}
