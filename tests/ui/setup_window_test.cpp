// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The setup window and start-up: layout, the four commands, and how a run
// starts or fails. Driven through the real widgets, offscreen.
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <filesystem>

#include "core/common.h"
#include "tests/support/support.h"
#include "tests/ui/uitest.h"
#include "ui/host.h"
#include "ui/look.h"
#include "ui/wayland.h"

namespace {

// Builds the program's real windows, clicks and types into their controls, and checks what
// follows: geometry, colours, message boxes, files on disk and the program's shared State. Tests
// that start a drill write their files into a TTempDir and reach them by full path. An answer for
// a message box has to be arranged before the click that opens it, either with a TBoxAnswerer or
// through the answers handed to W.Run. RunInEventLoop tells whether an action ended the program
// (EndedProgram) or left it going (StillRunning). Placement, titles and the choice of frame are
// checked by calling the program's functions directly with made-up monitors, paths and compositor
// answers.
const QString Gray = QColor(128, 128, 128).name();
const QString Silver = QColor(192, 192, 192).name();
const QString Black = QColor(0, 0, 0).name();

}  // namespace

// Qt Test calls each private slot as a test, except that a slot whose name ends in _data supplies
// rows for the test of the same name, which then runs once per row. QFETCH finds a column by its
// name and needs the very type given to addColumn, which is why enum values travel through the
// tables as int.
class SetupWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void windowLooksAsLaidOut() {
    TWindows W;
    QCOMPARE(W.Form1.windowTitle(), QStringLiteral(" "));
    QCOMPARE(W.Form1.pos(), QPoint(255, 203));
    QCOMPARE(W.Form1.size(), QSize(289, 94));
    QCOMPARE(W.Form1.minimumSize(), W.Form1.maximumSize());  // not resizable
    // An ordinary window, which taskbars list, with a close box only.
    QCOMPARE(W.Form1.windowType(), Qt::Window);
    // With CustomizeWindowHint Qt shows just the title bar parts that are asked for. Without it
    // the default set would come back, minimise and maximise buttons included.
    QVERIFY(W.Form1.windowFlags().testFlag(Qt::CustomizeWindowHint));
    QVERIFY(W.Form1.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!W.Form1.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!W.Form1.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // pixelSize() is -1 for a font sized in points, so this also checks that the size was set in
    // pixels and does not vary with the screen's resolution.
    QCOMPARE(W.Form1.font().pixelSize(), 11);
    // These are the families asked for, not the one the system found, so the check also holds on a
    // machine that has none of them.
    QCOMPARE(W.Form1.font().families(), AskedFamilies());
    QVERIFY(!W.Form2.isVisible());  // the drill window waits, hidden
  }

  // Maximising or filling the screen, as a title bar's button or the window
  // manager asks it, leaves both windows as they are.
  void windowsKeepTheirSize_data() {
    QTest::addColumn<QString>("Window");
    QTest::addColumn<int>("Requested");
    QTest::newRow("setup maximised") << "Form1" << int(Qt::WindowMaximized);
    QTest::newRow("setup full screen") << "Form1" << int(Qt::WindowFullScreen);
    QTest::newRow("drill maximised") << "Form2" << int(Qt::WindowMaximized);
  }
  void windowsKeepTheirSize() {
    QFETCH(QString, Window);
    QFETCH(int, Requested);
    TWindows W;
    QWidget* Form = Window == QLatin1String("Form1") ? static_cast<QWidget*>(&W.Form1) : &W.Form2;
    // The window must be shown first: windowHandle() is null until the native window exists, and
    // the geometry to compare with should be that of a window on screen.
    Form->show();
    const QRect Before = Form->geometry();
    // The request goes to the QWindow beneath the widget, where a window manager's change arrives
    // too, and not through the widget's own setWindowState().
    Form->windowHandle()->setWindowStates(Qt::WindowStates(Requested));
    // The window may return to normal only after events have been handled, so this waits for it.
    // The widget keeps a window state of its own besides the QWindow's, hence the second check.
    QTRY_COMPARE(Form->windowHandle()->windowStates(), Qt::WindowNoState);
    QCOMPARE(Form->windowState(), Qt::WindowNoState);
    QCOMPARE(Form->geometry(), Before);
  }

  // The windows carry the installed icon's pictures, the same files, whether or
  // not the program is installed; they get it once the setup window has painted.
  void windowIconIsTheInstalledOne() {
    TWindows W;
    ShowFirstWindow(&W.Form1);
    // The icon belongs to the application and not to this TWindows, so nothing that ran earlier in
    // the process may have left one set. The next line handles events while it waits, which lets
    // the window paint and the icon arrive.
    QVERIFY(QApplication::windowIcon().isNull());
    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    const QIcon Icon = W.Form1.windowIcon();
    // Equal cache keys mean that both windows share one icon, so checking the pictures of one
    // window below covers the other.
    QCOMPARE(Icon.cacheKey(), W.Form2.windowIcon().cacheKey());
    for (const int Size : {16, 24, 32, 48, 64}) {
      // The pictures are read from the source tree, so the test needs no installed program.
      const QImage Installed(
          QStringLiteral(WORDSTRIP_SOURCE_DIR "/packaging/icons/wordstrip-%1.png").arg(Size));
      QVERIFY(!Installed.isNull());
      // Images of different formats do not compare as equal, so both sides are converted to one
      // format. Premultiplying also drops the colour hidden under fully transparent pixels, where
      // a difference could not be seen.
      QCOMPARE(Icon.pixmap(Size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
               Installed.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
  }

  // A window keeps its place where a monitor shows it, and otherwise takes the
  // same offset on its home monitor (the setup window's, or the primary one).
  void placementOnMonitors_data() {
    QTest::addColumn<QRect>("Home");
    QTest::addColumn<QList<QRect>>("Others");
    QTest::addColumn<QPoint>("Place");
    const QRect Laptop(0, 312, 1366, 768);
    const QRect Big(1366, 0, 1920, 1080);
    const QRect Left(0, 0, 1920, 1080);
    const QRect Right(1920, 0, 1920, 1080);
    QTest::newRow("one monitor") << QRect(0, 0, 1024, 768) << QList<QRect>() << QPoint(255, 203);
    // The point (255, 203) lies above Laptop, which starts at y = 312, and left of Big, which
    // starts at x = 1366. No monitor shows it, so it becomes an offset from Home: 0 + 255 and 312
    // + 203 = 515.
    QTest::newRow("on no monitor: the primary one")
        << Laptop << QList<QRect>{Laptop, Big} << QPoint(255, 515);
    // Left shows the point, so the place stays as it is. Adding Home's corner here would wrongly
    // give x = 2175.
    QTest::newRow("on another monitor than the primary")
        << Right << QList<QRect>{Left, Right} << QPoint(255, 203);
    QTest::newRow("drill window: on the home monitor")
        << Left << QList<QRect>() << QPoint(255, 203);
    // With no other monitors listed, the place is taken from Home: 1920 + 255 = 2175.
    QTest::newRow("drill window: the setup window moved right")
        << Right << QList<QRect>() << QPoint(2175, 203);
    const QRect Lower(0, 250, 1366, 768);  // the window's lower third on it
    // The window covers rows 203 to 296 and its middle falls on row 249, just above Lower's first
    // row, 250. Overlapping a monitor with its lower part is not enough to keep the place, so it
    // moves to 250 + 203 = 453. A change to the window's height in the test below would shift this
    // middle and could turn the result.
    QTest::newRow("middle on no monitor, a corner on one")
        << Lower << QList<QRect>{Lower, Big} << QPoint(255, 453);
  }
  void placementOnMonitors() {
    QFETCH(QRect, Home);
    QFETCH(QList<QRect>, Others);
    QFETCH(QPoint, Place);
    QCOMPARE(PlaceOnMonitor(QPoint(255, 203), QSize(289, 94), Home, Others), Place);
  }

  // The windows are built in their own font, and the application's comes back:
  // message boxes keep the default font.
  void applicationFontComesBack() {
    const QFont Before = QApplication::font();
    TWindows W;
    QCOMPARE(QApplication::font(), Before);
    // Shows that the windows really have another font; otherwise the comparison before it would
    // pass even if none had ever been set.
    QVERIFY(W.Form1.font() != Before);
    // A widget takes the application's font when it is created, so the box has to be made after
    // the windows to show what later message boxes get.
    const QMessageBox Box;
    QCOMPARE(Box.font(), Before);
  }

  // The program's style draws what Fusion draws, the group box's frame and the
  // edit boxes included, pixel for pixel, with the focus in either box.
  void windowPaintsAsFusion_data() {
    QTest::addColumn<QString>("Focus");
    QTest::newRow("word list box") << "Edit1";
    QTest::newRow("profile box") << "Edit2";
  }
  void windowPaintsAsFusion() {
    QFETCH(QString, Focus);
    TWindows W;
    W.Form1.show();
    W.Form1.activateWindow();
    // A widget has the keyboard focus only in an active window. Without this wait hasFocus() could
    // be false below, and the boxes would be painted without their focus frame.
    QVERIFY(QTest::qWaitForWindowActive(&W.Form1));
    W.Setup<QLineEdit>(Focus.toLatin1().constData())->setFocus();
    QVERIFY(W.Setup<QLineEdit>(Focus.toLatin1().constData())->hasFocus());
    const TPaintedInBoth Painted = PaintInBothStyles(W.Form1);
    QCOMPARE(Painted.Program.size(), Painted.Fusion.size());
    QVERIFY(Painted.Program == Painted.Fusion);
  }

  // Place is in the coordinates of the control's parent, as geometry() gives it. For the two
  // labels the width in the table, such as 73 for Label1, is not compared, since it depends on the
  // font in use.
  void controlsAsLaidOut_data() {
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QRect>("Place");
    QTest::addColumn<QString>("Caption");
    QTest::newRow("Label1") << "Label1" << QRect(121, 7, 73, 13) << "database name";
    QTest::newRow("Label2") << "Label2" << QRect(120, 48, 57, 13) << "profile name";
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(0, 0, 113, 89) << "Options";
    QTest::newRow("RadioButton1") << "RadioButton1" << QRect(8, 16, 89, 17) << "[eng --> rus]";
    QTest::newRow("RadioButton2") << "RadioButton2" << QRect(8, 40, 81, 17) << "[rus --> eng]";
    QTest::newRow("RadioButton3") << "RadioButton3" << QRect(8, 64, 89, 17) << "[duplex]";
    QTest::newRow("Button4") << "Button4" << QRect(81, 64, 25, 21) << "#";
    QTest::newRow("Edit1") << "Edit1" << QRect(116, 24, 121, 21) << "words.txt";
    QTest::newRow("Edit2") << "Edit2" << QRect(116, 64, 121, 21) << "vorn";
    QTest::newRow("Button1") << "Button1" << QRect(240, 3, 46, 25) << "run";
    QTest::newRow("Button2") << "Button2" << QRect(240, 35, 46, 25) << "exit";
    QTest::newRow("Button3") << "Button3" << QRect(240, 67, 46, 25) << "about";
  }
  void controlsAsLaidOut() {
    QFETCH(QString, Name);
    QFETCH(QRect, Place);
    QFETCH(QString, Caption);
    TWindows W;
    QWidget* Control = W.Setup<QWidget>(Name.toLatin1().constData());
    QVERIFY(Control != nullptr);
    QString Text;
    if (auto* Label = qobject_cast<QLabel*>(Control)) {
      Text = Label->text();
      // A label's width follows its text; its left edge, top and height stay.
      QCOMPARE(Control->pos(), Place.topLeft());
      QCOMPARE(Control->width(), Label->sizeHint().width());
      QCOMPARE(Control->height(), Place.height());
    } else {
      QCOMPARE(Control->geometry(), Place);
      // QAbstractButton covers both the push buttons and the radio buttons. A control of a kind
      // not handled here leaves Text empty and so fails against its caption.
      if (auto* Button = qobject_cast<QAbstractButton*>(Control)) Text = Button->text();
      if (auto* Edit = qobject_cast<QLineEdit*>(Control)) Text = Edit->text();
      if (auto* Group = qobject_cast<QGroupBox*>(Control)) Text = Group->title();
    }
    QCOMPARE(Text, Caption);
    QCOMPARE(Control->font().pixelSize(), 11);
  }

  void coloursFocusAndTabOrder() {
    TWindows W;
    QCOMPARE(W.Setup<QPushButton>("Button1")->palette().color(QPalette::ButtonText).name(), Gray);
    QCOMPARE(W.Setup<QPushButton>("Button4")->palette().color(QPalette::ButtonText).name(), Gray);
    auto* Duplex = W.Setup<QRadioButton>("RadioButton3");
    // Without autoFillBackground the Silver in the palette would not be painted behind the radio
    // button, so the colour alone proves nothing.
    QVERIFY(Duplex->autoFillBackground());
    QCOMPARE(Duplex->palette().color(QPalette::Window).name(), Silver);
    for (const char* Name : {"RadioButton1", "RadioButton2", "RadioButton3"})
      QCOMPARE(TextColor(W.Setup<QWidget>(Name)).name(), Black);
    for (const char* Name : {"Edit1", "Edit2"}) {
      QCOMPARE(W.Setup<QLineEdit>(Name)->palette().color(QPalette::Base).name(), Silver);
      QCOMPARE(TextColor(W.Setup<QWidget>(Name)).name(), Black);
    }
    QVERIFY(W.Setup<QRadioButton>("RadioButton1")->isChecked());

    // focusWidget() of a window names the child that gets the focus once the window is active, so
    // this works although the window is never shown here.
    QCOMPARE(W.Form1.focusWidget(), W.Setup<QWidget>("Button1"));
    QStringList Chain;
    QWidget* Next = W.Setup<QWidget>("Button1");
    // The focus chain is a ring that also passes through widgets Tab does not stop at, such as
    // labels, so these are stepped over. The loop tests its end after the step because it starts
    // on Button1, which must be counted once before the walk comes back to it.
    do {
      if (Next->focusPolicy() & Qt::TabFocus) Chain << Next->objectName();
      Next = Next->nextInFocusChain();
    } while (Next != W.Setup<QWidget>("Button1"));
    QCOMPARE(Chain, (QStringList{"Button1", "RadioButton1", "RadioButton2", "RadioButton3",
                                 "Button4", "Edit1", "Edit2", "Button2", "Button3"}));
  }

  // Screen readers get each control's caption, or an edit box's text as its value.
  // A control named in words for them (tests/ui/accessibility_test.cpp) keeps its caption.
  void controlsReachAssistiveTechnology() {
    TWindows W;
    for (QWidget* Window : {static_cast<QWidget*>(&W.Form1), static_cast<QWidget*>(&W.Form2)}) {
      // findChildren() searches at every depth, so it also returns widgets that Qt itself creates
      // inside a control. These are told apart by their empty object name.
      for (QWidget* Control : Window->findChildren<QWidget*>()) {
        if (Control->objectName().isEmpty()) continue;  // a part of a control
        QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Control);
        QVERIFY(Accessible != nullptr);
        QString Shown;
        if (auto* Label = qobject_cast<QLabel*>(Control)) Shown = Label->text();
        if (auto* Button = qobject_cast<QAbstractButton*>(Control)) Shown = Button->text();
        if (auto* Group = qobject_cast<QGroupBox*>(Control)) Shown = Group->title();
        if (auto* Edit = qobject_cast<QLineEdit*>(Control)) {
          // For an edit box the text is its value and not its name, so the checks on captions
          // below do not apply to it.
          QCOMPARE(Accessible->text(QAccessible::Value), Edit->text());
          continue;
        }
        // Each label, button and group of the setup window must show something. Those of the drill
        // window may be blank before a run.
        QVERIFY2(!Shown.trimmed().isEmpty() || Window == &W.Form2,
                 qPrintable(Control->objectName()));
        // An accessible name set on a control takes the place of its caption for screen readers,
        // so the two are compared only where none is set.
        if (Control->accessibleName().isEmpty())
          QCOMPARE(Accessible->text(QAccessible::Name), Shown);
      }
    }
  }

  void aboutShowsTheHomePage() {
    TWindows W;
    // The answerer has to exist before the click: the box opens and closes within it, and what was
    // seen is read as soon as the click returns.
    TBoxAnswerer Answerer({"<Return>"});
    QTest::mouseClick(W.Setup<QPushButton>("Button3"), Qt::LeftButton);
    QCOMPARE(Answerer.Seen.size(), 1);
    const TBoxSeen& Box = Answerer.Seen.front();
    QCOMPARE(Box.Text, QStringLiteral("visit     https://wordstrip.example.org     and You'll get "
                                      "more..."));
    QCOMPARE(Box.Title, ApplicationTitle());
    QCOMPARE(Box.Parent, QStringLiteral("Form1"));
    QCOMPARE(Box.Icon, QMessageBox::NoIcon);
    QCOMPARE(Box.Buttons, QStringList{"OK"});
    QCOMPARE(Box.DefaultButton, QStringLiteral("OK"));
    QVERIFY(Box.Centred);
    // Closing the box must not take the setup window along, even when it is the box's parent.
    QVERIFY(W.Form1.isVisible());
  }

  // An answer in angle brackets is a key sent to the box; another answer is the caption of the
  // button to press.
  void messageBoxClosesWithEnterEscAndItsButton_data() {
    QTest::addColumn<QString>("Answer");
    QTest::newRow("Enter") << "<Return>";
    QTest::newRow("Esc") << "<Escape>";
    QTest::newRow("OK") << "OK";
  }
  void messageBoxClosesWithEnterEscAndItsButton() {
    QFETCH(QString, Answer);
    TWindows W;
    TBoxAnswerer Answerer({Answer});
    // StillRunning shows that closing the box did not end the program, which could happen if its
    // closing counted as that of the last window.
    QCOMPARE(
        RunInEventLoop([&] { QTest::mouseClick(W.Setup<QPushButton>("Button3"), Qt::LeftButton); }),
        int(StillRunning));
    QCOMPARE(Answerer.Seen.size(), 1);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  void waysToEndBeforeARun_data() {
    QTest::addColumn<QString>("Way");
    QTest::newRow("exit button") << "exit";
    QTest::newRow("close box") << "close";
  }
  void waysToEndBeforeARun() {
    QFETCH(QString, Way);
    TWindows W;
    const int Result = RunInEventLoop([&] {
      if (Way == QLatin1String("exit"))
        QTest::mouseClick(W.Setup<QPushButton>("Button2"), Qt::LeftButton);
      else
        W.Form1.close();
    });
    // Form2 exists all the while, hidden, so ending the program must not depend on its being
    // closed.
    QCOMPARE(Result, int(EndedProgram));
    QVERIFY(!W.Form1.isVisible());
    QVERIFY(!W.Form2.isVisible());
  }

  // Enter or Space on the focused "run" button, or a click, starts the drill.
  void runStartsTheDrill_data() {
    // Key 0 stands for a mouse click in this table.
    QTest::addColumn<int>("Key");
    QTest::newRow("click") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  // The edit boxes are filled by hand and not through W.Run, because the row decides how the
  // button is pressed. The profile is left out on purpose: the run has to create it and say so.
  void runStartsTheDrill() {
    QFETCH(int, Key);
    TTempDir Dir;
    Dir.Write("words.txt", "cat_kot\r\n");
    TWindows W;
    W.Setup<QLineEdit>("Edit1")->setText(QString::fromStdString(Dir.File("words.txt")));
    W.Setup<QLineEdit>("Edit2")->setText(QString::fromStdString(Dir.File("vorn")));
    TBoxAnswerer Answerer({"OK"});
    auto* Run = W.Setup<QPushButton>("Button1");
    if (Key == 0)
      QTest::mouseClick(Run, Qt::LeftButton);
    else
      QTest::keyClick(Run, Qt::Key(Key));

    QCOMPARE(Answerer.Texts(), QStringList{"Profile file not found; created new one.."});
    QCOMPARE(Answerer.Seen.front().Parent, QStringLiteral("Form1"));
    // The list has one entry, and the new profile is one byte for it, with the value 7.
    QCOMPARE(Dir.Read("vorn"), std::string("\x07"));
    QVERIFY(!W.Form1.isVisible());
    QVERIFY(W.Form2.isVisible());
    QCOMPARE(W.Question()->text(), QStringLiteral("cat"));
    QCOMPARE(W.Feedback()->text(), QStringLiteral("?"));
    // State is the program's own, so this reads what the click did to the drill and not a copy
    // kept by the test.
    QCOMPARE(State.HintStep, 1);
    QCOMPARE(W.Form2.focusWidget(), W.AnswerBox());
  }

  void modeButtonChoosesTheDirection_data() {
    QTest::addColumn<QString>("Button");
    QTest::addColumn<int>("Mode");
    QTest::addColumn<QString>("Question");
    // Question is what the drill window must show for the entry cat_kot: its left part in mode 1,
    // its right part in mode 2. Mode 3 may begin with either, so its empty text is not compared.
    QTest::newRow("eng --> rus") << "RadioButton1" << 1 << "cat";
    QTest::newRow("rus --> eng") << "RadioButton2" << 2 << "kot";
    QTest::newRow("duplex") << "RadioButton3" << 3 << "";
  }
  void modeButtonChoosesTheDirection() {
    QFETCH(QString, Button);
    QFETCH(int, Mode);
    QFETCH(QString, Question);
    TTempDir Dir;
    Dir.Write("words.txt", "cat_kot\r\n");
    Dir.Write("vorn", "\x07");
    TWindows W;
    QTest::mouseClick(W.Setup<QRadioButton>(Button.toLatin1().constData()), Qt::LeftButton);
    // No message box may appear. That is why the profile was written beforehand: a missing one
    // would bring up the box that says it was created.
    QCOMPARE(W.Run(Dir.File("words.txt"), Dir.File("vorn")).size(), 0);
    QCOMPARE(int(State.Mode), Mode);
    if (Mode == 3)
      QVERIFY(W.Question()->text() == "cat" || W.Question()->text() == "kot");
    else
      QCOMPARE(W.Question()->text(), Question);
  }

  void missingWordListEndsTheProgram() {
    TTempDir Dir;
    // The profile exists, so the missing word list is the one thing wrong. Its two bytes must
    // still be there afterwards, which shows that the run stopped before writing to it.
    Dir.Write("vorn", "\x05\x06");
    TWindows W;
    QList<TBoxSeen> Boxes;
    const int Result =
        RunInEventLoop([&] { Boxes = W.Run(Dir.File("nothing.txt"), Dir.File("vorn"), {"OK"}); });
    QCOMPARE(Result, int(EndedProgram));
    QCOMPARE(Boxes.size(), 1);
    QCOMPARE(Boxes.front().Text, QStringLiteral("Database file not found. System halted."));
    QCOMPARE(Boxes.front().Icon, QMessageBox::NoIcon);
    QCOMPARE(Dir.Read("vorn"), std::string("\x05\x06"));  // untouched
    QVERIFY(!W.Form1.isVisible());
    QVERIFY(!W.Form2.isVisible());
  }

  // A file error keeps the setup window: the user may correct the name and try again.
  void fileErrorKeepsTheSetupWindow() {
    TTempDir Dir;
    // A folder under the word list's name does exist but cannot be read as a file. That makes it
    // an access error, which leaves the program running, whereas a list that is not found ends it.
    std::filesystem::create_directory(Dir.Path() / "folder");
    Dir.Write("words.txt", "cat_kot\r\n");
    Dir.Write("vorn", "\x07");
    TWindows W;
    QList<TBoxSeen> Boxes;
    const int Result =
        RunInEventLoop([&] { Boxes = W.Run(Dir.File("folder"), Dir.File("vorn"), {"OK"}); });
    QCOMPARE(Result, int(StillRunning));
    QCOMPARE(Boxes.size(), 1);
    QCOMPARE(Boxes.front().Text, QStringLiteral("File access denied."));
    QCOMPARE(Boxes.front().Icon, QMessageBox::Critical);
    QCOMPARE(Boxes.front().Title, ApplicationTitle());
    QCOMPARE(Boxes.front().Parent, QStringLiteral("Form1"));
    QCOMPARE(Boxes.front().Buttons, QStringList{"OK"});
    QVERIFY(Boxes.front().Centred);
    QVERIFY(W.Form1.isVisible());
    QVERIFY(!W.Form2.isVisible());

    // The second run uses the same windows, so it also shows that the failed one left nothing
    // behind that hinders a good start.
    QCOMPARE(W.Run(Dir.File("words.txt"), Dir.File("vorn")).size(), 0);
    QVERIFY(W.Form2.isVisible());
  }

  // The profile named as the word list: refused before either file is touched.
  void profileThatIsTheWordListKeepsTheSetupWindow() {
    TTempDir Dir;
    Dir.Write("words.txt", "cat_kot\r\n");
    TWindows W;
    QList<TBoxSeen> Boxes;
    const int Result = RunInEventLoop(
        [&] { Boxes = W.Run(Dir.File("words.txt"), Dir.File("words.txt"), {"OK"}); });
    QCOMPARE(Result, int(StillRunning));
    QCOMPARE(Boxes.size(), 1);
    QCOMPARE(Boxes.front().Text, QStringLiteral("Profile is the database file."));
    QCOMPARE(Boxes.front().Icon, QMessageBox::Critical);
    QVERIFY(W.Form1.isVisible());
    QVERIFY(!W.Form2.isVisible());
    QCOMPARE(Dir.Read("words.txt"), std::string("cat_kot\r\n"));
    // The folder still holds just the word list, so the refused run left no new or temporary file
    // beside it.
    QCOMPARE(Dir.Names(), std::vector<std::string>{"words.txt"});
  }

  void nothingLeftToLearnEndsTheProgramAtRun() {
    TTempDir Dir;
    Dir.Write("words.txt", "cat_kot\r\ndog_pyos\r\n");
    // One zero byte for each of the two entries means that neither is left to learn. The length is
    // given explicitly because a string literal would end at its first zero byte. The run then
    // erases the profile and ends without showing the drill window.
    Dir.Write("vorn", std::string(2, '\0'));
    TWindows W;
    QList<TBoxSeen> Boxes;
    const int Result =
        RunInEventLoop([&] { Boxes = W.Run(Dir.File("words.txt"), Dir.File("vorn"), {"OK"}); });
    QCOMPARE(Result, int(EndedProgram));
    QCOMPARE(Boxes.size(), 1);
    QCOMPARE(Boxes.front().Text, QStringLiteral("work's over. erasing profile"));
    QVERIFY(!Dir.Exists("vorn"));
    QVERIFY(!W.Form2.isVisible());
  }

  void compactViewIsSetOnce() {
    TWindows W;
    auto* Compact = W.Setup<QPushButton>("Button4");
    QTest::mouseClick(Compact, Qt::LeftButton);
    QVERIFY(State.CompactView);
    QCOMPARE(W.Form2.size(), QSize(515, 22));
    QTest::mouseClick(Compact, Qt::LeftButton);  // no second shrink
    // A second click must leave the size alone; a shrink worked out from the current size would
    // make the window smaller each time.
    QCOMPARE(W.Form2.size(), QSize(515, 22));
    // The button ends at the window's right edge, 472 + 43 = 515. It starts one pixel above the
    // window, so its top row is cut off.
    QCOMPARE(W.ExitButton()->geometry(), QRect(472, -1, 43, 22));
  }

  // The title is the file name without its folder, cut at the first dot, with the first letter
  // kept and the others in lower case: "/x/WORDS.tar.gz" gives "WORDS.tar.gz", then "WORDS", then
  // "Words". The folder has to go first, or "/a.b/Drill" would be cut inside the folder's name. A
  // name that starts with a dot leaves an empty title.
  void applicationTitle_data() {
    QTest::addColumn<QString>("ProgramFile");
    QTest::addColumn<QString>("Title");
    QTest::newRow("installed") << "/usr/bin/wordstrip"
                               << "wordstrip";
    QTest::newRow("first letter kept") << "/opt/WordStrip"
                                       << "Wordstrip";
    QTest::newRow("cut at the first dot") << "/x/WORDS.tar.gz"
                                          << "Words";
    QTest::newRow("folder with a dot") << "/a.b/Drill"
                                       << "Drill";
    QTest::newRow("Cyrillic") << QString::fromUtf8("/x/СЛОВА.exe") << QString::fromUtf8("Слова");
    QTest::newRow("dot first") << "/x/.hidden"
                               << "";
  }
  void applicationTitle() {
    QFETCH(QString, ProgramFile);
    QFETCH(QString, Title);
    QCOMPARE(ApplicationTitle(ProgramFile), Title);
  }

  // The boxes' caption comes from the program file; desktops know the windows as
  // wordstrip's whatever that file is called.
  void applicationTitleAndDesktopName() {
    // Without an argument the title comes from the running program, here the test itself, so this
    // text must change if the test program is renamed.
    QCOMPARE(ApplicationTitle(), QStringLiteral("setup_window_tests"));
    QCOMPARE(QApplication::applicationName(), QStringLiteral("wordstrip"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("wordstrip"));
    // On X11 Qt takes the instance name in a window's WM_CLASS from RESOURCE_NAME when it is set,
    // and otherwise from the program file's name.
    QCOMPARE(qgetenv("RESOURCE_NAME"), QByteArray("wordstrip"));
    QVERIFY(!QGuiApplication::desktopSettingsAware());
  }

  // The frames go to the compositor only where it draws them for xdg-shell
  // windows, and says so for a window that leaves it the choice; the program
  // draws its own where the compositor draws none; Qt keeps its frame where the
  // answer is unclear and whenever the user has chosen one of Qt's Wayland
  // settings; the compositor is not even asked then.
  void frameChosen_data() {
    // Chosen lists the environment variables the user has set, and Globals the interfaces the
    // compositor announces. Mode is its answer in the numbers of xdg-decoration: 1 for a frame
    // drawn by the window, 2 for one drawn by the compositor, and 0 here for no answer.
    QTest::addColumn<QStringList>("Chosen");
    QTest::addColumn<QStringList>("Globals");
    QTest::addColumn<unsigned>("Mode");
    QTest::addColumn<int>("Frame");
    const int Qt = static_cast<int>(TWindowFrame::Qt);
    const int Compositor = static_cast<int>(TWindowFrame::Compositor);
    const int Program = static_cast<int>(TWindowFrame::Program);
    const QStringList Decorating = {"wl_compositor", "wl_shm", "xdg_wm_base",
                                    "zxdg_decoration_manager_v1"};
    QTest::newRow("compositor draws frames") << QStringList() << Decorating << 2u << Compositor;
    QTest::newRow("compositor leaves frames to the windows")
        << QStringList() << Decorating << 1u << Program;
    QTest::newRow("no answer about the frame") << QStringList() << Decorating << 0u << Qt;
    // The missing decoration manager is itself a clear answer when xdg_wm_base is there: the
    // compositor draws no frames, so the program does, although Mode is 0. With the manager
    // present, the same 0 leaves the frame to Qt.
    QTest::newRow("no decoration protocol (GNOME, weston)")
        << QStringList() << QStringList{"wl_compositor", "wl_shm", "xdg_wm_base"} << 0u << Program;
    QTest::newRow("only the older KDE protocol")
        << QStringList()
        << QStringList{"wl_compositor", "xdg_wm_base", "org_kde_kwin_server_decoration_manager"}
        << 0u << Program;
    // Mode 2 alone does not hand the frame to the compositor; xdg_wm_base must be announced as
    // well.
    QTest::newRow("decorations without xdg-shell")
        << QStringList() << QStringList{"wl_compositor", "zxdg_decoration_manager_v1"} << 2u << Qt;
    QTest::newRow("compositor not reached") << QStringList() << QStringList() << 0u << Qt;
    for (const char* Name :
         {"QT_WAYLAND_DISABLE_WINDOWDECORATION", "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION",
          "QT_WAYLAND_DECORATION", "QT_WAYLAND_SHELL_INTEGRATION"}) {
      // Apart from the variable, these rows equal the first one, which gives Compositor. The
      // result Qt therefore comes from the variable alone.
      QTest::newRow(Name) << QStringList{Name} << Decorating << 2u << Qt;
    }
  }
  void frameChosen() {
    QFETCH(QStringList, Chosen);
    QFETCH(QStringList, Globals);
    QFETCH(unsigned, Mode);
    QFETCH(int, Frame);
    bool Asked = false;
    // ChooseWindowFrame gets its surroundings as two functions, one telling whether a variable is
    // set and one fetching the compositor's answer, so the rows need neither a Wayland session nor
    // changes to the environment.
    const TWindowFrame Result =
        ChooseWindowFrame([&](const char* Name) { return Chosen.contains(QLatin1String(Name)); },
                          [&] {
                            Asked = true;
                            TCompositorAnswer Answer;
                            for (const QString& Global : Globals)
                              Answer.Globals.push_back(Global.toStdString());
                            Answer.DecorationMode = Mode;
                            return Answer;
                          });
    QCOMPARE(static_cast<int>(Result), Frame);
    // The compositor must be asked exactly when no variable is set. A row with
    // QT_WAYLAND_DECORATION has a Chosen that is not empty, so Asked must still be false.
    QCOMPARE(Asked, Chosen.isEmpty());
  }
};

// The class is defined in this source file, so the code moc generates for its Q_OBJECT is included
// below and has to come after the class.
WORDSTRIP_UI_TEST_MAIN(SetupWindowTest)
#include "setup_window_test.moc"
