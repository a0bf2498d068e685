// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of both windows fits its control, measured in the font the
// windows get on this machine, with at least one pixel to spare; and the colours
// stay the program's own whatever the desktop's theme.
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <memory>

#include "tests/support/support.h"
#include "tests/ui/uitest.h"
#include "ui/look.h"

namespace {

// The windows of a run on a one-entry list, in the normal or the compact view.
struct TRunning {
  TTempDir Dir;
  std::unique_ptr<TWindows> W = std::make_unique<TWindows>();
  explicit TRunning(bool Compact) {
    Dir.Write("words.txt", "one_uno\r\n");
    Dir.Write("vorn", "\x07");
    if (Compact) QTest::mouseClick(W->Setup<QPushButton>("Button4"), Qt::LeftButton);
    W->Run(Dir.File("words.txt"), Dir.File("vorn"));
  }
};

}  // namespace

class FitTest : public QObject {
  Q_OBJECT

 private slots:
  // Window, control, the text it shows, and the control that ends its room ("" for
  // none). The setup window's captions, and every fixed text of the drill window:
  // the decoy lines, the widest clock the disguise can show, the markers.
  void captionsFit_data() {
    QTest::addColumn<QString>("Window");
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Until");
    const auto Row = [](const char* Window, const char* Name, const char* Text,
                        const char* Until = "") {
      QTest::addRow("%s %s \"%s\"", Window, Name, Text) << Window << Name << Text << Until;
    };
    Row("setup", "Label1", "database name", "Button1");
    Row("setup", "Label2", "profile name", "Button2");
    Row("setup", "GroupBox1", "Options");
    Row("setup", "RadioButton1", "[eng --> rus]");
    Row("setup", "RadioButton2", "[rus --> eng]");
    Row("setup", "RadioButton3", "[duplex]", "Button4");
    Row("setup", "Button4", "#");
    Row("setup", "Edit1", "words.txt");
    Row("setup", "Edit2", "vorn");
    Row("setup", "Button1", "run");
    Row("setup", "Button2", "exit");
    Row("setup", "Button3", "about");
    for (const char* Window : {"drill", "compact"}) {
      Row(Window, "Label2", "SMR Antivirus monitor Ver 1.5", "Edit1");
      Row(Window, "Label2", "NO!", "Label3");
      Row(Window, "Label3", "[+]", "Edit1");
      Row(Window, "Label3", "<->", "Edit1");
      Row(Window, "Edit1", "WP  08:58.58");
      Row(Window, "Label1", "state: ON", "BitBtn1");
      Row(Window, "BitBtn1", "Exit");
    }
  }
  void captionsFit() {
    QFETCH(QString, Window);
    QFETCH(QString, Name);
    QFETCH(QString, Text);
    QFETCH(QString, Until);
    TRunning Run(Window == QLatin1String("compact"));
    QWidget* Form = Window == QLatin1String("setup") ? static_cast<QWidget*>(&Run.W->Form1)
                                                     : static_cast<QWidget*>(&Run.W->Form2);
    const auto* Control = Form->findChild<QWidget*>(Name);
    QVERIFY(Control != nullptr);
    const QString Family = QFontInfo(Control->font()).family();
    if (!WindowFontFamilies().contains(Family))
      QSKIP(qPrintable("the windows' font is not installed; they use " + Family));
    const QWidget* End = Until.isEmpty() ? nullptr : Form->findChild<QWidget*>(Until);
    const int Width = TextWidth(Control, Text);
    const int Room = TextRoom(Control, End);
    qInfo("%s %s \"%s\": %d of %d pixels in %s %dpx", qPrintable(Window), qPrintable(Name),
          qPrintable(Text), Width, Room, qPrintable(Family), Control->font().pixelSize());
    QVERIFY2(Width + 1 <= Room,
             qPrintable(QStringLiteral("%1 pixels wide, room for %2").arg(Width).arg(Room)));
  }

  // The windows ask for one family, yet a letter that it lacks still shows, in a
  // font the system falls back to: Georgian and Armenian, which Liberation Sans lacks.
  void lettersMissingFromTheFontStillShow() {
    const QFontMetrics Metrics(WindowFont(17));
    for (const char32_t Letter : {U'\u10D0', U'\u0531'})
      QVERIFY2(Metrics.inFontUcs4(Letter), qPrintable(QString::number(Letter, 16)));
  }

  // The program's palette is Fusion's own, as Qt gives it where no desktop theme
  // interferes (offscreen).
  void lightPaletteIsFusions() {
    const std::unique_ptr<QStyle> Fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette Expected = Fusion->standardPalette();
    const QPalette Light = LightPalette();
    for (const auto Group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      for (int Role = 0; Role < QPalette::NColorRoles; ++Role) {
        if (Role == QPalette::NoRole) continue;
        const auto R = static_cast<QPalette::ColorRole>(Role);
        QVERIFY2(Light.color(Group, R).rgba() == Expected.color(Group, R).rgba(),
                 qPrintable(QStringLiteral("group %1 role %2: %3, Fusion has %4")
                                .arg(Group)
                                .arg(Role)
                                .arg(Light.color(Group, R).name(QColor::HexArgb),
                                     Expected.color(Group, R).name(QColor::HexArgb))));
      }
    }
  }

  // The face of the windows and their captions keep Fusion's light colours, even
  // under a dark desktop theme: this test also runs under one, which
  // WORDSTRIP_DARK_THEME=1 asks it to make sure of.
  void coloursIgnoreTheDesktopTheme() {
    if (qEnvironmentVariableIntValue("WORDSTRIP_DARK_THEME") == 1) {
      const std::unique_ptr<QStyle> Fusion(QStyleFactory::create(QStringLiteral("Fusion")));
      const QColor DesktopFace = Fusion->standardPalette().color(QPalette::Window);
      qInfo("the desktop theme's window face: %s", qPrintable(DesktopFace.name()));
      QVERIFY2(DesktopFace.lightness() < 128, "the dark desktop theme did not load");
    }
    TRunning Run(false);
    for (QWidget* Window :
         {static_cast<QWidget*>(&Run.W->Form1), static_cast<QWidget*>(&Run.W->Form2)}) {
      // Fusion, behind the program's own proxy that reads the group box's frame.
      const auto* Style = qobject_cast<const QProxyStyle*>(Window->style());
      QVERIFY(Style != nullptr);
      QCOMPARE(Style->baseStyle()->name(), QStringLiteral("fusion"));
      const QColor Face = Window->palette().color(QPalette::Window);
      QVERIFY2(Face.lightness() >= 200, qPrintable(Face.name()));
      QCOMPARE(Window->palette().color(QPalette::WindowText).name(), QStringLiteral("#000000"));
      QCOMPARE(Window->palette().color(QPalette::ButtonText).name(), QStringLiteral("#000000"));
    }
  }
};

WORDSTRIP_UI_TEST_MAIN(FitTest)
#include "fit_test.moc"
