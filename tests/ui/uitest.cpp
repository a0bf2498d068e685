// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/uitest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <algorithm>
#include <memory>

#include "ui/host.h"

namespace {

// The label shows the style's own picture for Standard, pixel for pixel, at the
// size the style gives message box icons.
bool ShowsStandardIcon(const QLabel& Label, QStyle::StandardPixmap Standard) {
  const QPixmap Shown = Label.pixmap();
  // A label without a picture counts as not showing the icon, so a box whose icon label is empty
  // keeps NoIcon.
  if (Shown.isNull()) return false;
  const QStyle* Style = Label.style();
  const int Size = Style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &Label);
  const QImage Expected = Style->standardIcon(Standard, nullptr, &Label)
                              .pixmap(Size)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
  // Both sides are brought to one pixel format first, because comparing two QImages takes their
  // format into account and not just their colours.
  return Shown.toImage().convertToFormat(QImage::Format_ARGB32) == Expected;
}

}  // namespace

// A modal box holds up the code that opened it while its own event loop runs. The timer still
// fires in that loop, which is how the answer gets in. So the answerer has to exist before the
// click that opens the box.
TBoxAnswerer::TBoxAnswerer(QStringList Answers) : Pending(std::move(Answers)) {
  connect(&Timer, &QTimer::timeout, this, [this] { Poll(); });
  Timer.start(10);
}

QStringList TBoxAnswerer::Texts() const {
  QStringList Result;
  for (const TBoxSeen& Box : Seen) Result << Box.Text;
  return Result;
}

void TBoxAnswerer::Poll() {
  QWidget* Box = QApplication::activeModalWidget();
  // A box can stay open over several ticks; LastBox keeps it from being recorded and answered
  // again. It is set before the answer goes out, because that answer may open a further box and
  // let Poll run again inside this call.
  if (Box == nullptr || !Box->isVisible() || Box == LastBox) return;
  LastBox = Box;

  TBoxSeen Seen1;
  Seen1.Title = Box->windowTitle();
  QList<QAbstractButton*> Buttons = Box->findChildren<QAbstractButton*>();
  // Buttons may sit in different parents inside the box, so their own x() values can't be
  // compared. Global positions put them in the order the user sees from left to right.
  std::sort(Buttons.begin(), Buttons.end(), [](QAbstractButton* A, QAbstractButton* B) {
    return A->mapToGlobal(QPoint()).x() < B->mapToGlobal(QPoint()).x();
  });
  for (QAbstractButton* Button : Buttons) {
    Seen1.Buttons << Button->text();
    auto* Push = qobject_cast<QPushButton*>(Button);
    if (Push != nullptr && Push->isDefault()) Seen1.DefaultButton = Button->text();
  }
  // Two kinds of box are read here: a QMessageBox, which tells its text and icon itself, and a box
  // built from labels named "Message" and "Icon". In the second kind the icon is known only by its
  // pixels, and just the question mark is looked for; other pictures leave NoIcon.
  if (auto* Message = qobject_cast<QMessageBox*>(Box)) {
    Seen1.Text = Message->text();
    Seen1.Icon = Message->icon();
  } else if (auto* Text = Box->findChild<QLabel*>(QStringLiteral("Message"))) {
    Seen1.Text = Text->text();
    const auto* Icon = Box->findChild<QLabel*>(QStringLiteral("Icon"));
    if (Icon != nullptr && ShowsStandardIcon(*Icon, QStyle::SP_MessageBoxQuestion))
      Seen1.Icon = QMessageBox::Question;
  }
  const QPoint Offset = Box->frameGeometry().center() - Box->screen()->availableGeometry().center();
  // The horizontal and vertical distances are added up: an offset of (1, 0) still counts as
  // centred, while (1, 1) gives 2 and does not.
  Seen1.Centred = Offset.manhattanLength() <= 1;  // odd sizes round either way
  if (Box->parentWidget() != nullptr) Seen1.Parent = Box->parentWidget()->objectName();
  // Recorded before the answer is sent, so that the boxes stay in the order they appeared even if
  // the answer opens the next one.
  Seen << Seen1;

  // The answer leaves the queue before it is used, so a box opened by it gets the next one.
  const QString Answer = Pending.isEmpty() ? QStringLiteral("<Escape>") : Pending.takeFirst();
  if (Answer == QLatin1String("<Escape>")) {
    QTest::keyClick(Box, Qt::Key_Escape);
  } else if (Answer == QLatin1String("<Return>")) {
    QTest::keyClick(Box, Qt::Key_Return);
  } else if (Answer == QLatin1String("<Close>")) {
    Box->close();
  } else {
    for (QAbstractButton* Button : Buttons) {
      if (Button->text() == Answer) {
        QTest::mouseClick(Button, Qt::LeftButton);
        // Returning here keeps the Escape below for answers that match no button, and leaves the
        // box and its buttons untouched after a click that may have closed them.
        return;
      }
    }
    QTest::keyClick(Box, Qt::Key_Escape);  // no such button: the test fails on Seen
  }
}

// Action runs from a timer, so it starts once exec() is going. If it asks the program to quit, the
// loop ends before Stay can fire and exec() returns the code of that request. Otherwise Stay fires
// on the next turn and gives StillRunning. A modal box opened by Action delays Stay until the box
// is closed.
int RunInEventLoop(const std::function<void()>& Action) {
  QTimer Start, Stay, Watchdog;
  for (QTimer* Timer : {&Start, &Stay, &Watchdog}) Timer->setSingleShot(true);
  QObject::connect(&Start, &QTimer::timeout, [&] {
    Action();
    Stay.start(0);  // reached only if the loop is still running afterwards
  });
  QObject::connect(&Stay, &QTimer::timeout, [] { QCoreApplication::exit(StillRunning); });
  QObject::connect(&Watchdog, &QTimer::timeout, [] { QCoreApplication::exit(Hung); });
  Start.start(0);
  // Ten seconds for everything, including boxes that Action opens; after that the loop is left
  // with Hung instead of blocking the test run.
  Watchdog.start(10000);
  return QApplication::exec();
}

TWindows::TWindows() {
  // Form1 and Form2 are members, so they are already built here. State is shared by all tests in
  // the binary, and without the reset a compact view or disguise from one test would carry over to
  // the next.
  ResetState();
  State.CompactView = false;
  State.DisguiseOn = false;
  Form1.SetDrillWindow(&Form2);
  Form1.show();
}

TWindows::~TWindows() {
  // A command that ended the program left a quit request behind; an empty turn
  // of the event loop takes it, so the next test starts clean.
  RunInEventLoop([] {});
}

QList<TBoxSeen> TWindows::Run(const std::string& WordList, const std::string& Profile,
                              QStringList Answers) {
  Setup<QLineEdit>("Edit1")->setText(QString::fromStdString(WordList));
  Setup<QLineEdit>("Edit2")->setText(QString::fromStdString(Profile));
  // The answerer lives for this one click only. Boxes opened after Run returns need an answerer of
  // their own, and answers left unused are dropped.
  TBoxAnswerer Answerer(std::move(Answers));
  QTest::mouseClick(Setup<QPushButton>("Button1"), Qt::LeftButton);
  return Answerer.Seen;
}

void TypeText(QWidget* Widget, const QString& Text) {
  // The character travels as the event's text and the key code stays unknown, so this suits typing
  // but not keys that a widget tells by their code, such as Enter.
  for (const QChar C : Text)
    QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key_unknown, QString(C), Qt::NoModifier);
}

QStringList AskedFamilies() {
  const QStringList Preferred{"Liberation Sans", "Arimo", "Arial"};
  const QStringList Installed = QFontDatabase::families();
  for (const QString& Family : Preferred)
    if (Installed.contains(Family)) return {Family};
  return Preferred;
}

QColor TextColor(const QWidget* Widget) {
  const bool IsEdit = qobject_cast<const QLineEdit*>(Widget) != nullptr;
  return Widget->palette().color(IsEdit ? QPalette::Text : QPalette::WindowText);
}

// A style set on a widget does not pass to its children, so each one is switched by itself. The
// window must be in the program's style on entry and is put back there before returning.
TPaintedInBoth PaintInBothStyles(QWidget& Window) {
  TPaintedInBoth Painted;
  Painted.Program = Window.grab().toImage();
  const std::unique_ptr<QStyle> Fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  const QList<QWidget*> Children = Window.findChildren<QWidget*>();
  for (QWidget* Widget : Children) Widget->setStyle(Fusion.get());
  Window.setStyle(Fusion.get());
  Painted.Fusion = Window.grab().toImage();
  // Widgets don't own the style they are given. Each must let go of Fusion before the unique_ptr
  // deletes it at the end of the function.
  for (QWidget* Widget : Children) Widget->setStyle(nullptr);
  Window.setStyle(nullptr);
  return Painted;
}

// Each branch finds the room in the control's own coordinates; it is then moved by the control's
// position so that it can be compared with Until, which must have the same parent.
int TextRoom(const QWidget* Control, const QWidget* Until) {
  const QStyle* Style = Control->style();
  QRect Room;  // in the parent's coordinates
  if (const auto* Radio = qobject_cast<const QRadioButton*>(Control)) {
    QStyleOptionButton Option;
    Option.initFrom(Radio);
    // initFrom fills in just the general widget state, such as rectangle, font and palette; the
    // caption has to be added by hand.
    Option.text = Radio->text();
    Room = Style->subElementRect(QStyle::SE_RadioButtonContents, &Option, Radio);
  } else if (const auto* Button = qobject_cast<const QPushButton*>(Control)) {
    QStyleOptionButton Option;
    Option.initFrom(Button);
    const int Margins = Style->pixelMetric(QStyle::PM_ButtonMargin, &Option, Button) +
                        2 * Style->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option, Button);
    // Only the width matters in the end, so the margins of both sides are taken off the right edge
    // together.
    Room = Button->rect().adjusted(0, 0, -Margins, 0);
  } else if (const auto* Edit = qobject_cast<const QLineEdit*>(Control)) {
    QStyleOptionFrame Option;
    Option.initFrom(Edit);
    Option.lineWidth = Style->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option, Edit);
    constexpr int LineEditMargin = 2;  // QLineEdit's own gap on either side of its text
    Room = Style->subElementRect(QStyle::SE_LineEditContents, &Option, Edit)
               .marginsRemoved(Edit->textMargins())
               .adjusted(LineEditMargin, 0, -LineEditMargin, 0);
  } else if (const auto* Group = qobject_cast<const QGroupBox*>(Control)) {
    QStyleOptionGroupBox Option;
    Option.initFrom(Group);
    Option.text = Group->title();
    Option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect Title =
        Style->subControlRect(QStyle::CC_GroupBox, &Option, QStyle::SC_GroupBoxLabel, Group);
    // The gap left of the title is assumed on the right as well: in a box 113 wide with the title
    // at 8, the room is 113 - 16 = 97.
    Room = QRect(Title.left(), 0, Group->width() - 2 * Title.left(), 1);
  } else {
    Room = QRect(0, 0, Control->parentWidget()->width() - Control->x(), 1);
  }
  Room.translate(Control->pos());
  // QRect's right edge is the last pixel inside, hence the - 1. A label at x 121 in a parent 289
  // wide has 168 pixels; with Until at 240 its right edge moves from 288 to 239, which leaves 119.
  if (Until != nullptr) Room.setRight(std::min(Room.right(), Until->x() - 1));
  return Room.width();
}

// Meant to be compared with TextRoom: a caption fits where this is not the larger of the two.
int TextWidth(const QWidget* Control, const QString& Text) {
  return QFontMetrics(Control->font()).horizontalAdvance(Text);
}
