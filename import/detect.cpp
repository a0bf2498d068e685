// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Which reader a file goes to, decided by its first bytes.
#include <QRegularExpression>

#include "import/deck.h"
#include "import/readers.h"

namespace {

bool StartsWith(const QByteArray& Bytes, const char* Magic, qsizetype Length) {
  return Bytes.startsWith(QByteArrayView(Magic, Length));
}

// XML after an optional byte order mark and blanks, in UTF-8 or UTF-16. A table
// whose first field starts with HTML ("<span style=...>word</span>" and a tab) is
// no XML: its first line holds a tab, which XML files only hold where they
// declare themselves.
bool LooksLikeXml(const QByteArray& Bytes) {
  // UTF-16: its first characters as UTF-8, which the same test reads.
  constexpr qsizetype Lead = 4096;  // enough for the blanks and the first line, in bytes
  const QByteArray Text = IsUtf16(Bytes) ? DecodeText(Bytes.left(Lead)).toUtf8() : Bytes;
  qsizetype Pos = StartsWith(Text, "\xEF\xBB\xBF", 3) ? 3 : 0;
  while (Pos < Text.size() && std::isspace(static_cast<unsigned char>(Text[Pos]))) ++Pos;
  if (Pos >= Text.size() || Text[Pos] != '<') return false;
  const QByteArrayView Rest = QByteArrayView(Text).sliced(Pos);
  if (Rest.startsWith("<?xml") || Rest.startsWith("<!DOCTYPE") || Rest.startsWith("<kvtml"))
    return true;
  const qsizetype LineEnd = Rest.indexOf('\n');
  return !(LineEnd < 0 ? Rest : Rest.first(LineEnd)).contains('\t');
}

// A langdrill lesson: an INI file whose [Application] section names its two senses.
bool LooksLikeLangdrill(const QString& Text) {
  return Text.contains(QRegularExpression(QStringLiteral("^\\[Application\\]\\s*$"),
                                          QRegularExpression::MultilineOption)) &&
         Text.contains(QRegularExpression(QStringLiteral("^(direct|reverse)SenseName="),
                                          QRegularExpression::MultilineOption));
}

QList<TSource> ReadAny(const QByteArray& Bytes, const QString& Extension) {
  if (Bytes.size() > MaxFileBytes) throw EImportError("larger than 256 MiB: not a vocabulary file");
  if (StartsWith(Bytes, "PK\x03\x04", 4) || StartsWith(Bytes, "PK\x05\x06", 4))
    return ReadZip(Bytes);
  if (StartsWith(Bytes, "SQLite format 3\0", 16)) return ReadAnkiCollection(Bytes);
  if (StartsWith(Bytes, "\x28\xB5\x2F\xFD", 4))
    throw EImportError("a compressed file on its own: import the .apkg deck it came from");
  // Text is held whole as UTF-16, twice the bytes and more: a text far larger
  // than any vocabulary is refused before it is decoded.
  if (Bytes.size() > MaxTextFileBytes)
    throw EImportError("a text or XML file larger than 64 MiB: too large for a vocabulary file");
  if (LooksLikeXml(Bytes)) return ReadKvtml(Bytes);
  const QString Text = DecodeText(Bytes);
  // Text files hold no NUL; binary files nearly always do.
  if (Text.contains(QChar(u'\0'))) throw EImportError("not a vocabulary file (binary data)");
  // A lesson that names no languages is a langdrill file by its extension only.
  if (LooksLikeLangdrill(Text) ||
      (Extension == QLatin1String("drill") && Text.trimmed().startsWith(u'[')))
    return ReadLangdrill(Text);
  return ReadDelimited(Text);
}

// The bounds of every reader, checked once more for all of them (an Anki
// collection's decks and notes among them) before conversion takes its time.
void RequireBounds(const QList<TSource>& Sources) {
  RequireAtMost(Sources.size(), MaxDecks, "decks");
  qsizetype Rows = 0;
  for (const TSource& Source : Sources) {
    RequireAtMost(Source.Columns.size(), MaxFieldsPerRow, "columns");
    RequireAtMost(Rows += Source.Rows.size(), MaxRows, "rows");
    for (const TRow& Row : Source.Rows)
      RequireAtMost(Row.Fields.size(), MaxFieldsPerRow, "fields in a row");
  }
}

}  // namespace

QList<TSource> ReadVocabulary(const QByteArray& Bytes, const QString& Extension) {
  QList<TSource> Sources = ReadAny(Bytes, Extension);
  RequireBounds(Sources);
  return Sources;
}
