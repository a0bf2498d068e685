// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own title row, as the windows and boxes have it where a Wayland
// compositor draws no frames: above client areas that stay as they are, with the
// window's title and a close button that does what the frame's close box does,
// and no maximise button. Offscreen, with the rows switched on.
#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "core/common.h"
#include "tests/support/support.h"
#include "tests/ui/uitest.h"
#include "ui/frame.h"

namespace {

const std::string TwoWords = "cat_kot\r\ndog_pyos\r\n";

QWidget* Row(QWidget* Window) {
  return Window->findChild<QWidget*>(QStringLiteral("TitleRow"), Qt::FindDirectChildrenOnly);
}
QAbstractButton* CloseButton(QWidget* Window) {
  return Row(Window)->findChild<QAbstractButton*>(QStringLiteral("CloseButton"));
}

// A run of TwoWords showing its first card, in the normal or the compact view.
struct TDrill {
  TTempDir Dir;
  std::unique_ptr<TWindows> W = std::make_unique<TWindows>();
  explicit TDrill(bool Compact = false) {
    Dir.Write("words.txt", TwoWords);
    Dir.Write("vorn", "\x07\x07");
    if (Compact) QTest::mouseClick(W->Setup<QPushButton>("Button4"), Qt::LeftButton);
    W->Run(Dir.File("words.txt"), Dir.File("vorn"));
  }
};

// What a box showed of its row, seen from inside its event loop, which the
// row's close button then ends.
struct TBoxRow {
  bool Found = false;
  QRect Row;
  int BoxWidth = 0;
  int ContentTop = 0;  // the highest of the box's other controls
};
void CloseNextBoxByItsRow(TBoxRow& Seen) {
  QTimer::singleShot(50, [&Seen] {
    QWidget* Box = QApplication::activeModalWidget();
    if (Box == nullptr || Row(Box) == nullptr) return;
    Seen.Found = true;
    Seen.Row = Row(Box)->geometry();
    Seen.BoxWidth = Box->width();
    Seen.ContentTop = Box->height();
    for (QWidget* Control : Box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (Control != Row(Box) && Control->isVisible())
        Seen.ContentTop = std::min(Seen.ContentTop, Control->y());
    QTest::mouseClick(CloseButton(Box), Qt::LeftButton);
  });
}

}  // namespace

class TitleRowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseOwnTitleRows(true); }
  void cleanupTestCase() { UseOwnTitleRows(false); }

  // The row goes above the client area, which keeps its size and its controls'
  // places; the window grows by the row.
  void clientAreasStay_data() {
    QTest::addColumn<int>("Window");  // 1 the setup window, 2 the drill window
    QTest::addColumn<bool>("Compact");
    QTest::addColumn<QSize>("Client");
    QTest::addColumn<QString>("Control");
    QTest::addColumn<QRect>("Place");
    QTest::newRow("setup window") << 1 << false << QSize(289, 94) << "Button1"
                                  << QRect(240, 3, 46, 25);
    QTest::newRow("drill window") << 2 << false << QSize(638, 28) << "BitBtn1"
                                  << QRect(595, -1, 43, 28);
    QTest::newRow("compact drill window")
        << 2 << true << QSize(515, 22) << "BitBtn1" << QRect(472, -1, 43, 22);
  }
  void clientAreasStay() {
    QFETCH(int, Window);
    QFETCH(bool, Compact);
    QFETCH(QSize, Client);
    QFETCH(QString, Control);
    QFETCH(QRect, Place);
    TDrill D(Compact);
    QWidget* Shown = Window == 1 ? static_cast<QWidget*>(&D.W->Form1) : &D.W->Form2;
    if (Window == 1) Shown->show();
    QCOMPARE(Shown->size(), Client + QSize(0, TitleRowHeight));
    QCOMPARE(Row(Shown)->geometry(), QRect(0, 0, Client.width(), TitleRowHeight));
    auto* Moved = Shown->findChild<QWidget*>(Control);
    QCOMPARE(Moved->geometry(), Place);
    QCOMPARE(Moved->parentWidget()->geometry(), QRect(QPoint(0, TitleRowHeight), Client));
    // The keyboard is where it was: the drill types on, and Tab still reaches Exit.
    if (Window == 2) {
      QCOMPARE(D.W->Form2.focusWidget(), D.W->AnswerBox());
      QTest::keyClick(D.W->AnswerBox(), Qt::Key_Tab);
      QCOMPARE(D.W->Form2.focusWidget(), D.W->ExitButton());
    }
  }

  // A close button, named for screen readers and out of the way of Tab, and
  // nothing else to press: no maximise, no minimise. The title is the window's.
  void titleAndCloseOnly() {
    TWindows W;
    QWidget* Shown = Row(&W.Form1);
    const QList<QAbstractButton*> Buttons = Shown->findChildren<QAbstractButton*>();
    QCOMPARE(Buttons.size(), 1);
    QCOMPARE(Buttons.front()->accessibleName(), QStringLiteral("Close"));
    QCOMPARE(Buttons.front()->focusPolicy(), Qt::NoFocus);
    // The title's middle is drawn in dark text when there is one, left plain for " ".
    const auto DarkPixels = [&] {
      const QImage Image = Shown->grab(QRect(100, 8, 89, 20)).toImage();
      int Dark = 0;
      for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X) Dark += qGray(Image.pixel(X, Y)) < 128;
      return Dark;
    };
    QCOMPARE(W.Form1.windowTitle(), QStringLiteral(" "));
    QCOMPARE(DarkPixels(), 0);
    W.Form1.setWindowTitle(QStringLiteral("Wordstrip"));
    QVERIFY(DarkPixels() > 20);
  }

  // The close button does what the frame's close box does.
  void closeButton_data() {
    QTest::addColumn<bool>("Setup");
    QTest::addColumn<bool>("Disguised");
    QTest::addColumn<QString>("Answer");
    QTest::addColumn<QStringList>("Asked");
    QTest::addColumn<bool>("Ends");
    QTest::addColumn<std::string>("Profile");
    const QStringList Question{"Exiting. Write your result?"};
    QTest::newRow("setup window: ends")
        << true << false << "" << QStringList() << true << std::string("\x07\x07");
    QTest::newRow("drill window: asks, Cancel goes on")
        << false << false << "Cancel" << Question << false << std::string("\x07\x07");
    QTest::newRow("drill window: asks, Yes ends")
        << false << false << "&Yes" << Question << true << std::string("\x07\x07");
    QTest::newRow("disguise: ends at once, nothing asked")
        << false << true << "" << QStringList() << true << std::string("\x07\x07");
  }
  void closeButton() {
    QFETCH(bool, Setup);
    QFETCH(bool, Disguised);
    QFETCH(QString, Answer);
    QFETCH(QStringList, Asked);
    QFETCH(bool, Ends);
    QFETCH(std::string, Profile);
    TTempDir Dir;
    Dir.Write("words.txt", TwoWords);
    Dir.Write("vorn", Profile);
    TWindows W;
    if (!Setup) W.Run(Dir.File("words.txt"), Dir.File("vorn"));
    if (Disguised) TypeText(W.AnswerBox(), QStringLiteral(" "));
    QWidget* Window = Setup ? static_cast<QWidget*>(&W.Form1) : &W.Form2;
    TBoxAnswerer Answerer(Answer.isEmpty() ? QStringList() : QStringList{Answer});
    const int Result =
        RunInEventLoop([&] { QTest::mouseClick(CloseButton(Window), Qt::LeftButton); });
    QCOMPARE(Answerer.Texts(), Asked);
    QCOMPARE(Result, Ends ? int(EndedProgram) : int(StillRunning));
    QCOMPARE(Dir.Read("vorn"), Profile);  // nothing learned yet: a save writes the same
  }

  // The boxes get the row too, above their text, across their width; its close
  // button answers as the box's close box: "OK" for a message, Cancel for the
  // Exit question, which leaves the drill going on.
  void boxesHaveTheRow() {
    TBoxRow Message;
    CloseNextBoxByItsRow(Message);
    ShowMessage("the row of a message box");
    QVERIFY(Message.Found);
    QCOMPARE(Message.Row, QRect(0, 0, Message.BoxWidth, TitleRowHeight));
    QVERIFY(Message.ContentTop >= TitleRowHeight);

    TDrill D;
    TBoxRow Question;
    const int Result = RunInEventLoop([&] {
      CloseNextBoxByItsRow(Question);
      QTest::mouseClick(D.W->ExitButton(), Qt::LeftButton);
    });
    QVERIFY(Question.Found);
    QCOMPARE(Question.Row, QRect(0, 0, Question.BoxWidth, TitleRowHeight));
    QVERIFY(Question.ContentTop >= TitleRowHeight);
    QCOMPARE(Result, int(StillRunning));
    QVERIFY(D.W->Form2.isVisible());
  }
};

WORDSTRIP_UI_TEST_MAIN(TitleRowTest)
#include "title_row_test.moc"
