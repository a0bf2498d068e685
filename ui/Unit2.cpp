// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QStyle>
#include <QValidator>
#include <cstddef>
#include <string>
#include <type_traits>

#include "core/common.h"
#include "core/fileio.h"
#include "core/profile.h"
#include "ui/announce.h"
#include "ui/frame.h"
#include "ui/host.h"
#include "ui/keys.h"
#include "ui/look.h"

namespace {

// Geometry of the drill window, in pixels; controls relative to the client area.
constexpr QPoint Position{146, 212};
constexpr QSize ClientSize{638, 28};
constexpr QRect Label2Place{3, 0, 4, 20};
constexpr QRect Label3Place{240, 0, 9, 13};
constexpr QRect Edit1Place{348, 0, 121, 28};
constexpr QRect Label1Place{474, 0, 4, 20};
constexpr QRect BitBtn1Place{595, -1, 43, 28};
constexpr int WindowFontHeight = 11;
constexpr int LineFontHeight = 17;  // Label1, Label2 and Edit1
// The compact view: narrower and lower, the answer box and the question moved left.
constexpr int CompactNarrowing = 123;  // window width, and BitBtn1's left
constexpr int CompactShift = 90;       // Edit1 and Label1
constexpr int CompactLowering = 6;     // window height, and BitBtn1's height
constexpr int CompactFontHeight = 11;  // 8 points at 96 dots per inch
constexpr int CompactAnswerBoxHeight = 21;
// The most characters a line can show, so that a huge question or note is never
// laid out as a whole: no line reaches past the window's width, no visible
// character of the line fonts (11 pixels and more) is narrower than 1 pixel, and
// twice that leaves room for a zero-width mark (an accent, a joiner) on each.
constexpr std::size_t ShownCharacters = 2 * ClientSize.width();

// What the two layouts change; the rest stays where the table above puts it.
struct TLayout {
  QSize ClientSize;
  QRect Edit1Place;
  QPoint Label1Position;
  QRect BitBtn1Place;
  int LineFontHeight;
};
constexpr TLayout NormalLayout{ClientSize, Edit1Place, Label1Place.topLeft(), BitBtn1Place,
                               LineFontHeight};
constexpr TLayout CompactLayout{
    ClientSize - QSize(CompactNarrowing, CompactLowering),
    QRect(Edit1Place.x() - CompactShift, Edit1Place.y(), Edit1Place.width(),
          CompactAnswerBoxHeight),
    Label1Place.topLeft() - QPoint(CompactShift, 0),
    QRect(BitBtn1Place.x() - CompactNarrowing, BitBtn1Place.y(), BitBtn1Place.width(),
          BitBtn1Place.height() - CompactLowering),
    CompactFontHeight};

}  // namespace

TLineRooms LineRooms(bool Compact) {
  const TLayout& Layout = Compact ? CompactLayout : NormalLayout;
  const int FeedbackEnd = Compact ? Label3Place.x() : Layout.Edit1Place.x();
  return {Layout.BitBtn1Place.x() - Layout.Label1Position.x() - 1,
          FeedbackEnd - Label2Place.x() - 1, Layout.LineFontHeight};
}

namespace {

constexpr char16_t Enter = u'\r';
constexpr char16_t Escape = u'\x1b';

// The answer box forces lower case on whatever comes in: typed, pasted or dropped.
class TLowerCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& Input, int& Pos) const override {
    Input = Input.toLower();
    if (Pos > Input.size()) Pos = static_cast<int>(Input.size());
    return Acceptable;
  }
};

// The character a key press types, as the key handlers see it; 0 for none.
QChar TypedChar(const QKeyEvent* Event) {
  switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return QChar(Enter);
    case Qt::Key_Escape:
      return QChar(Escape);
    default:
      break;
  }
  const QString Text = Event->text();
  return Text.size() == 1 ? Text.front() : QChar();
}

enum class TSaveAnswer { Cancel, Yes, No };  // Cancel first: QDialog's reject() is 0

// "Exiting. Write your result?" with "&Yes", "&No" and "Cancel" from left to
// right whatever the desktop's button order; Enter answers Yes, and Esc or the
// close box answer Cancel.
TSaveAnswer AskToSave(QWidget* Parent) {
  TScreenBox<QDialog> Box(Parent);
  Box.setObjectName(QStringLiteral("ConfirmBox"));
  Box.setWindowTitle(QStringLiteral("Confirm"));
  auto* Icon = new QLabel(&Box);
  Icon->setObjectName(QStringLiteral("Icon"));
  const int IconSize = Box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &Box);
  Icon->setPixmap(
      Box.style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, &Box).pixmap(IconSize));
  auto* Message = new QLabel(QStringLiteral("Exiting. Write your result?"), &Box);
  Message->setObjectName(QStringLiteral("Message"));
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  const auto AddButton = [&](const QString& Text, TSaveAnswer Answer) {
    auto* Button = new QPushButton(Text, &Box);
    QObject::connect(Button, &QPushButton::clicked, &Box,
                     [&Box, Answer] { Box.done(static_cast<int>(Answer)); });
    Buttons->addWidget(Button);
    return Button;
  };
  AddButton(QStringLiteral("&Yes"), TSaveAnswer::Yes)->setDefault(true);
  AddButton(QStringLiteral("&No"), TSaveAnswer::No);
  AddButton(QStringLiteral("Cancel"), TSaveAnswer::Cancel);
  Buttons->addStretch();
  auto* Layout = new QGridLayout(&Box);
  Layout->setSizeConstraint(QLayout::SetFixedSize);
  Layout->addWidget(Icon, 0, 0, Qt::AlignTop);
  Layout->addWidget(Message, 0, 1, Qt::AlignVCenter);
  Layout->addLayout(Buttons, 1, 0, 1, 2);
  return static_cast<TSaveAnswer>(Box.exec());
}

QString FromBytes(const std::string& Bytes, TCodePage Page) {
  return QString::fromStdString(DecodeFromCodePage(Bytes, Page));
}

}  // namespace

TForm2::TForm2(QWidget* Parent)
    : QWidget(Parent, StripWindowFlags), LineCharacters(ShownCharacters) {
  setObjectName(QStringLiteral("Form2"));
  const TBuildFont Building(WindowFont(WindowFontHeight));
  setWindowTitle(QStringLiteral(" "));
  setFont(WindowFont(WindowFontHeight));
  move(Position);
  setFixedSize(ClientSize);
  KeepFixedSize(this);

  Label2 = MakeControl<QLabel>(this, "Label2", Label2Place);
  Label3 = MakeControl<QLabel>(this, "Label3", Label3Place);
  Edit1 = MakeControl<QLineEdit>(this, "Edit1", Edit1Place);
  Label1 = MakeControl<QLabel>(this, "Label1", Label1Place);
  BitBtn1 = MakeControl<QPushButton>(this, "BitBtn1", BitBtn1Place);
  Speech = new TAnnouncer(this);

  for (QLabel* Label : {Label1, Label2, Label3}) Label->setTextFormat(Qt::PlainText);
  Label3->setText(QStringLiteral("   "));
  View.Marker = "   ";

  Edit1->setValidator(new TLowerCaseValidator(Edit1));
  SetColor(Edit1, QPalette::Base, TColor::Silver);
  Edit1->installEventFilter(this);

  BitBtn1->setText(QStringLiteral("Exit"));
  BitBtn1->setAutoDefault(true);  // Enter presses it while it has the focus
  BitBtn1->installEventFilter(this);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

  // A logout: the session manager lets the program write unsaved work first.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& Manager) {
    bool Asked = false;
    const bool GoOn = SettleBeforeLogout([&] { return Asked = Manager.allowsInteraction(); });
    if (Asked) Manager.release();
    if (!GoOn) Manager.cancel();
  });

  NameForScreenReaders();
  setTabOrder(Edit1, BitBtn1);
  Edit1->setFocus();
  ShowColors();  // the texts wait for the first card; the empty lines keep their 4 pixels
  AddTitleRow(this);
}

bool TForm2::StartDrill() {
  if (!::StartDrill(View)) return false;
  ShowView();
  QuestionPending = true;
  return true;
}

void TForm2::ShowOn(const QScreen* Monitor) {
  move(PlaceOnMonitor(Position, size(), Monitor->geometry()));
  show();
  activateWindow();
}

void TForm2::SetCompactView() {
  ::SetCompactView(View);
  ShowView();
}

// Copies the view onto the widgets. The answer box is left alone while its text
// already says what the view holds, so the cursor and a half-typed answer stay.
void TForm2::ShowView() {
  ShowLayout();
  // The view keeps the whole texts for the answer check and the screen reader.
  SetLabelText(Label1, Shown(View.QuestionLine));
  SetLabelText(Label2, Shown(View.FeedbackLine));
  SetLabelText(Label3, FromBytes(View.Marker, CodePage));
  ShowColors();
  if (EncodeToCodePage(Edit1->text().toStdString(), CodePage) != View.AnswerBox)
    SetAnswerBox(View.AnswerBox);
  Edit1->setEnabled(View.AnswerBoxEnabled);
}

// Only when the layout changes. The lines take their font here, not in the
// constructor: loading a second font size is a good part of what creating this
// hidden window would add to start-up, so it waits for the first card.
void TForm2::ShowLayout() {
  if (CompactShown == View.Compact) return;
  CompactShown = View.Compact;
  const TLayout& Layout = View.Compact ? CompactLayout : NormalLayout;
  SetClientSize(this, Layout.ClientSize);
  BitBtn1->setGeometry(Layout.BitBtn1Place);
  Edit1->setGeometry(Layout.Edit1Place);
  Label1->move(Layout.Label1Position);
  for (QWidget* Control : std::initializer_list<QWidget*>{Label1, Label2, Edit1})
    Control->setFont(WindowFont(Layout.LineFontHeight));
}

void TForm2::ShowColors() {
  SetColor(Label1, QPalette::WindowText, View.QuestionColor);
  SetColor(Label2, QPalette::WindowText, View.FeedbackColor);
  SetColor(Label3, QPalette::WindowText, View.MarkerColor);
  SetColor(Edit1, QPalette::Text, View.AnswerColor);
}

// Shows the text as set: only what the user puts into the box is lower-cased.
void TForm2::SetAnswerBox(const std::string& Bytes) {
  const QValidator* LowerCase = Edit1->validator();
  Edit1->setValidator(nullptr);
  Edit1->setText(FromBytes(Bytes, CodePage));
  Edit1->setValidator(LowerCase);
}

QString TForm2::Line(const std::string& Bytes) const { return FromBytes(Bytes, CodePage); }

QString TForm2::Shown(const std::string& Bytes) const {
  return QString::fromStdString(
      DecodeFromCodePage(FirstCharacters(Bytes, CodePage, LineCharacters), CodePage));
}

void TForm2::Announce(const std::string& Text, const std::string& More) {
  if (Speech->Heard()) Speech->Announce(Line(Text), Line(More));
}

// The command sees the answer box as typed. A command that ended the work has
// told the program to end: nothing more is shown, and the answer is false.
template <typename TCommand>
bool TForm2::RunDrillCommand(TCommand Command) {
  bool Shown = false;
  ResultSettled = false;  // the result may change: a later exit asks again
  RunCommand([&] {
    View.AnswerBox = EncodeToCodePage(Edit1->text().toStdString(), CodePage);
    if constexpr (std::is_same_v<std::invoke_result_t<TCommand, TDrillView&>, bool>) {
      if (!Command(View)) return;
    } else {
      Command(View);
    }
    ShowView();
    Shown = true;
  });
  return Shown;
}

void TForm2::Edit1KeyPress(QChar& Key) {
  if (State.DisguiseOn) return;
  switch (Key.unicode()) {
    case Enter:
      // The result, where the compact view shows it, and the question of a new card.
      if (RunDrillCommand(CheckAnswer))
        Announce(View.FeedbackLine.empty() ? View.Marker : View.FeedbackLine,
                 State.HintStep == 1 ? View.QuestionLine : std::string());
      break;
    case Escape:
      ::EndProgram();
      break;
    case u' ':
      OpenDisguise();
      break;
    case u'1':
      if (RunDrillCommand(ShowAnswer)) Announce(View.FeedbackLine);
      break;
    case u'2':
      if (RunDrillCommand(ShowNote)) Announce(View.FeedbackLine);
      break;
    case u'0':
      if (RunDrillCommand(MarkLearned)) Announce(View.QuestionLine);
      break;
    default:
      return;  // typed into the answer box
  }
  Key = QChar();
}

void TForm2::BitBtn1Click() {
  // Under the disguise the decoy must vanish at once: no question, nothing saved.
  if (State.DisguiseOn || AskToSaveResult()) ::EndProgram();
}

// "Exiting. Write your result?": Yes writes the profile, No writes nothing; both
// settle the result. Cancel, or a save that failed with its error box, leaves the
// drill going on.
bool TForm2::AskToSaveResult() {
  bool Settled = false;
  RunCommand([&] {
    switch (AskToSave(this)) {
      case TSaveAnswer::Yes:
        SaveProfile(true);
        Settled = true;
        break;
      case TSaveAnswer::No:
        SaveProfile(false);
        Settled = true;
        break;
      case TSaveAnswer::Cancel:
        Edit1->setFocus();  // typing goes on where it stopped, and Esc quits again
        break;
    }
  });
  return Settled;
}

bool TForm2::SettleBeforeLogout(const std::function<bool()>& MayAsk) {
  // Nothing to save before the run or under the disguise, which the Exit button
  // also ends unsaved; a result settled once is not asked for again.
  if (!isVisible() || State.DisguiseOn || ResultSettled) return true;
  if (MayAsk()) {
    ResultSettled = AskToSaveResult();
    return ResultSettled;
  }
  // The session ends without the user: the question's default answer, Yes, so
  // that the drill's progress is not lost. A failed write cancels the logout,
  // which at least tells the session manager that something was not saved.
  try {
    SaveProfile(true);
    ResultSettled = true;
  } catch (const EFileError& Error) {
    qWarning("wordstrip: the result was not written at logout: %s.", Error.what());
  }
  return ResultSettled;
}

void TForm2::BitBtn1KeyPress(QChar& Key) {
  if (Key != u'&') return;
  Key = QChar();
  CloseDisguise();
}

void TForm2::OpenDisguise() {
  ::OpenDisguise(View, SavedCaptions);
  ShowView();
  BitBtn1->setFocus();
  NameForScreenReaders();  // once the answer box has lost the focus
  Announce(View.FeedbackLine, View.QuestionLine);
}

void TForm2::CloseDisguise() {
  ::CloseDisguise(View, SavedCaptions);
  ShowView();
  NameForScreenReaders();  // before the answer box is named with the focus
  Edit1->setFocus();
  Announce(View.FeedbackLine, View.QuestionLine);
}

// The window goes by the program's name and the answer box says what it is for,
// except while the disguise shows: then the window goes by the decoy's status
// line and the answer box by no name, so that nothing of the drill is heard.
void TForm2::NameForScreenReaders() {
  const bool Drill = !State.DisguiseOn;
  setAccessibleName(Drill ? ApplicationTitle() : Line(View.FeedbackLine));
  Edit1->setAccessibleName(Drill ? QStringLiteral("answer") : QString());
  Edit1->setAccessibleDescription(
      Drill ? QStringLiteral("Type the translation, then Enter. 1 shows the answer, 2 the note, "
                             "0 marks the word as learned, Esc quits.")
            : QString());
}

bool TForm2::eventFilter(QObject* Watched, QEvent* Event) {
  // The first question waits until the screen reader has presented the window
  // and the answer box that its showing puts the focus in: it would cut the
  // question short otherwise.
  if (Event->type() == QEvent::FocusIn && Watched == Edit1 && QuestionPending) {
    QuestionPending = false;
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (!State.DisguiseOn) Announce(View.QuestionLine);
        },
        Qt::QueuedConnection);
  }
  if (Event->type() == QEvent::KeyPress && (Watched == Edit1 || Watched == BitBtn1)) {
    const auto* KeyEvent = static_cast<QKeyEvent*>(Event);
    QChar Key = TypedChar(KeyEvent);
    // "&" is Shift+7 in the US layout; the same key closes the disguise in any layout.
    if (Watched == BitBtn1 && IsShiftSevenKey(*KeyEvent)) Key = u'&';
    if (Key.isNull()) return false;
    if (Watched == Edit1)
      Edit1KeyPress(Key);
    else
      BitBtn1KeyPress(Key);
    return Key.isNull();  // a consumed key never reaches the control
  }
  return QWidget::eventFilter(Watched, Event);
}

// The frame's close box, Alt+F4, a taskbar's Close and the end of a session ask
// as the Exit button does.
void TForm2::closeEvent(QCloseEvent* Event) {
  if (ResultSettled || State.DisguiseOn || AskToSaveResult()) {
    Event->accept();
    ::EndProgram();
  } else {
    Event->ignore();
  }
}
