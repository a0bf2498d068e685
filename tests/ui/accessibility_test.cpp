// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers get from the windows, offscreen: the names and
// descriptions of the controls, and the announcer's notification, whose text
// must be what the drill just showed, said once per key. That Orca really
// speaks it is tests/desktop/orca_test.sh.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/support.h"
#include "tests/ui/uitest.h"
#include "ui/announce.h"
#include "ui/host.h"

namespace {

// Every card asks "cat": two copies of one entry, so the random draw cannot
// change what is said; one hint and a note.
const std::string TwoCats = "cat_kot_a pet_k\r\ncat_kot_a pet_k\r\n";

QString Name(QObject* Object) {
  return QAccessible::queryAccessibleInterface(Object)->text(QAccessible::Name);
}
QString Description(QObject* Object) {
  return QAccessible::queryAccessibleInterface(Object)->text(QAccessible::Description);
}

// A run showing its first card, with a record of what the announcer said. Its
// window is made active, as the desktop does, and has said the first question,
// unless told not to.
struct TDrill {
  TTempDir Dir;
  TWindows W;
  TAnnouncer* Announcer = W.Form2.findChild<TAnnouncer*>();
  QSignalSpy Said{Announcer, &TAnnouncer::Announced};

  explicit TDrill(bool Compact = false, bool Activate = true) {
    Dir.Write("words.txt", TwoCats);
    Dir.Write("vorn", "\x07\x07");
    if (Compact) QTest::mouseClick(W.Setup<QPushButton>("Button4"), Qt::LeftButton);
    W.Run(Dir.File("words.txt"), Dir.File("vorn"));
    if (Activate && !this->Activate()) qWarning("the drill window said no first question");
  }
  bool Activate() {
    QApplication::setActiveWindow(&W.Form2);
    return QTest::qWaitForWindowActive(&W.Form2) &&
           QTest::qWaitFor([this] { return !Said.isEmpty(); });
  }

  // Keys as the user types them: "Enter", "Space", "&" (on the Exit button,
  // which has the focus in the disguise), or text for the answer box.
  void Press(const QStringList& Keys) {
    for (const QString& Key : Keys) {
      if (Key == QLatin1String("Enter"))
        QTest::keyClick(W.AnswerBox(), Qt::Key_Return);
      else if (Key == QLatin1String("Space"))
        QTest::keyClick(W.AnswerBox(), Qt::Key_Space);
      else if (Key == QLatin1String("&"))
        TypeText(W.ExitButton(), Key);
      else
        TypeText(W.AnswerBox(), Key);
    }
  }
  QStringList SaidSince(qsizetype First) const {
    QStringList Result;
    for (qsizetype I = First; I < Said.size(); ++I) Result.append(Said.at(I).at(0).toString());
    return Result;
  }
};

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  // The names screen readers say for the controls, and whether a description
  // tells more. Labels keep their text as their name.
  void controlsAreNamed_data() {
    QTest::addColumn<QString>("Window");
    QTest::addColumn<QString>("Control");  // empty: the window itself
    QTest::addColumn<QString>("Name");
    QTest::addColumn<bool>("Described");
    const QString Title = ApplicationTitle();
    QTest::newRow("setup window") << "Form1"
                                  << "" << Title << false;
    QTest::newRow("word list box") << "Form1"
                                   << "Edit1"
                                   << "database name" << true;
    QTest::newRow("profile box") << "Form1"
                                 << "Edit2"
                                 << "profile name" << true;
    QTest::newRow("word list label") << "Form1"
                                     << "Label1"
                                     << "database name" << false;
    QTest::newRow("#") << "Form1"
                       << "Button4"
                       << "compact view" << true;
    QTest::newRow("eng --> rus") << "Form1"
                                 << "RadioButton1"
                                 << "English to Russian" << false;
    QTest::newRow("rus --> eng") << "Form1"
                                 << "RadioButton2"
                                 << "Russian to English" << false;
    QTest::newRow("duplex") << "Form1"
                            << "RadioButton3"
                            << "duplex" << true;
    QTest::newRow("run") << "Form1"
                         << "Button1"
                         << "run" << false;
    QTest::newRow("drill window") << "Form2"
                                  << "" << Title << false;
    QTest::newRow("answer box") << "Form2"
                                << "Edit1"
                                << "answer" << true;
    QTest::newRow("Exit") << "Form2"
                          << "BitBtn1"
                          << "Exit" << false;
  }
  void controlsAreNamed() {
    QFETCH(QString, Window);
    QFETCH(QString, Control);
    QFETCH(QString, Name);
    QFETCH(bool, Described);
    TWindows W;
    QWidget* Form = Window == QLatin1String("Form1") ? static_cast<QWidget*>(&W.Form1) : &W.Form2;
    QObject* Object = Control.isEmpty() ? Form : Form->findChild<QObject*>(Control);
    QVERIFY(Object);
    QCOMPARE(::Name(Object), Name);
    QCOMPARE(!Description(Object).isEmpty(), Described);
    QCOMPARE(Form->windowTitle(), QStringLiteral(" "));  // the captions stay
  }

  // Unheard, nothing is said: a huge card's text is not converted for nobody.
  void nothingIsSaidUnheard() {
    QVERIFY(!QAccessible::isActive());
    TTempDir Dir;
    Dir.Write("words.txt", TwoCats);
    Dir.Write("vorn", "\x07\x07");
    TWindows W;
    auto* Announcer = W.Form2.findChild<TAnnouncer*>();
    W.Run(Dir.File("words.txt"), Dir.File("vorn"));
    TypeText(W.AnswerBox(), QStringLiteral("x"));
    QTest::keyClick(W.AnswerBox(), Qt::Key_Return);
    QVERIFY(Announcer->Text().isEmpty());
    QSignalSpy Said{Announcer, &TAnnouncer::Announced};
    TypeText(W.AnswerBox(), QStringLiteral("x"));
    QTest::keyClick(W.AnswerBox(), Qt::Key_Return);
    QCOMPARE(Said.size(), 1);
  }

  // The notification sits in a status line of the drill window: Orca says the
  // text of a notification there without the word "notification".
  void announcerIsAStatusLineNotification() {
    TWindows W;
    auto* Announcer = W.Form2.findChild<TAnnouncer*>();
    QVERIFY(Announcer);
    QAccessibleInterface* Notification =
        QAccessible::queryAccessibleInterface(Announcer->Notification());
    QCOMPARE(Notification->role(), QAccessible::Notification);
    QAccessibleInterface* StatusLine = Notification->parent();
    QCOMPARE(StatusLine->role(), QAccessible::StatusBar);
    QCOMPARE(StatusLine->childCount(), 1);
    QCOMPARE(StatusLine->child(0), Notification);
    QCOMPARE(StatusLine->indexOfChild(Notification), 0);
    QCOMPARE(StatusLine->parent(), QAccessible::queryAccessibleInterface(&W.Form2));
    QVERIFY(!Notification->state().invisible);  // showing, or Orca would not say it
  }

  // What the last key makes the screen reader say, once: the notification's
  // name. The lines that changed are said in the strip's order, one sentence each.
  void keysAreSpoken_data() {
    QTest::addColumn<bool>("Compact");
    QTest::addColumn<QStringList>("Keys");
    QTest::addColumn<QString>("Said");
    const QStringList Wrong{"x", "Enter"};
    QTest::newRow("right answer") << false << QStringList{"kot", "Enter"} << "yes. cat";
    QTest::newRow("wrong answer: hint") << false << Wrong << "<-> 1  k";
    QTest::newRow("wrong past the hints") << false << Wrong + Wrong << "NO! cat";
    QTest::newRow("1: the answer") << false << QStringList{"1"} << "kot";
    QTest::newRow("2: the note") << false << QStringList{"2"} << "a pet";
    QTest::newRow("0: learned, next card") << false << QStringList{"0"} << "cat";
    QTest::newRow("compact: right") << true << QStringList{"kot", "Enter"} << "[+]. cat";
    QTest::newRow("compact: given up") << true << Wrong + Wrong << "<->. cat";
    QTest::newRow("compact: hint") << true << Wrong << "<-> 1  k";
  }
  void keysAreSpoken() {
    QFETCH(bool, Compact);
    QFETCH(QStringList, Keys);
    QFETCH(QString, Said);
    TDrill D(Compact);
    D.Press(Keys.mid(0, Keys.size() - 1));
    const qsizetype Before = D.Said.size();
    D.Press({Keys.last()});
    QCOMPARE(D.SaidSince(Before), QStringList{Said});
    QCOMPARE(Name(D.Announcer->Notification()), Said);
  }

  // The first question waits for the answer box to have the focus, which the
  // screen reader presents first, and is then said once.
  void firstQuestionOnceTheAnswerBoxHasTheFocus() {
    TDrill D(false, false);
    QCOMPARE(D.Said.size(), 0);
    QVERIFY(D.Activate());
    QCOMPARE(D.SaidSince(0), QStringList{"cat"});
    D.W.AnswerBox()->clearFocus();  // a later focus says nothing
    D.W.AnswerBox()->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(D.Said.size(), 1);
  }

  // The disguise is said as its status line and names the window, and the answer
  // box goes unnamed; nothing of the drill is said while it shows; "&" says the
  // drill's lines again.
  void disguiseSaysOnlyTheDecoy() {
    TDrill D;
    const qsizetype Before = D.Said.size();
    D.Press({"Space"});
    QCOMPARE(D.SaidSince(Before), QStringList{"SMR Antivirus monitor Ver 1.5. state: ON"});
    QCOMPARE(Name(&D.W.Form2), QStringLiteral("SMR Antivirus monitor Ver 1.5"));
    QCOMPARE(Name(D.W.AnswerBox()), QString());
    QCOMPARE(Description(D.W.AnswerBox()), QString());
    for (const char* Key : {"1", "2", "0", "x"}) TypeText(D.W.ExitButton(), QLatin1String(Key));
    QCOMPARE(D.Said.size(), Before + 1);
    D.Press({"&"});
    QCOMPARE(D.SaidSince(Before + 1), QStringList{"? cat"});
    QCOMPARE(Name(&D.W.Form2), ApplicationTitle());
    QCOMPARE(Name(D.W.AnswerBox()), QStringLiteral("answer"));
    QVERIFY(!Description(D.W.AnswerBox()).isEmpty());
  }
};

WORDSTRIP_UI_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
