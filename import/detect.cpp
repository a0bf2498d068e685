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

// XML after an optional byte order mark and blanks.
bool LooksLikeXml(const QByteArray& Bytes) {
  qsizetype Pos = StartsWith(Bytes, "\xEF\xBB\xBF", 3) ? 3 : 0;
  while (Pos < Bytes.size() && std::isspace(static_cast<unsigned char>(Bytes[Pos]))) ++Pos;
  return Pos < Bytes.size() && Bytes[Pos] == '<';
}

// A langdrill lesson: an INI file whose [Application] section names its two senses.
bool LooksLikeLangdrill(const QString& Text) {
  return Text.contains(QRegularExpression(QStringLiteral("^\\[Application\\]\\s*$"),
                                          QRegularExpression::MultilineOption)) &&
         Text.contains(QRegularExpression(QStringLiteral("^(direct|reverse)SenseName="),
                                          QRegularExpression::MultilineOption));
}

}  // namespace

QList<TSource> ReadVocabulary(const QByteArray& Bytes, const QString& Extension) {
  if (Bytes.size() > MaxFileBytes) throw EImportError("larger than 256 MiB: not a vocabulary file");
  if (StartsWith(Bytes, "PK\x03\x04", 4) || StartsWith(Bytes, "PK\x05\x06", 4))
    return ReadZip(Bytes);
  if (StartsWith(Bytes, "SQLite format 3\0", 16)) return ReadAnkiCollection(Bytes);
  if (StartsWith(Bytes, "\x28\xB5\x2F\xFD", 4))
    throw EImportError("a compressed file on its own: import the .apkg deck it came from");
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
