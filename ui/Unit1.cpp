// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit1.h"

#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <string>

#include "core/codepage.h"
#include "core/common.h"
#include "core/wordlist.h"
#include "ui/Unit2.h"
#include "ui/frame.h"
#include "ui/host.h"
#include "ui/look.h"

namespace {

// Geometry of the setup window, in pixels; controls relative to their parent.
constexpr QPoint Position{255, 203};
// The area below the title row, if there is one. The controls have to fit in it: Button3 reaches
// down to 67 + 25 = 92 of 94, and the button column ends at 240 + 46 = 286 of 289.
constexpr QSize ClientSize{289, 94};
constexpr QRect Label1Place{121, 7, 73, 13};
constexpr QRect Label2Place{120, 48, 57, 13};
constexpr QRect GroupBox1Place{0, 0, 113, 89};
constexpr QRect RadioButton1Place{8, 16, 89, 17};  // in GroupBox1
constexpr QRect RadioButton2Place{8, 40, 81, 17};  // in GroupBox1
constexpr QRect RadioButton3Place{8, 64, 89, 17};  // in GroupBox1
// Overlaps the right end of RadioButton3, which reaches x 8 + 89 = 97 while this button starts at
// 81.
constexpr QRect Button4Place{81, 64, 25, 21};      // in GroupBox1
constexpr QRect Edit1Place{116, 24, 121, 21};
constexpr QRect Edit2Place{116, 64, 121, 21};
// The three buttons in this column are 32 pixels apart, which leaves gaps of 7 between their 25
// pixel heights.
constexpr QRect Button1Place{240, 3, 46, 25};
constexpr QRect Button2Place{240, 35, 46, 25};
constexpr QRect Button3Place{240, 67, 46, 25};
constexpr int FontHeight = 11;

#ifndef WORDSTRIP_HOMEPAGE
#error "the build passes the web address of the about message as WORDSTRIP_HOMEPAGE"
#endif

// File names go to the system as the bytes it uses for them.
std::string FileName(const QLineEdit* Edit) {
  return QFile::encodeName(Edit->text()).toStdString();
}

QPushButton* MakeButton(QWidget* Parent, const char* Name, const QRect& Place,
                        const QString& Caption) {
  auto* Button = MakeControl<QPushButton>(Parent, Name, Place);
  Button->setText(Caption);
  Button->setAutoDefault(true);  // Enter presses the button that has the focus
  return Button;
}

}  // namespace

// Builds the controls in an order that matters: a later sibling lies on top of an earlier one, the
// tab order needs all of them, and the title row goes on last. The drill window is not known yet,
// so nothing here may use it.
TForm1::TForm1(QWidget* Parent) : QWidget(Parent, StripWindowFlags) {
  setObjectName(QStringLiteral("Form1"));
  const TBuildFont Building(WindowFont(FontHeight));
  setWindowTitle(QStringLiteral(" "));
  // The visible title is a single space, so the program's name is given here for screen readers.
  setAccessibleName(ApplicationTitle());
  setFont(WindowFont(FontHeight));
  move(PlaceAtStart(Position, ClientSize));
  setFixedSize(ClientSize);
  KeepFixedSize(this);

  Label1 = MakeControl<QLabel>(this, "Label1", Label1Place);
  Label2 = MakeControl<QLabel>(this, "Label2", Label2Place);
  SetLabelText(Label1, QStringLiteral("database name"));
  SetLabelText(Label2, QStringLiteral("profile name"));

  GroupBox1 = MakeControl<QGroupBox>(this, "GroupBox1", GroupBox1Place);
  GroupBox1->setTitle(QStringLiteral("Options"));
  // Qt lets only one radio button be checked among those with the same parent, so the three modes
  // must stay together in GroupBox1.
  RadioButton1 = MakeControl<QRadioButton>(GroupBox1, "RadioButton1", RadioButton1Place);
  RadioButton1->setText(QStringLiteral("[eng --> rus]"));
  // One mode is checked from the start, so "run" has a direction even if the user touches nothing.
  RadioButton1->setChecked(true);
  RadioButton2 = MakeControl<QRadioButton>(GroupBox1, "RadioButton2", RadioButton2Place);
  RadioButton2->setText(QStringLiteral("[rus --> eng]"));
  RadioButton3 = MakeControl<QRadioButton>(GroupBox1, "RadioButton3", RadioButton3Place);
  RadioButton3->setText(QStringLiteral("[duplex]"));
  // A child widget does not paint its Window colour by itself; without this the silver set on the
  // next line would not fill the background.
  RadioButton3->setAutoFillBackground(true);
  SetColor(RadioButton3, QPalette::Window, TColor::Silver);
  for (QRadioButton* Button : {RadioButton1, RadioButton2, RadioButton3})
    SetColor(Button, QPalette::WindowText, TColor::Black);
  // Said in words: the captions' brackets and arrows would be read out sign by sign.
  RadioButton1->setAccessibleName(QStringLiteral("English to Russian"));
  RadioButton2->setAccessibleName(QStringLiteral("Russian to English"));
  RadioButton3->setAccessibleName(QStringLiteral("duplex"));
  RadioButton3->setAccessibleDescription(
      QStringLiteral("Either direction, at random for each word"));
  // Made after RadioButton3 so that it lies above it where the two overlap, and stays visible and
  // clickable there.
  Button4 = MakeButton(GroupBox1, "Button4", Button4Place, QStringLiteral("#"));
  SetColor(Button4, QPalette::ButtonText, TColor::Gray);
  Button4->setAccessibleName(QStringLiteral("compact view"));
  Button4->setAccessibleDescription(
      QStringLiteral("Makes the drill strip narrower, with small gray text; cannot be undone"));

  Edit1 = MakeControl<QLineEdit>(this, "Edit1", Edit1Place);
  Edit1->setText(QStringLiteral("words.txt"));
  Edit2 = MakeControl<QLineEdit>(this, "Edit2", Edit2Place);
  Edit2->setText(QStringLiteral("vorn"));
  // Named as their labels say; a label gives no name to an edit box beside it.
  Edit1->setAccessibleName(Label1->text());
  Edit1->setAccessibleDescription(QStringLiteral("The word list file to learn from"));
  Edit2->setAccessibleName(Label2->text());
  Edit2->setAccessibleDescription(
      QStringLiteral("The file that keeps your progress; a new one is made if it is missing"));
  for (QLineEdit* Edit : {Edit1, Edit2}) {
    // An edit box draws its text in Text on a background of Base, unlike the radio buttons above,
    // which take WindowText and Window.
    SetColor(Edit, QPalette::Text, TColor::Black);
    SetColor(Edit, QPalette::Base, TColor::Silver);
  }

  Button1 = MakeButton(this, "Button1", Button1Place, QStringLiteral("run"));
  SetColor(Button1, QPalette::ButtonText, TColor::Gray);
  Button2 = MakeButton(this, "Button2", Button2Place, QStringLiteral("exit"));
  Button3 = MakeButton(this, "Button3", Button3Place, QStringLiteral("about"));

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });

  // Button1, GroupBox1 (its radio buttons, then "#"), Edit1, Edit2, Button2, Button3.
  QWidget* const Order[] = {Button1, RadioButton1, RadioButton2, RadioButton3, Button4,
                            Edit1,   Edit2,        Button2,      Button3};
  // Each call links one neighbour to the next, from the front of the list on. Nine controls make
  // eight links, the last from Button2 to Button3; I + 1 keeps the loop inside the array.
  for (std::size_t I = 0; I + 1 < std::size(Order); ++I) setTabOrder(Order[I], Order[I + 1]);
  // With the focus here at the start, Enter alone runs the drill with the default names.
  Button1->setFocus();
  // Comes after all controls are made and the client size is fixed: where rows are in use, the
  // window grows by the row's height and the controls move down with the client area, keeping
  // their places in it.
  AddTitleRow(this);
}

// The answer is read from the buttons at the moment of the call, so LoadProfile gets the mode
// chosen when "run" is pressed. None is left for the case that no button is checked.
TModeButton TForm1::CheckedModeButton() const {
  if (RadioButton1->isChecked()) return TModeButton::RadioButton1;
  if (RadioButton2->isChecked()) return TModeButton::RadioButton2;
  if (RadioButton3->isChecked()) return TModeButton::RadioButton3;
  return TModeButton::None;
}

// The steps depend on each other: word list, code page, profile, first card, and only then the
// change of windows. A failed load asks the program to end and must also return, since EndProgram
// alone does not stop the rest of this command.
void TForm1::Button1Click() {
  RunCommand([this] {
    SeedRandomFromClock();
    if (!LoadWordList(FileName(Edit1))) {
      ::EndProgram();
      return;
    }
    // The code page belongs to the list just loaded, so this can't come before LoadWordList; it
    // comes before StartDrill so that the first card is already shown with it.
    DrillWindow->SetCodePage(CodePageOfWordList());
    if (!LoadProfile(CheckedModeButton(), FileName(Edit2))) {
      ::EndProgram();
      return;
    }
    if (!DrillWindow->StartDrill()) return;  // nothing left to learn: the program is ending
    // Asked while this window is still shown, so that the drill window opens on the screen where
    // the user had the setup window.
    const QScreen* Monitor = MonitorOf(this);
    hide();
    DrillWindow->ShowOn(Monitor);
  });
}

void TForm1::Button2Click() { ::EndProgram(); }

void TForm1::Button3Click() {
  ::ShowMessage("visit     " WORDSTRIP_HOMEPAGE "     and You'll get more...");
}

// Works on the drill window while that is still hidden, so the view is already in place when "run"
// shows it. SetDrillWindow must have been called before.
void TForm1::Button4Click() { DrillWindow->SetCompactView(); }

// The main window: closing it before a run ends the program.
void TForm1::closeEvent(QCloseEvent* Event) {
  // Hiding the window sends no close event, so the hide() in Button1Click does not come through
  // here and the drill goes on.
  Event->accept();
  ::EndProgram();
}
