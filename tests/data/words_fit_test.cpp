// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The sample word list fits the drill window, measured in the window's own fonts
// and geometry: every word as a question before the Exit button and as an answer
// inside the answer box (either direction can ask it), every note and hint in the
// feedback line before the answer box, in the normal and the compact view.
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "tests/support/support.h"
#include "tests/ui/uitest.h"
#include "ui/look.h"

#ifndef WORDS_FILE
#error "the build names the sample word list as WORDS_FILE"
#endif

namespace {

struct TEntry {
  int Line = 0;
  QStringList Fields;  // English, Russian, note, hints
};

QList<TEntry> ReadWordList(const QString& Path) {
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly)) return {};
  QList<TEntry> Entries;
  int Line = 0;
  for (const QString& Text : QString::fromUtf8(File.readAll()).split(QStringLiteral("\r\n"))) {
    ++Line;
    if (!Text.isEmpty()) Entries.append({Line, Text.split(u'_')});
  }
  return Entries;
}

// How the feedback line shows hint N (counted from 1).
QString HintLine(int N, const QString& Hint) {
  return QStringLiteral("<-> %1  %2").arg(N).arg(Hint);
}

}  // namespace

class WordsFitTest : public QObject {
  Q_OBJECT

 private slots:
  void everyEntryFits_data() {
    QTest::addColumn<bool>("Compact");
    QTest::newRow("normal") << false;
    QTest::newRow("compact") << true;
  }
  void everyEntryFits() {
    QFETCH(bool, Compact);
    const QList<TEntry> Entries = ReadWordList(QStringLiteral(WORDS_FILE));
    QVERIFY2(Entries.size() >= 60, WORDS_FILE);

    TTempDir Dir;
    Dir.Write("words.txt", "one_uno\r\n");
    Dir.Write("vorn", "\x07");
    auto W = std::make_unique<TWindows>();
    if (Compact) QTest::mouseClick(W->Setup<QPushButton>("Button4"), Qt::LeftButton);
    W->Run(Dir.File("words.txt"), Dir.File("vorn"));
    const QString Family = QFontInfo(W->Question()->font()).family();
    if (!WindowFontFamilies().contains(Family))
      QSKIP(qPrintable("the windows' font is not installed; they use " + Family));

    // One pixel to spare everywhere; the answer box also needs it for the cursor.
    const int QuestionRoom = TextRoom(W->Question(), W->ExitButton()) - 1;
    const int AnswerRoom = TextRoom(W->AnswerBox()) - 1;
    // In the compact view the marker shows beside the feedback line.
    const int FeedbackRoom =
        TextRoom(W->Feedback(), Compact ? static_cast<QWidget*>(W->Marker())
                                        : static_cast<QWidget*>(W->AnswerBox())) -
        1;
    QStringList Problems;
    int Widest[3] = {0, 0, 0};  // question, answer, feedback
    const auto Check = [&](int Line, const char* What, const QWidget* Control, int Kind,
                           const QString& Text, int Room) {
      const int Width = TextWidth(Control, Text);
      Widest[Kind] = std::max(Widest[Kind], Width);
      if (Width > Room)
        Problems << QStringLiteral("line %1: %2 \"%3\" is %4 pixels, room for %5")
                        .arg(Line)
                        .arg(QLatin1String(What), Text)
                        .arg(Width)
                        .arg(Room);
    };
    for (const TEntry& Entry : Entries) {
      for (int Side = 0; Side < 2 && Side < Entry.Fields.size(); ++Side) {
        Check(Entry.Line, "question", W->Question(), 0, Entry.Fields[Side], QuestionRoom);
        Check(Entry.Line, "answer", W->AnswerBox(), 1, Entry.Fields[Side], AnswerRoom);
        Check(Entry.Line, "revealed answer", W->Feedback(), 2, Entry.Fields[Side], FeedbackRoom);
      }
      if (Entry.Fields.size() > 2)
        Check(Entry.Line, "note", W->Feedback(), 2, Entry.Fields[2], FeedbackRoom);
      for (int Hint = 3; Hint < Entry.Fields.size(); ++Hint)
        Check(Entry.Line, "hint", W->Feedback(), 2, HintLine(Hint - 2, Entry.Fields[Hint]),
              FeedbackRoom);
    }
    qInfo("%lld entries in %s %dpx; widest question %d of %d, answer %d of %d, feedback %d of %d",
          static_cast<long long>(Entries.size()), qPrintable(Family),
          W->Question()->font().pixelSize(), Widest[0], QuestionRoom, Widest[1], AnswerRoom,
          Widest[2], FeedbackRoom);
    for (const QString& Problem : Problems) qWarning("%s", qPrintable(Problem));
    QVERIFY2(Problems.isEmpty(),
             qPrintable(QStringLiteral("%1 texts do not fit (listed above)").arg(Problems.size())));
  }
};

WORDSTRIP_UI_TEST_MAIN(WordsFitTest)
#include "words_fit_test.moc"
