// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every reader gives: a table of a deck's text as the file has it, with
// whatever the file says about its columns. Conversion (convert.h) then finds
// the English and the Russian column and applies the drill's text rules.

#include <QList>
#include <QString>
#include <QStringList>

// Languages as the readers declare them: these codes, or a language's own
// name as the file gives it ("German"), or empty when the file says nothing.
inline const QString English = QStringLiteral("en");
inline const QString Russian = QStringLiteral("ru");
inline const QString NoteColumn = QStringLiteral("note");  // the source's own note or comment

struct TColumn {
  QString Name;      // as the file names it, for messages
  QString Language;  // see above
};

struct TRow {
  QString Where;  // "line 12" or "entry 3", for messages
  QStringList Fields;
};

struct TSource {
  QString Title;  // empty: the file's name
  QList<TColumn> Columns;
  QList<TRow> Rows;
  bool Html = false;  // fields are HTML (Anki, Mnemosyne)
  // The HTML is shown as a page: a line break in it is a blank (Anki).
  bool PageText = false;
  // Every card may come twice, once with its sides swapped (Mnemosyne's text
  // export): a swapped copy of an earlier row is dropped.
  bool SwappedCopies = false;
};

// The language a declared name or code stands for: English, Russian, the name
// of another language, or empty when Name is no language ("Front", "Word").
QString LanguageOfName(const QString& Name);

// A column headed Name: its language, NoteColumn for notes ("Note",
// "Примечание"), or no language for words of either ("Front", "Word").
TColumn ColumnNamed(const QString& Name);
// Whether Cell reads as such a heading rather than as a word.
bool IsHeading(const QString& Cell);
