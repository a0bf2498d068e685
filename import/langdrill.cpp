// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// langdrill's lessons: an INI file whose [Application] section names the two
// languages (directSenseName on the left of "=", reverseSenseName on the
// right); every other section is a lesson of "word=translation" lines, and
// each lesson becomes a deck of its own.
#include <QStringTokenizer>

#include "import/deck.h"
#include "import/readers.h"

QList<TSource> ReadLangdrill(const QString& Text) {
  QList<TSource> Lessons;
  QString Left, Right;  // the two languages' names
  bool InApplication = false;
  int LineNumber = 0;
  qsizetype Rows = 0;
  // Line by line without a list of them all: a file of ten million empty lines
  // costs no memory.
  for (const QStringView Raw : qTokenize(Text, u'\n')) {
    ++LineNumber;
    if (Raw.size() > MaxFieldCharacters)
      RequireFieldSize(Raw.size(), QStringLiteral("line %1").arg(LineNumber));
    const QString Line = Raw.trimmed().toString();
    if (Line.isEmpty() || Line.startsWith(u'#') || Line.startsWith(u';')) continue;
    if (Line.startsWith(u'[') && Line.endsWith(u']')) {
      const QString Name = Line.mid(1, Line.size() - 2).trimmed();
      InApplication = Name == QLatin1String("Application");
      if (!InApplication) {
        RequireAtMost(Lessons.size() + 1, MaxDecks, "lessons");
        Lessons.append(TSource{Name, {}, {}, false, false});
      }
      continue;
    }
    const qsizetype Equals = Line.indexOf(u'=');
    if (Equals < 0) continue;
    const QString Key = Line.left(Equals).trimmed(), Value = Line.mid(Equals + 1).trimmed();
    const QString Where = QStringLiteral("line %1").arg(LineNumber);
    RequireFieldSize(Line, Where);
    if (InApplication) {
      if (Key == QLatin1String("directSenseName")) Left = Value;
      if (Key == QLatin1String("reverseSenseName")) Right = Value;
    } else if (!Lessons.isEmpty()) {
      RequireAtMost(++Rows, MaxRows, "words");
      Lessons.last().Rows << TRow{Where, {Key, Value}};
    }
  }
  if (Lessons.isEmpty()) throw EImportError("a langdrill file without lessons");
  const auto Column = [](const QString& Name) {
    const QString Language = LanguageOfName(Name);
    return TColumn{Name, Language.isEmpty() ? Name : Language};
  };
  for (TSource& Lesson : Lessons) {
    // An unnamed sense is left to the letters of its words.
    Lesson.Columns = {Left.isEmpty() ? TColumn{} : Column(Left),
                      Right.isEmpty() ? TColumn{} : Column(Right)};
  }
  return Lessons;
}
