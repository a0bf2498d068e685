// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The drill window and its disguise screen: layout in both views, every drill
// key, the Exit question, and the word list's code page, driven through the real
// widgets with the real host, offscreen.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <memory>

#include "core/common.h"
#include "tests/support/fileseam.h"
#include "tests/support/support.h"
#include "tests/ui/uitest.h"
#include "ui/host.h"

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
    QCOMPARE(Control->font().families(), (QStringList{"Liberation Sans", "Arimo", "Arial"}));
    if (!Color.isEmpty()) QCOMPARE(TextColor(Control).name(), Color);
  }

  // The program's style draws what Fusion draws, the answer box's frame included,
  // pixel for pixel: with the focus in the box, in either view, after an answer,
  // disabled under the disguise, and with a long feedback line reaching under it.
  void windowPaintsAsFusion_data() {
    QTest::addColumn<bool>("Compact");
    QTest::addColumn<QString>("Step");
    QTest::newRow("first card") << false << "";
    QTest::newRow("compact") << true << "";
    QTest::newRow("answered") << false << "answer";
    QTest::newRow("disguised") << false << "disguise";
    QTest::newRow("compact disguised") << true << "disguise";
    QTest::newRow("feedback under the box") << false << "long feedback";
  }
  void windowPaintsAsFusion() {
    QFETCH(bool, Compact);
    QFETCH(QString, Step);
    TDrill D(TwoWords, "\x07\x07", Compact);
    D.W->Form2.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&D.W->Form2));
    QVERIFY(D.W->AnswerBox()->hasFocus());
    if (Step == "answer") {
      D.Type(AnswerTo(D.W->Question()->text()));
      D.Key(Qt::Key_Return);
    } else if (Step == "disguise") {
      D.Type(" ");
      QVERIFY(!D.W->AnswerBox()->isEnabled());
    } else if (Step == "long feedback") {
      QLabel* Feedback = D.W->Feedback();
      Feedback->setText(QString(60, u'\u00c9'));  // accents reach the box's round corners
      Feedback->adjustSize();
      QVERIFY(Feedback->geometry().intersects(D.W->AnswerBox()->geometry()));
    }
    const TPaintedTwice Painted = PaintInBothStyles(D.W->Form2);
    QCOMPARE(Painted.Program.size(), Painted.Fusion.size());
    QVERIFY(Painted.Program == Painted.Fusion);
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

  // Type the answer, press Enter: "yes" in green (the compact view: "[+]" in gray
  // in the marker), the next card, an empty box, and one correct answer fewer to
  // go once saved.
  void roadOfOneAnswer_data() {
    QTest::addColumn<bool>("Compact");
    QTest::addColumn<QString>("Feedback");
    QTest::addColumn<QString>("FeedbackColor");
    QTest::addColumn<QString>("Marker");
    QTest::addColumn<QString>("MarkerColor");
    QTest::newRow("normal") << false << "yes" << Green << "   " << Black;
    QTest::newRow("compact") << true << "" << Gray << "[+]" << Gray;
  }
  void roadOfOneAnswer() {
    QFETCH(bool, Compact);
    QFETCH(QString, Feedback);
    QFETCH(QString, FeedbackColor);
    QFETCH(QString, Marker);
    QFETCH(QString, MarkerColor);
    TDrill D(TwoWords, "\x07\x07", Compact);
    const QString Asked = D.W->Question()->text();
    D.Type(AnswerTo(Asked));
    QCOMPARE(D.W->AnswerBox()->text(), AnswerTo(Asked));
    D.Key(Qt::Key_Return);
    QCOMPARE(D.W->Feedback()->text(), Feedback);
    QCOMPARE(TextColor(D.W->Feedback()).name(), FeedbackColor);
    QCOMPARE(D.W->Marker()->text(), Marker);
    QCOMPARE(TextColor(D.W->Marker()).name(), MarkerColor);
    QCOMPARE(D.W->AnswerBox()->text(), QString());
    QVERIFY(D.W->Question()->text() == "cat" || D.W->Question()->text() == "dog");
    QCOMPARE(D.W->Form2.focusWidget(), D.W->AnswerBox());

    TBoxAnswerer Answerer({"&Yes"});
    QCOMPARE(RunInEventLoop([&] { QTest::mouseClick(D.W->ExitButton(), Qt::LeftButton); }),
             int(EndedProgram));
    QCOMPARE(D.Profile(), Asked == "cat" ? std::string("\x06\x07") : std::string("\x07\x06"));
  }

  // Each miss shows the next hint; the miss after the last hint gives the card up.
  void missesShowHintsThenGiveUp_data() {
    QTest::addColumn<bool>("Compact");
    QTest::addColumn<QString>("Color");
    QTest::addColumn<QString>("GivenUpFeedback");
    QTest::addColumn<QString>("GivenUpMarker");
    QTest::newRow("normal") << false << Red << "NO!"
                            << "   ";
    QTest::newRow("compact") << true << Gray << ""
                             << "<->";
  }
  void missesShowHintsThenGiveUp() {
    QFETCH(bool, Compact);
    QFETCH(QString, Color);
    QFETCH(QString, GivenUpFeedback);
    QFETCH(QString, GivenUpMarker);
    TDrill D("one_uno_number_first hint_second hint\r\n", "\x05", Compact);
    D.Type("dos");
    D.Key(Qt::Key_Return);
    QCOMPARE(D.W->Feedback()->text(), QStringLiteral("<-> 1  first hint"));
    QCOMPARE(TextColor(D.W->Feedback()).name(), Color);
    QCOMPARE(D.W->AnswerBox()->text(), QStringLiteral("dos"));  // kept for correcting
    D.Key(Qt::Key_Return);
    QCOMPARE(D.W->Feedback()->text(), QStringLiteral("<-> 2  second hint"));
    D.Key(Qt::Key_Return);
    QCOMPARE(D.W->Feedback()->text(), GivenUpFeedback);
    QCOMPARE(D.W->Marker()->text(), GivenUpMarker);
    QCOMPARE(TextColor(D.W->Feedback()).name(), Color);
    if (Compact) QCOMPARE(TextColor(D.W->Marker()).name(), Gray);
    QCOMPARE(D.W->AnswerBox()->text(), QString());
    QCOMPARE(D.W->Question()->text(), QStringLiteral("one"));
    QCOMPARE(int(State.Items[State.CurrentPos].Score), 7);  // a miss starts it over
  }

  // "1" and "2" show the answer and the note, and never reach the answer box.
  void revealKeys_data() {
    QTest::addColumn<QString>("Key");
    QTest::addColumn<QString>("Feedback");
    QTest::newRow("1 shows the answer") << "1"
                                        << "uno";
    QTest::newRow("2 shows the note") << "2"
                                      << "number";
  }
  void revealKeys() {
    QFETCH(QString, Key);
    QFETCH(QString, Feedback);
    TDrill D("one_uno_number_hint\r\n", "\x07");
    D.Type("x");
    D.Key(Qt::Key_Return);  // a miss: red from now on
    D.Type(Key);
    QCOMPARE(D.W->Feedback()->text(), Feedback);
    QCOMPARE(TextColor(D.W->Feedback()).name(), Red);
    QCOMPARE(D.W->AnswerBox()->text(), QStringLiteral("x"));
    QCOMPARE(D.W->Question()->text(), QStringLiteral("one"));
  }

  void shownAnswerTypedCounts() {
    TDrill D("one_uno\r\ntwo_dos\r\n", "\x07\x07");
    D.Type("1");
    const QString Shown = D.W->Feedback()->text();
    D.Type(Shown);
    D.Key(Qt::Key_Return);
    QCOMPARE(D.W->Feedback()->text(), QStringLiteral("yes"));
    QCOMPARE(TextColor(D.W->Feedback()).name(), Green);
  }

  void zeroMarksLearned() {
    TDrill D(TwoWords, "\x07\x07");
    const QString Asked = D.W->Question()->text();
    D.Type("0");
    QCOMPARE(D.W->Feedback()->text(), QString());
    QCOMPARE(D.W->AnswerBox()->text(), QString());
    QCOMPARE(D.W->Question()->text(),
             Asked == "cat" ? QStringLiteral("dog") : QStringLiteral("cat"));
    TBoxAnswerer Answerer({"&Yes"});
    QCOMPARE(RunInEventLoop([&] { QTest::mouseClick(D.W->ExitButton(), Qt::LeftButton); }),
             int(EndedProgram));
    QCOMPARE(D.Profile(), Asked == "cat" ? std::string("\x00\x07", 2) : std::string("\x07\x00", 2));
  }

  void learningTheLastEntryEndsTheWork() {
    TDrill D("one_uno\r\n", "\x01");
    TBoxAnswerer Answerer({"OK"});
    QCOMPARE(RunInEventLoop([&] {
               D.Type("uno");
               D.Key(Qt::Key_Return);
             }),
             int(EndedProgram));
    QCOMPARE(Answerer.Texts(), QStringList{"work's over. erasing profile"});
    QCOMPARE(Answerer.Seen.front().Parent, QStringLiteral("Form2"));
    QCOMPARE(D.Profile(), std::string("<none>"));
    QVERIFY(!D.W->Form2.isVisible());
    // Nothing was drawn after the program was told to end.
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

  void escapeEndsWithoutSaving() {
    TDrill D(TwoWords, "\x07\x07");
    D.Type(AnswerTo(D.W->Question()->text()));
    D.Key(Qt::Key_Return);
    TBoxAnswerer Answerer;
    QCOMPARE(RunInEventLoop([&] { D.Key(Qt::Key_Escape); }), int(EndedProgram));
    QCOMPARE(Answerer.Seen.size(), 0);
    QCOMPARE(D.Profile(), std::string("\x07\x07"));
    QVERIFY(!D.W->Form2.isVisible());
  }

  void closingTheWindowEndsWithoutSaving() {
    TDrill D(TwoWords, "\x07\x07");
    D.Type(AnswerTo(D.W->Question()->text()));
    D.Key(Qt::Key_Return);
    TBoxAnswerer Answerer;
    QCOMPARE(RunInEventLoop([&] { D.W->Form2.close(); }), int(EndedProgram));
    QCOMPARE(Answerer.Seen.size(), 0);
    QCOMPARE(D.Profile(), std::string("\x07\x07"));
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

  // How the question is answered, and what it does to the run and the profile.
  void exitAnswers_data() {
    QTest::addColumn<QString>("Answer");
    QTest::addColumn<bool>("Ends");
    QTest::addColumn<bool>("Saves");
    QTest::newRow("Yes") << "&Yes" << true << true;
    QTest::newRow("Enter is Yes") << "<Return>" << true << true;
    QTest::newRow("No") << "&No" << true << false;
    QTest::newRow("Cancel") << "Cancel" << false << false;
    QTest::newRow("Esc is Cancel") << "<Escape>" << false << false;
    QTest::newRow("close box is Cancel") << "<Close>" << false << false;
  }
  void exitAnswers() {
    QFETCH(QString, Answer);
    QFETCH(bool, Ends);
    QFETCH(bool, Saves);
    TDrill D(TwoWords, "\x07\x07");
    const QString Asked = D.W->Question()->text();
    D.Type(AnswerTo(Asked));
    D.Key(Qt::Key_Return);
    const QString Next = D.W->Question()->text();
    D.Type("abc");
    D.Key(Qt::Key_Left);
    TBoxAnswerer Answerer({Answer});
    const int Result =
        RunInEventLoop([&] { QTest::mouseClick(D.W->ExitButton(), Qt::LeftButton); });
    QCOMPARE(Answerer.Seen.size(), 1);
    QCOMPARE(Result, Ends ? int(EndedProgram) : int(StillRunning));
    const std::string Saved = Asked == "cat" ? "\x06\x07" : "\x07\x06";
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

  // The profile's folder went away: the error box, and the drill goes on.
  void failedSaveKeepsTheDrill() {
    TTempDir Dir;
    std::filesystem::create_directory(Dir.Path() / "sub");
    Dir.Write("words.txt", TwoWords);
    Dir.Write("sub/vorn", "\x07\x07");
    TWindows W;
    QCOMPARE(W.Run(Dir.File("words.txt"), Dir.File("sub/vorn")).size(), 0);
    std::filesystem::remove_all(Dir.Path() / "sub");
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

  // Space hides the drill behind a decoy; "&" on the Exit button brings it back
  // with the colours of the view, an empty answer box and the state untouched.
  void disguiseOpensAndCloses_data() {
    QTest::addColumn<bool>("Compact");
    QTest::addColumn<QString>("Color");
    QTest::newRow("normal") << false << Black;
    QTest::newRow("compact") << true << Gray;
  }
  void disguiseOpensAndCloses() {
    QFETCH(bool, Compact);
    QFETCH(QString, Color);
    TDrill D("one_uno_note_hint\r\ntwo_dos_note_hint\r\n", "\x07\x07", Compact);
    const QString Asked = D.W->Question()->text();
    D.Type("bad");
    D.Key(Qt::Key_Return);
    const QString Hint = D.W->Feedback()->text();
    const int Step = State.HintStep;

    D.Type(" ");
    QVERIFY(State.DisguiseOn);
    QCOMPARE(D.W->Feedback()->text(), QStringLiteral("SMR Antivirus monitor Ver 1.5"));
    QCOMPARE(TextColor(D.W->Feedback()).name(), Black);
    QCOMPARE(D.W->Question()->text(), QStringLiteral("state: ON"));
    QCOMPARE(TextColor(D.W->Question()).name(), Black);
    QCOMPARE(D.W->Marker()->text(), QString());
    QVERIFY2(QRegularExpression("^WP  0[0-8]:([0-9]|[1-5][0-9])\\.([0-9]|[1-5][0-9])$")
                 .match(D.W->AnswerBox()->text())
                 .hasMatch(),
             qPrintable(D.W->AnswerBox()->text()));
    QVERIFY(!D.W->AnswerBox()->isEnabled());
    QCOMPARE(D.W->Form2.focusWidget(), D.W->ExitButton());

    QTest::keyClick(D.W->ExitButton(), '&');
    QVERIFY(!State.DisguiseOn);
    QCOMPARE(D.W->Question()->text(), Asked);
    QCOMPARE(D.W->Feedback()->text(), Hint);
    for (QWidget* Line :
         {static_cast<QWidget*>(D.W->Question()), static_cast<QWidget*>(D.W->Feedback()),
          static_cast<QWidget*>(D.W->AnswerBox())})
      QCOMPARE(TextColor(Line).name(), Color);
    QCOMPARE(D.W->Marker()->text(), QString());  // not restored
    QCOMPARE(D.W->AnswerBox()->text(), QString());
    QVERIFY(D.W->AnswerBox()->isEnabled());
    QCOMPARE(D.W->Form2.focusWidget(), D.W->AnswerBox());
    QCOMPARE(int(State.HintStep), Step);
    QCOMPARE(int(State.Items[State.CurrentPos].Score), 7);
  }

  void drillKeysIgnoredWhileDisguised() {
    TDrill D("one_uno_note\r\n", "\x07");
    D.Type(" ");
    for (const char16_t C : {u'\r', u'\x1b', u' ', u'1', u'2', u'0'}) {
      QChar Key(C);
      D.W->Form2.Edit1KeyPress(Key);
      QCOMPARE(Key, QChar(C));  // neither handled nor consumed
    }
    QCOMPARE(D.W->Feedback()->text(), QStringLiteral("SMR Antivirus monitor Ver 1.5"));
    QVERIFY(State.DisguiseOn);
  }

  // While disguised, the focused Exit button ends the program at once, unsaved.
  void disguisedExitEndsWithoutSaving_data() {
    QTest::addColumn<int>("Key");
    QTest::newRow("click") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  void disguisedExitEndsWithoutSaving() {
    QFETCH(int, Key);
    TDrill D(TwoWords, "\x07\x07");
    D.Type(AnswerTo(D.W->Question()->text()));
    D.Key(Qt::Key_Return);
    D.Type(" ");
    TBoxAnswerer Answerer;
    const int Result = RunInEventLoop([&] {
      if (Key == 0)
        QTest::mouseClick(D.W->ExitButton(), Qt::LeftButton);
      else
        QTest::keyClick(D.W->ExitButton(), Qt::Key(Key));
    });
    QCOMPARE(Result, int(EndedProgram));
    QCOMPARE(Answerer.Seen.size(), 0);
    QCOMPARE(D.Profile(), std::string("\x07\x07"));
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

  // "&" without the disguise brings back the texts of the last one: none yet.
  void ampersandWithoutDisguise() {
    TDrill D("one_uno\r\n", "\x07");
    D.Type("u");
    QTest::keyClick(D.W->AnswerBox(), Qt::Key_Tab);
    QCOMPARE(D.W->Form2.focusWidget(), D.W->ExitButton());
    QTest::keyClick(D.W->ExitButton(), '&');
    QCOMPARE(D.W->Question()->text(), QString());
    QCOMPARE(D.W->Feedback()->text(), QString());
    QCOMPARE(D.W->AnswerBox()->text(), QString());
    QCOMPARE(D.W->Form2.focusWidget(), D.W->AnswerBox());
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
};

WORDSTRIP_UI_TEST_MAIN(DrillWindowTest)
#include "drill_window_test.moc"
