// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The drill window and its disguise screen: layout in both views, which command
// each key reaches and how each field of the view is shown, the Exit question and
// the word list's code page, driven through the real widgets with the real host,
// offscreen. The drill's rules themselves are tested in the core.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/common.h"
#include "tests/support/fileseam.h"
#include "tests/support/support.h"
#include "tests/ui/uitest.h"
#include "ui/announce.h"
#include "ui/host.h"
#include "ui/strip.h"

namespace {

const QString Black = QColor(0, 0, 0).name();
const QString Red = QColor(255, 0, 0).name();
const QString Green = QColor(0, 128, 0).name();
const QString Gray = QColor(128, 128, 128).name();
const QString Silver = QColor(192, 192, 192).name();

// One run in progress: a word list and profile in a scratch folder, the windows,
// and the drill window showing its first card.
struct TDrill {
  TTempDir Dir;
  std::unique_ptr<TWindows> W;

  TDrill(const std::string& WordList, const std::string& Profile, bool Compact = false,
         const char* ModeButton = "RadioButton1")
      : W(std::make_unique<TWindows>()) {
    Dir.Write("words.txt", WordList);
    Dir.Write("vorn", Profile);
    if (Compact) QTest::mouseClick(W->Setup<QPushButton>("Button4"), Qt::LeftButton);
    QTest::mouseClick(W->Setup<QRadioButton>(ModeButton), Qt::LeftButton);
    Boxes = W->Run(Dir.File("words.txt"), Dir.File("vorn"));
  }
  QList<TBoxSeen> Boxes;

  void Type(const QString& Text) { TypeText(W->AnswerBox(), Text); }
  void Key(Qt::Key K) { QTest::keyClick(W->AnswerBox(), K); }
  std::string Profile() const { return Dir.Exists("vorn") ? Dir.Read("vorn") : "<none>"; }
};

// A word list whose answers depend on the question, as the draw is random.
const std::string TwoWords = "cat_kot\r\ndog_pyos\r\n";
QString AnswerTo(const QString& Question) {
  return Question == QLatin1String("cat") ? QStringLiteral("kot") : QStringLiteral("pyos");
}

// Answers the card of TwoWords right; returns its question.
QString AnswerRight(TDrill& D) {
  const QString Asked = D.W->Question()->text();
  D.Type(AnswerTo(Asked));
  D.Key(Qt::Key_Return);
  return Asked;
}
// The profile of TwoWords, once saved after that right answer.
std::string SavedAfter(const QString& Asked) { return Asked == "cat" ? "\x06\x07" : "\x07\x06"; }

// A run of TwoWords whose profile's folder went away after the start: saving fails.
struct TLostProfileFolder {
  TTempDir Dir;
  TWindows W;
  TLostProfileFolder() {
    std::filesystem::create_directory(Dir.Path() / "sub");
    Dir.Write("words.txt", TwoWords);
    Dir.Write("sub/vorn", "\x07\x07");
    Boxes = W.Run(Dir.File("words.txt"), Dir.File("sub/vorn")).size();
    std::filesystem::remove_all(Dir.Path() / "sub");
  }
  qsizetype Boxes = 0;
};

// The command a key reached, told by the mark each leaves on this fixture: a
// wrong answer in the box, nothing learned yet, the Exit question cancelled.
QString CommandReached(TDrill& D, const QString& Key, const std::function<void()>& Press) {
  const TTrainingState Before = State;
  const QString Box = D.W->AnswerBox()->text();
  const QString Question = D.W->Question()->text();
  const QString Feedback = D.W->Feedback()->text();
  TBoxAnswerer Answerer({"Cancel"});
  const int Loop = RunInEventLoop(Press);
  const auto Learned = [](const TTrainingState& S) {
    for (int I = 1; I <= S.EntryCount; ++I)
      if (S.Items[I].Score == 0) return true;
    return false;
  };
  const QString Shown = D.W->Feedback()->text();
  if (Answerer.Texts().contains(QStringLiteral("Exiting. Write your result?"))) return "AskToSave";
  if (!Answerer.Seen.isEmpty()) return "a box: " + Answerer.Texts().join(u'|');
  if (Loop == EndedProgram) return "EndProgram";
  if (!Before.DisguiseOn && State.DisguiseOn) return "OpenDisguise";
  if (Before.DisguiseOn && !State.DisguiseOn) return "CloseDisguise";
  if (State.HintStep != Before.HintStep) return "CheckAnswer";
  if (Learned(State) && !Learned(Before)) return "MarkLearned";
  if (Shown != Feedback && Shown == QString::fromStdString(State.Answer)) return "ShowAnswer";
  if (Shown != Feedback && Shown == QString::fromStdString(State.Note)) return "ShowNote";
  // Without the disguise, the lines of the last one (none yet) come back.
  if (D.W->AnswerBox()->text().isEmpty() && D.W->Question()->text().isEmpty() &&
      !Question.isEmpty())
    return "CloseDisguise";
  if (D.W->AnswerBox()->text() == Box + Key) return "typed";
  if (D.W->AnswerBox()->text() == Box && D.W->Question()->text() == Question && Shown == Feedback)
    return "nothing";
  return "something else";
}

// Every field of the sample list's entries: questions, answers, notes and hints.
std::vector<std::string> SampleFields() {
  const std::string Bytes = FileBytes(WORDSTRIP_SOURCE_DIR "/data/words.txt");
  std::vector<std::string> Fields;
  std::string Field;
  for (const char C : Bytes) {
    if (C == '_' || C == '\r' || C == '\n') {
      if (!Field.empty()) Fields.push_back(Field);
      Field.clear();
    } else {
      Field += C;
    }
  }
  return Fields;
}

// Text repeated up to Size bytes.
std::string Repeated(const std::string& Text, std::size_t Size) {
  std::string Result;
  while (Result.size() < Size) Result += Text;
  return Result;
}
}  // namespace

class DrillWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void windowAsLaidOut_data() {
    QTest::addColumn<bool>("Compact");
    QTest::addColumn<QSize>("Size");
    QTest::newRow("normal") << false << QSize(638, 28);
    QTest::newRow("compact") << true << QSize(515, 22);
  }
  void windowAsLaidOut() {
    QFETCH(bool, Compact);
    QFETCH(QSize, Size);
    TDrill D(TwoWords, "\x07\x07", Compact);
    QCOMPARE(D.W->Form2.windowTitle(), QStringLiteral(" "));
    QCOMPARE(D.W->Form2.pos(), QPoint(146, 212));
    QCOMPARE(D.W->Form2.size(), Size);
    QCOMPARE(D.W->Form2.minimumSize(), D.W->Form2.maximumSize());
    QCOMPARE(D.W->Form2.windowType(), Qt::Window);
    QVERIFY(D.W->Form2.windowFlags().testFlag(Qt::CustomizeWindowHint));
    QVERIFY(D.W->Form2.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!D.W->Form2.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!D.W->Form2.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(D.W->Form2.font().pixelSize(), 11);
  }

  // Left, top, width and height as laid out; a label's width follows its text.
  void controlsAsLaidOut_data() {
    QTest::addColumn<bool>("Compact");
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QRect>("Place");
    QTest::addColumn<int>("FontHeight");
    QTest::addColumn<QString>("Color");
    QTest::newRow("normal Label2") << false << "Label2" << QRect(3, 0, 0, 20) << 17 << Black;
    QTest::newRow("normal Label3") << false << "Label3" << QRect(240, 0, 0, 13) << 11 << Black;
    QTest::newRow("normal Edit1") << false << "Edit1" << QRect(348, 0, 121, 28) << 17 << Black;
    QTest::newRow("normal Label1") << false << "Label1" << QRect(474, 0, 0, 20) << 17 << Black;
    QTest::newRow("normal BitBtn1") << false << "BitBtn1" << QRect(595, -1, 43, 28) << 11 << "";
    QTest::newRow("compact Label2") << true << "Label2" << QRect(3, 0, 0, 20) << 11 << Gray;
    QTest::newRow("compact Label3") << true << "Label3" << QRect(240, 0, 0, 13) << 11 << Black;
    QTest::newRow("compact Edit1") << true << "Edit1" << QRect(258, 0, 121, 21) << 11 << Gray;
    QTest::newRow("compact Label1") << true << "Label1" << QRect(384, 0, 0, 20) << 11 << Gray;
    QTest::newRow("compact BitBtn1") << true << "BitBtn1" << QRect(472, -1, 43, 22) << 11 << "";
  }
  void controlsAsLaidOut() {
    QFETCH(bool, Compact);
    QFETCH(QString, Name);
    QFETCH(QRect, Place);
    QFETCH(int, FontHeight);
    QFETCH(QString, Color);
    TDrill D(TwoWords, "\x07\x07", Compact);
    QWidget* Control = D.W->Drill<QWidget>(Name.toLatin1().constData());
    QVERIFY(Control != nullptr);
    QCOMPARE(Control->pos(), Place.topLeft());
    if (qobject_cast<QLabel*>(Control) != nullptr) {
      QCOMPARE(Control->width(), Control->sizeHint().width());  // fitted to its text
      QCOMPARE(Control->height(), Place.height());              // whatever the font's line height
    } else {
      QCOMPARE(Control->size(), Place.size());
    }
    QCOMPARE(Control->font().pixelSize(), FontHeight);
    QCOMPARE(Control->font().families(), AskedFamilies());
    if (!Color.isEmpty()) QCOMPARE(TextColor(Control).name(), Color);
  }

  // The rooms that wordstrip-import --check measures a list's texts against are
  // the rooms the window's lines leave, one pixel to spare.
  void roomsAreTheWindows_data() {
    QTest::addColumn<bool>("Compact");
    QTest::newRow("normal") << false;
    QTest::newRow("compact") << true;
  }
  void roomsAreTheWindows() {
    QFETCH(bool, Compact);
    TDrill D(TwoWords, "\x07\x07", Compact);
    const TLineRooms Rooms = LineRooms(Compact);
    QCOMPARE(Rooms.Question, TextRoom(D.W->Question(), D.W->ExitButton()) - 1);
    QCOMPARE(Rooms.AnswerBox, TextRoom(D.W->AnswerBox()) - 1);
    QWidget* FeedbackEnd = Compact ? static_cast<QWidget*>(D.W->Marker()) : D.W->AnswerBox();
    QCOMPARE(Rooms.Feedback, TextRoom(D.W->Feedback(), FeedbackEnd) - 1);
    QCOMPARE(Rooms.FontHeight, D.W->Question()->font().pixelSize());
  }

  void waitsHiddenWithEmptyLines() {
    TWindows W;
    QVERIFY(!W.Form2.isVisible());
    QCOMPARE(W.Feedback()->geometry(), QRect(3, 0, 4, 20));
    QCOMPARE(W.Question()->geometry(), QRect(474, 0, 4, 20));
    QCOMPARE(W.Marker()->geometry(), QRect(240, 0, 9, 13));
    QCOMPARE(W.Marker()->text(), QStringLiteral("   "));
    QCOMPARE(W.Question()->text(), QString());
    QCOMPARE(TextColor(W.Feedback()).name(), Black);
  }

  void startsWithTheFirstCard() {
    TDrill D(TwoWords, "\x07\x07");
    QCOMPARE(D.Boxes.size(), 0);
    QVERIFY(D.W->Question()->text() == "cat" || D.W->Question()->text() == "dog");
    QCOMPARE(D.W->Feedback()->text(), QStringLiteral("?"));
    QCOMPARE(D.W->Marker()->text(), QStringLiteral("   "));
    QCOMPARE(D.W->AnswerBox()->text(), QString());
    QCOMPARE(D.W->AnswerBox()->palette().color(QPalette::Base).name(), Silver);
    QCOMPARE(D.W->Form2.focusWidget(), D.W->AnswerBox());
    QTest::keyClick(D.W->AnswerBox(), Qt::Key_Tab);
    QCOMPARE(D.W->Form2.focusWidget(), D.W->ExitButton());
    QTest::keyClick(D.W->ExitButton(), Qt::Key_Tab);
    QCOMPARE(D.W->Form2.focusWidget(), D.W->AnswerBox());
  }

  // Which command each key reaches, with the disguise off and on. The drill's
  // rules are the core's; here each command is known by the mark it leaves.
  void keyReachesItsCommand_data() {
    QTest::addColumn<QString>("Target");
    QTest::addColumn<QString>("Key");
    QTest::addColumn<bool>("Disguised");
    QTest::addColumn<QString>("Command");
    QTest::addColumn<QString>("Focus");  // empty once the program has ended
    const struct {
      const char* Name;
      const char* Target;
      const char* Key;
      bool Disguised;
      const char* Command;
      const char* Focus;
    } Rows[] = {
        {"Enter", "Edit1", "Return", false, "CheckAnswer", "Edit1"},
        {"keypad Enter", "Edit1", "Enter", false, "CheckAnswer", "Edit1"},
        {"Esc", "Edit1", "Escape", false, "EndProgram", ""},
        {"Space", "Edit1", " ", false, "OpenDisguise", "BitBtn1"},
        {"1", "Edit1", "1", false, "ShowAnswer", "Edit1"},
        {"2", "Edit1", "2", false, "ShowNote", "Edit1"},
        {"0", "Edit1", "0", false, "MarkLearned", "Edit1"},
        {"a letter", "Edit1", "a", false, "typed", "Edit1"},
        {"Exit clicked", "BitBtn1", "click", false, "AskToSave", "Edit1"},
        {"Enter on Exit", "BitBtn1", "Return", false, "AskToSave", "Edit1"},
        {"Space on Exit", "BitBtn1", " ", false, "AskToSave", "Edit1"},
        {"& on Exit", "BitBtn1", "&", false, "CloseDisguise", "Edit1"},
        {"disguised Enter", "Edit1", "Return", true, "nothing", "BitBtn1"},
        {"disguised Esc", "Edit1", "Escape", true, "nothing", "BitBtn1"},
        {"disguised Space", "Edit1", " ", true, "nothing", "BitBtn1"},
        {"disguised 1", "Edit1", "1", true, "nothing", "BitBtn1"},
        {"disguised 2", "Edit1", "2", true, "nothing", "BitBtn1"},
        {"disguised 0", "Edit1", "0", true, "nothing", "BitBtn1"},
        {"disguised Exit clicked", "BitBtn1", "click", true, "EndProgram", ""},
        {"disguised Enter on Exit", "BitBtn1", "Return", true, "EndProgram", ""},
        {"disguised Space on Exit", "BitBtn1", " ", true, "EndProgram", ""},
        {"disguised & on Exit", "BitBtn1", "&", true, "CloseDisguise", "Edit1"},
        {"close box", "Form2", "close", false, "AskToSave", "Edit1"},
        {"disguised close box", "Form2", "close", true, "EndProgram", ""},
    };
    for (const auto& Row : Rows)
      QTest::newRow(Row.Name) << Row.Target << Row.Key << Row.Disguised << Row.Command << Row.Focus;
  }
  void keyReachesItsCommand() {
    QFETCH(QString, Target);
    QFETCH(QString, Key);
    QFETCH(bool, Disguised);
    QFETCH(QString, Command);
    QFETCH(QString, Focus);
    TDrill D("one_uno_number_hint\r\ntwo_dos_note_hint\r\n", "\x07\x07");
    D.Type("x");  // a wrong answer waits in the box
    if (Disguised) D.Type(" ");
    QWidget* Widget = Target == QLatin1String("Form2")
                          ? &D.W->Form2
                          : D.W->Drill<QWidget>(Target.toLatin1().constData());
    const auto Press = [&] {
      if (Key == QLatin1String("close"))
        Widget->close();
      else if (Key == QLatin1String("click"))
        QTest::mouseClick(Widget, Qt::LeftButton);
      else if (Key == QLatin1String("Return"))
        QTest::keyClick(Widget, Qt::Key_Return);
      else if (Key == QLatin1String("Enter"))
        QTest::keyClick(Widget, Qt::Key_Enter, Qt::KeypadModifier);
      else if (Key == QLatin1String("Escape"))
        QTest::keyClick(Widget, Qt::Key_Escape);
      else
        QTest::keyClick(Widget, Key.front().toLatin1());
    };
    const std::string Profile = D.Profile();
    QCOMPARE(CommandReached(D, Key, Press), Command);
    QCOMPARE(D.Profile(), Profile);  // no key saves; the question was cancelled
    QCOMPARE(D.W->Form2.isVisible(), !Focus.isEmpty());
    if (!Focus.isEmpty()) QCOMPARE(D.W->Form2.focusWidget()->objectName(), Focus);
  }

  // Each field of the view lands on its widget: text, colour, whether it takes input.
  void viewFieldReachesItsWidget_data() {
    QTest::addColumn<QString>("Field");
    QTest::addColumn<QString>("Widget");
    QTest::addColumn<QString>("Shown");
    const struct {
      const char* Field;
      const char* Widget;
      QString Shown;
    } Rows[] = {
        {"QuestionLine", "Label1", "text:question"},
        {"FeedbackLine", "Label2", "text:feedback"},
        {"Marker", "Label3", "text:[+]"},
        {"AnswerBox", "Edit1", "text:WP  04:7.35"},  // as set: only typing is lower-cased
        {"QuestionColor", "Label1", "color:" + Red},
        {"FeedbackColor", "Label2", "color:" + Green},
        {"MarkerColor", "Label3", "color:" + Gray},
        {"AnswerColor", "Edit1", "color:" + Silver},
        {"AnswerBoxEnabled", "Edit1", "enabled:false"},
    };
    for (const auto& Row : Rows) QTest::newRow(Row.Field) << Row.Field << Row.Widget << Row.Shown;
  }
  void viewFieldReachesItsWidget() {
    QFETCH(QString, Field);
    QFETCH(QString, Widget);
    QFETCH(QString, Shown);
    TDrill D(TwoWords, "\x07\x07");
    TForm2& Form2 = D.W->Form2;
    TDrillView& View = Form2.View;
    const QString Value = Shown.section(u':', 1);
    const std::string Text = Value.toStdString();
    const std::map<QString, std::function<void()>> Set = {
        {"QuestionLine", [&] { View.QuestionLine = Text; }},
        {"FeedbackLine", [&] { View.FeedbackLine = Text; }},
        {"Marker", [&] { View.Marker = Text; }},
        {"AnswerBox", [&] { View.AnswerBox = Text; }},
        {"QuestionColor", [&] { View.QuestionColor = TColor::Red; }},
        {"FeedbackColor", [&] { View.FeedbackColor = TColor::Green; }},
        {"MarkerColor", [&] { View.MarkerColor = TColor::Gray; }},
        {"AnswerColor", [&] { View.AnswerColor = TColor::Silver; }},
        {"AnswerBoxEnabled", [&] { View.AnswerBoxEnabled = false; }},
    };
    Set.at(Field)();
    Form2.ShowView();
    QWidget* Control = D.W->Drill<QWidget>(Widget.toLatin1().constData());
    const QString Property = Shown.section(u':', 0, 0);
    if (Property == QLatin1String("text")) {
      const auto* Label = qobject_cast<QLabel*>(Control);
      QCOMPARE(Label != nullptr ? Label->text() : D.W->AnswerBox()->text(), Value);
    } else if (Property == QLatin1String("color")) {
      QCOMPARE(TextColor(Control).name(), Value);
    } else {
      QCOMPARE(Control->isEnabled(), Value == QLatin1String("true"));
    }
  }

  // A command that ended the work told the program to end: the window shows nothing more.
  void nothingIsShownOnceTheWorkEnds() {
    TDrill D("one_uno\r\n", "\x01");
    TBoxAnswerer Answerer({"OK"});
    QCOMPARE(RunInEventLoop([&] {
               D.Type("uno");
               D.Key(Qt::Key_Return);
             }),
             int(EndedProgram));
    QCOMPARE(Answerer.Seen.size(), 1);
    QCOMPARE(Answerer.Seen.front().Parent, QStringLiteral("Form2"));
    QVERIFY(!D.W->Form2.isVisible());
    QCOMPARE(D.W->Question()->text(), QStringLiteral("one"));
    QCOMPARE(D.W->Feedback()->text(), QStringLiteral("?"));
  }

  // The end of the work where the profile can be neither erased nor reset: the
  // error box comes first, then the program ends all the same.
  void anEndThatCannotEraseShowsTheErrorThenEnds() {
    TDrill D("one_uno\r\n", "\x01");
    TFileSeam Seam;
    Seam.Fail(TFileOp::Unlinkat, 1, EIO);
    TBoxAnswerer Answerer({"OK", "OK"});
    QCOMPARE(RunInEventLoop([&] {
               D.Type("uno");
               D.Key(Qt::Key_Return);
             }),
             int(EndedProgram));
    QCOMPARE(Answerer.Texts(), (QStringList{"work's over. erasing profile", "I/O error 5."}));
    QCOMPARE(Answerer.Seen[1].Icon, QMessageBox::Critical);
    QCOMPARE(D.Profile(), std::string("\x01"));
  }

  // A click, or Enter or Space while the Exit button has the focus.
  void exitAsks_data() {
    QTest::addColumn<int>("Key");
    QTest::newRow("click") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  void exitAsks() {
    QFETCH(int, Key);
    TDrill D(TwoWords, "\x07\x07");
    TBoxAnswerer Answerer({"Cancel"});
    if (Key == 0)
      QTest::mouseClick(D.W->ExitButton(), Qt::LeftButton);
    else
      QTest::keyClick(D.W->ExitButton(), Qt::Key(Key));
    QCOMPARE(Answerer.Seen.size(), 1);
    const TBoxSeen& Box = Answerer.Seen.front();
    QCOMPARE(Box.Title, QStringLiteral("Confirm"));
    QCOMPARE(Box.Text, QStringLiteral("Exiting. Write your result?"));
    QCOMPARE(Box.Icon, QMessageBox::Question);
    QCOMPARE(Box.Buttons, (QStringList{"&Yes", "&No", "Cancel"}));
    QCOMPARE(Box.DefaultButton, QStringLiteral("&Yes"));
    QVERIFY(Box.Centred);
    QCOMPARE(Box.Parent, QStringLiteral("Form2"));
  }

  // How the question is answered, and what it does to the run and the profile,
  // asked by the Exit button or by the window's close box.
  void exitAnswers_data() {
    QTest::addColumn<bool>("CloseBox");
    QTest::addColumn<QString>("Answer");
    QTest::addColumn<bool>("Ends");
    QTest::addColumn<bool>("Saves");
    QTest::newRow("Yes") << false << "&Yes" << true << true;
    QTest::newRow("Enter is Yes") << false << "<Return>" << true << true;
    QTest::newRow("No") << false << "&No" << true << false;
    QTest::newRow("Cancel") << false << "Cancel" << false << false;
    QTest::newRow("Esc is Cancel") << false << "<Escape>" << false << false;
    QTest::newRow("close box is Cancel") << false << "<Close>" << false << false;
    QTest::newRow("window closed, Yes") << true << "&Yes" << true << true;
    QTest::newRow("window closed, No") << true << "&No" << true << false;
    QTest::newRow("window closed, Cancel") << true << "Cancel" << false << false;
  }
  void exitAnswers() {
    QFETCH(bool, CloseBox);
    QFETCH(QString, Answer);
    QFETCH(bool, Ends);
    QFETCH(bool, Saves);
    TDrill D(TwoWords, "\x07\x07");
    const QString Asked = AnswerRight(D);
    const QString Next = D.W->Question()->text();
    D.Type("abc");
    D.Key(Qt::Key_Left);
    TBoxAnswerer Answerer({Answer});
    const int Result = RunInEventLoop([&] {
      if (CloseBox)
        D.W->Form2.close();
      else
        QTest::mouseClick(D.W->ExitButton(), Qt::LeftButton);
    });
    QCOMPARE(Answerer.Seen.size(), 1);
    QCOMPARE(Answerer.Seen.front().Text, QStringLiteral("Exiting. Write your result?"));
    QCOMPARE(Result, Ends ? int(EndedProgram) : int(StillRunning));
    const std::string Saved = SavedAfter(Asked);
    QCOMPARE(D.Profile(), Saves ? Saved : std::string("\x07\x07"));
    QCOMPARE(D.W->Form2.isVisible(), !Ends);
    if (!Ends) {  // the drill goes on where it stood, typing into the answer box
      QCOMPARE(D.W->Question()->text(), Next);
      QCOMPARE(D.W->AnswerBox()->text(), QStringLiteral("abc"));
      QCOMPARE(D.W->Form2.focusWidget(), D.W->AnswerBox());
      QCOMPARE(D.W->AnswerBox()->cursorPosition(), 2);
      QVERIFY(!D.W->AnswerBox()->hasSelectedText());
    }
  }

  // At a logout the session manager lets the program settle its result first;
  // the session's end then closes the window without another question.
  void logoutSettlesTheResult_data() {
    QTest::addColumn<bool>("MayAsk");
    QTest::addColumn<bool>("Disguised");
    QTest::addColumn<QString>("Answer");
    QTest::addColumn<bool>("GoesOn");  // the logout, as the program answers it
    QTest::addColumn<bool>("Saves");
    QTest::newRow("asked, Yes") << true << false << "&Yes" << true << true;
    QTest::newRow("asked, No") << true << false << "&No" << true << false;
    QTest::newRow("asked, Cancel") << true << false << "Cancel" << false << false;
    // Nobody to ask: the question's default answer, so that the drill is not lost.
    QTest::newRow("not allowed to ask") << false << false << "" << true << true;
    QTest::newRow("disguised") << true << true << "" << true << false;
  }
  void logoutSettlesTheResult() {
    QFETCH(bool, MayAsk);
    QFETCH(bool, Disguised);
    QFETCH(QString, Answer);
    QFETCH(bool, GoesOn);
    QFETCH(bool, Saves);
    TDrill D(TwoWords, "\x07\x07");
    const QString Asked = AnswerRight(D);
    if (Disguised) D.Type(" ");
    TBoxAnswerer Answerer({Answer});
    QCOMPARE(D.W->Form2.SettleBeforeLogout([&] { return MayAsk; }), GoesOn);
    QCOMPARE(Answerer.Texts(),
             Answer.isEmpty() ? QStringList() : QStringList{"Exiting. Write your result?"});
    const std::string Saved = SavedAfter(Asked);
    QCOMPARE(D.Profile(), Saves ? Saved : std::string("\x07\x07"));
    if (!GoesOn) {  // the drill goes on, and the close box asks again
      QCOMPARE(D.W->Form2.focusWidget(), D.W->AnswerBox());
      QCOMPARE(RunInEventLoop([&] { D.W->Form2.close(); }), int(StillRunning));
      QCOMPARE(Answerer.Seen.size(), 2);
      return;
    }
    // The session manager's end of the program: Qt's quit, which closes the windows.
    QCOMPARE(RunInEventLoop([] {
               QEvent Quit(QEvent::Quit);
               QCoreApplication::sendEvent(qApp, &Quit);
             }),
             int(EndedProgram));
    QCOMPARE(Answerer.Seen.size(), Answer.isEmpty() ? 0 : 1);
    QCOMPARE(D.Profile(), Saves ? Saved : std::string("\x07\x07"));
  }

  // Quit without a logout's question first (a session manager that only ends the
  // program): the window asks as its close box does.
  void quitAsks() {
    TDrill D(TwoWords, "\x07\x07");
    TBoxAnswerer Answerer({"Cancel"});
    QCOMPARE(RunInEventLoop([] {
               QEvent Quit(QEvent::Quit);
               QCoreApplication::sendEvent(qApp, &Quit);
             }),
             int(StillRunning));
    QCOMPARE(Answerer.Texts(), QStringList{"Exiting. Write your result?"});
    QVERIFY(D.W->Form2.isVisible());
  }

  // Nobody to ask and the profile cannot be written: the logout is cancelled, so
  // that the session manager knows, and the drill goes on.
  void logoutCancelledWhenTheResultCannotBeWritten() {
    TLostProfileFolder Run;
    QCOMPARE(Run.Boxes, 0);
    TBoxAnswerer Answerer;
    QVERIFY(!Run.W.Form2.SettleBeforeLogout([] { return false; }));
    QCOMPARE(Answerer.Seen.size(), 0);
    QVERIFY(Run.W.Form2.isVisible());
  }

  // A result settled at a logout that did not happen is asked for again once the
  // drill has changed it.
  void drillKeyAfterALogoutAsksAgain() {
    TDrill D(TwoWords, "\x07\x07");
    TBoxAnswerer Answerer({"&No", "Cancel"});
    QVERIFY(D.W->Form2.SettleBeforeLogout([] { return true; }));
    AnswerRight(D);
    QCOMPARE(RunInEventLoop([&] { D.W->Form2.close(); }), int(StillRunning));
    QCOMPARE(Answerer.Seen.size(), 2);
  }

  // The profile's folder went away: the error box, and the drill goes on.
  void failedSaveKeepsTheDrill() {
    TLostProfileFolder Run;
    QCOMPARE(Run.Boxes, 0);
    TWindows& W = Run.W;
    TBoxAnswerer Answerer({"&Yes", "OK", "&No"});
    QCOMPARE(RunInEventLoop([&] { QTest::mouseClick(W.ExitButton(), Qt::LeftButton); }),
             int(StillRunning));
    QCOMPARE(Answerer.Texts(), (QStringList{"Exiting. Write your result?", "File not found."}));
    QCOMPARE(Answerer.Seen[1].Icon, QMessageBox::Critical);
    QCOMPARE(Answerer.Seen[1].Title, ApplicationTitle());
    QCOMPARE(Answerer.Seen[1].Parent, QStringLiteral("Form2"));
    QVERIFY(W.Form2.isVisible());
    // The user may try Exit again.
    QCOMPARE(RunInEventLoop([&] { QTest::mouseClick(W.ExitButton(), Qt::LeftButton); }),
             int(EndedProgram));
  }

  // The key that types "&" in the US layout, Shift with the 7 of the digit row,
  // closes the disguise in any layout; Russian makes it "?". The key code is X11's
  // and Wayland's; offscreen and elsewhere there is none, and "&" itself counts.
  void shiftSevenClosesTheDisguise_data() {
    QTest::addColumn<int>("Key");
    QTest::addColumn<int>("Modifiers");
    QTest::addColumn<int>("KeyCode");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("Closes");
    const int Shift = Qt::ShiftModifier;
    QTest::newRow("US layout") << int(Qt::Key_Ampersand) << Shift << 16 << "&" << true;
    QTest::newRow("Russian layout") << int(Qt::Key_Question) << Shift << 16 << "?" << true;
    QTest::newRow("& without a key code") << int(Qt::Key_Ampersand) << Shift << 0 << "&" << true;
    QTest::newRow("7 without Shift") << int(Qt::Key_7) << 0 << 16 << "7" << false;
    QTest::newRow("? of another key") << int(Qt::Key_Question) << Shift << 61 << "?" << false;
    QTest::newRow("Ctrl+Shift+7") << int(Qt::Key_Ampersand) << (Shift | int(Qt::ControlModifier))
                                  << 16 << "" << false;
  }
  void shiftSevenClosesTheDisguise() {
    QFETCH(int, Key);
    QFETCH(int, Modifiers);
    QFETCH(int, KeyCode);
    QFETCH(QString, Text);
    QFETCH(bool, Closes);
    TDrill D("one_uno\r\n", "\x07");
    const QString Asked = D.W->Question()->text();
    D.Type(" ");
    QVERIFY(State.DisguiseOn);
    QKeyEvent Press(QEvent::KeyPress, Key, Qt::KeyboardModifiers(Modifiers),
                    static_cast<quint32>(KeyCode), 0, 0, Text);
    QApplication::sendEvent(D.W->ExitButton(), &Press);
    QCOMPARE(!State.DisguiseOn, Closes);
    QCOMPARE(D.W->Question()->text(), Closes ? Asked : QStringLiteral("state: ON"));
    QCOMPARE(D.W->Form2.focusWidget(), Closes ? static_cast<QWidget*>(D.W->AnswerBox())
                                              : static_cast<QWidget*>(D.W->ExitButton()));
  }

  // The answer box lower-cases whatever comes in, Cyrillic included.
  void answerBoxLowerCases_data() {
    QTest::addColumn<QString>("How");
    QTest::addColumn<QString>("Input");
    QTest::addColumn<QString>("Shown");
    QTest::newRow("typed") << "type"
                           << "CaT"
                           << "cat";
    QTest::newRow("typed Cyrillic")
        << "type" << QString::fromUtf8("КоТЁ") << QString::fromUtf8("котё");
    QTest::newRow("pasted by Ctrl+V")
        << "ctrl+v" << QString::fromUtf8("DoG Пёс") << QString::fromUtf8("dog пёс");
    QTest::newRow("pasted from the menu") << "paste"
                                          << "ABC123"
                                          << "abc123";
  }
  void answerBoxLowerCases() {
    QFETCH(QString, How);
    QFETCH(QString, Input);
    QFETCH(QString, Shown);
    TDrill D("one_uno\r\n", "\x07");
    if (How == QLatin1String("type")) {
      D.Type(Input);
    } else {
      QGuiApplication::clipboard()->setText(Input);
      if (How == QLatin1String("ctrl+v"))
        QTest::keyClick(D.W->AnswerBox(), Qt::Key_V, Qt::ControlModifier);
      else
        D.W->AnswerBox()->paste();
    }
    QCOMPARE(D.W->AnswerBox()->text(), Shown);
  }

  // The code page is chosen from the word list; answers are typed in Unicode.
  void codePages_data() {
    QTest::addColumn<QByteArray>("WordList");
    QTest::addColumn<QString>("ModeButton");
    QTest::addColumn<QString>("Question");
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Feedback");
    const QString Kot = QString::fromUtf8("кот");
    QTest::newRow("UTF-8, answered in Cyrillic")
        << QByteArray("cat_\xd0\xba\xd0\xbe\xd1\x82\r\n") << "RadioButton1"
        << "cat" << QString::fromUtf8("Кот") << "yes";
    QTest::newRow("UTF-8, asked in Cyrillic")
        << QByteArray("cat_\xd0\xba\xd0\xbe\xd1\x82\r\n") << "RadioButton2" << Kot << "cat"
        << "yes";
    QTest::newRow("Windows-1251, answered in Cyrillic")
        << QByteArray("cat_\xea\xee\xf2\r\n") << "RadioButton1"
        << "cat" << QString::fromUtf8("КОТ") << "yes";
    QTest::newRow("Windows-1251, asked in Cyrillic")
        << QByteArray("cat_\xea\xee\xf2\r\n") << "RadioButton2" << Kot << "cat"
        << "yes";
    QTest::newRow("Windows-1251, yo") << QByteArray("hedgehog_\xb8\xe6\r\n") << "RadioButton1"
                                      << "hedgehog" << QString::fromUtf8("Ёж") << "yes";
    QTest::newRow("Windows-1251, wrong Cyrillic")
        << QByteArray("cat_\xea\xee\xf2\r\n") << "RadioButton1"
        << "cat" << QString::fromUtf8("кит") << "NO!";
    // The code page has no smiley: no stand-in may match the "?" of the entry.
    QTest::newRow("Windows-1251, a character it cannot hold")
        << QByteArray("what_?\r\nbad_\xea\xee\xf2\r\n") << "RadioButton1"
        << "" << QString::fromUtf8("☺") << "NO!";
    QTest::newRow("UTF-8 holds every character")
        << QByteArray("smile_\xe2\x98\xba\r\n") << "RadioButton1"
        << "smile" << QString::fromUtf8("☺") << "yes";
  }
  void codePages() {
    QFETCH(QByteArray, WordList);
    QFETCH(QString, ModeButton);
    QFETCH(QString, Question);
    QFETCH(QString, Typed);
    QFETCH(QString, Feedback);
    TDrill D(WordList.toStdString(),
             std::string(static_cast<std::size_t>(WordList.count('\n')), '\x07'), false,
             ModeButton.toLatin1().constData());
    if (!Question.isEmpty()) {
      QCOMPARE(D.W->Question()->text(), Question);
    } else {
      while (D.W->Question()->text() != QLatin1String("what")) D.Type("0");  // learn the other
    }
    D.Type(Typed);
    QCOMPARE(D.W->AnswerBox()->text(), Typed.toLower());
    D.Key(Qt::Key_Return);
    QCOMPARE(D.W->Feedback()->text(), Feedback);
  }

  // A line's label gets only as much of its text as can show, and the window
  // looks exactly as with the whole text: every field of the sample list, and
  // long texts of the narrowest glyphs, accents and a long dictionary entry, on
  // both lines in both layouts.
  void cutLinesLookTheSame_data() {
    QTest::addColumn<bool>("Compact");
    QTest::newRow("normal") << false;
    QTest::newRow("compact") << true;
  }
  void cutLinesLookTheSame() {
    QFETCH(bool, Compact);
    std::vector<std::string> Texts = SampleFields();
    QVERIFY(Texts.size() > 300);
    Texts.push_back(Repeated("'", 1500));
    Texts.push_back(Repeated("il.|,:;!", 2000));
    Texts.push_back(Repeated("\xd0\xb5\xcc\x81", 3000));  // e and a combining acute accent
    Texts.push_back(Repeated(" ", 1500) + "end");
    Texts.push_back(
        Repeated("run: to move fast on foot - \xd0\xb1\xd0\xb5\xd0\xb6\xd0\xb0\xd1"
                 "\x82\xd1\x8c, \xd0\xb1\xd0\xb5\xd0\xb3; ran, run. ",
                 5000));
    TDrill D(TwoWords, "\x07\x07", Compact);
    TForm2& Form2 = D.W->Form2;
    const std::size_t Bound = Form2.LineCharacters;
    for (const std::string& Text : Texts) {
      Form2.View.QuestionLine = Form2.View.FeedbackLine = Text;
      Form2.LineCharacters = Bound;
      Form2.ShowView();
      const QImage Cut = Form2.grab().toImage();
      Form2.LineCharacters = std::numeric_limits<std::size_t>::max();
      Form2.ShowView();
      QVERIFY2(Form2.grab().toImage() == Cut, Text.substr(0, 40).c_str());
    }
    Form2.LineCharacters = Bound;
  }

  // A huge card, nearly the 1 MiB a list may hold: its question, note and
  // answer reach the labels as a bounded prefix, cut between characters; the screen reader hears
  // them whole and the answer is checked against the whole answer.
  void hugeLinesReachTheLabelsCut() {
    const std::string Question =
        Repeated("\xd0\xb2\xd0\xbe\xd0\xbf\xd1\x80\xd0\xbe\xd1\x81 ", 990000);
    const std::string Answer = Repeated("kot", 3000);
    const std::string Note =
        Repeated("\xd0\xb7\xd0\xb0\xd0\xbc\xd0\xb5\xd1\x82\xd0\xba\xd0\xb0 ", 40000);
    TDrill D(Question + "_" + Answer + "_" + Note + "\r\n", "\x07");
    QSignalSpy Said(D.W->Form2.findChild<TAnnouncer*>(), &TAnnouncer::Announced);
    const auto CutFrom = [](const QLabel* Label, const std::string& Whole) {
      const QString Shown = Label->text();
      return Shown.size() >= 638 && Shown.size() <= 2 * 638 &&
             QString::fromStdString(Whole).startsWith(Shown);
    };
    QCOMPARE(D.Boxes.size(), 0);
    QVERIFY(CutFrom(D.W->Question(), Question));
    D.Type("2");
    QVERIFY(CutFrom(D.W->Feedback(), Note));
    QCOMPARE(Said.last().at(0).toString(), QString::fromStdString(Note));
    D.Type("1");
    QVERIFY(CutFrom(D.W->Feedback(), Answer));
    QCOMPARE(Said.last().at(0).toString(), QString::fromStdString(Answer));
    D.Key(Qt::Key_Space);
    TypeText(D.W->ExitButton(), "&");
    QVERIFY(Said.last().at(0).toString().endsWith(QString::fromStdString(Question)));
    D.W->AnswerBox()->setText(QString::fromStdString(Answer));
    D.Key(Qt::Key_Return);
    QCOMPARE(D.W->Feedback()->text(), QStringLiteral("yes"));
    QVERIFY(CutFrom(D.W->Question(), Question));
  }
};

WORDSTRIP_UI_TEST_MAIN(DrillWindowTest)
#include "drill_window_test.moc"
