// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the window tests: the program's two windows as main() makes them,
// an answerer for the modal boxes that commands open, and a way to run a command
// inside the event loop to see whether it ended the program.

#include <QApplication>
#include <QImage>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "core/common.h"
#include "tests/support/support.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/host.h"

class QLabel;
class QLineEdit;
class QPushButton;

// What the user saw of one modal box.
struct TBoxSeen {
  QString Title;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QStringList Buttons;  // from left to right
  QString DefaultButton;
  bool Centred = false;  // in the middle of its screen
  QString Parent;        // object name of the window the box belongs to
};

// Answers the modal boxes that appear, one answer each in turn: the text of a
// button to click, "<Return>" or "<Escape>" to press on the box, or "<Close>"
// for its close box. Boxes beyond the answers get Esc. Polls every 10 ms.
class TBoxAnswerer : public QObject {
 public:
  explicit TBoxAnswerer(QStringList Answers = {});
  QList<TBoxSeen> Seen;
  QStringList Texts() const;

 private:
  void Poll();
  QStringList Pending;
  QTimer Timer;
  QObject* LastBox = nullptr;
};

// Runs Action inside QApplication::exec(): EndedProgram when it ended the
// program, StillRunning when the event loop would have gone on.
enum TLoopResult { EndedProgram = 0, StillRunning = 7, Hung = 42 };
int RunInEventLoop(const std::function<void()>& Action);

// The windows of one program run, made and wired as main() does.
class TWindows {
 public:
  TWindows();
  ~TWindows();
  TForm1 Form1;
  TForm2 Form2;

  template <typename T>
  T* Setup(const char* Name) {
    return Form1.findChild<T*>(QLatin1String(Name));
  }
  template <typename T>
  T* Drill(const char* Name) {
    return Form2.findChild<T*>(QLatin1String(Name));
  }
  QLabel* Question() { return Drill<QLabel>("Label1"); }
  QLabel* Feedback() { return Drill<QLabel>("Label2"); }
  QLabel* Marker() { return Drill<QLabel>("Label3"); }
  QLineEdit* AnswerBox() { return Drill<QLineEdit>("Edit1"); }
  QPushButton* ExitButton() { return Drill<QPushButton>("BitBtn1"); }

  // Types the word list and profile names and clicks "run"; returns the boxes seen.
  QList<TBoxSeen> Run(const std::string& WordList, const std::string& Profile,
                      QStringList Answers = {});
};

// A test binary's main(): the application object made as the program makes it.
#define WORDSTRIP_UI_TEST_MAIN(TestObject)  \
  int main(int argc, char* argv[]) {        \
    PrepareDesktop();                       \
    QApplication Application(argc, argv);   \
    SetUpApplication();                     \
    TestObject Test;                        \
    QTEST_SET_MAIN_SOURCE_PATH              \
    return QTest::qExec(&Test, argc, argv); \
  }

// Pixels that a control's text may fill, as its style lays it out: a radio
// button's room beside its indicator, a push button's between its margins, an
// edit box's inside its frame, a group box's title, or a label's from its left
// edge to the window's right edge. The room ends earlier where the control Until
// starts (a control on top of it, or the next one on its line).
int TextRoom(const QWidget* Control, const QWidget* Until = nullptr);
// Pixels that Text takes in the control's font.
int TextWidth(const QWidget* Control, const QString& Text);

// The families a window's font asks for: the first of Liberation Sans, Arimo and
// Arial that is installed, alone; all three where none is.
QStringList AskedFamilies();

// Types text into a widget one character at a time, Cyrillic included.
void TypeText(QWidget* Widget, const QString& Text);
QColor TextColor(const QWidget* Widget);  // WindowText of a label, Text of an edit box

// The window as the program's style paints it, and as plain Fusion does.
struct TPaintedInBoth {
  QImage Program;
  QImage Fusion;
};
TPaintedInBoth PaintInBothStyles(QWidget& Window);
