// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// What the readers share: the text of a file, and the bound on a field.
#include <QStringDecoder>

#include "core/codepage.h"
#include "import/deck.h"
#include "import/readers.h"

namespace {

bool StartsWith(const QByteArray& Bytes, const char* Magic, qsizetype Length) {
  return Bytes.startsWith(QByteArrayView(Magic, Length));
}

}  // namespace

QString DecodeText(const QByteArray& Bytes) {
  if (StartsWith(Bytes, "\xFF\xFE", 2) || StartsWith(Bytes, "\xFE\xFF", 2)) {
    QStringDecoder Decoder = QStringDecoder(
        StartsWith(Bytes, "\xFF\xFE", 2) ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    return QString(Decoder(Bytes.mid(2)));
  }
  // The same choice, and the same conversion, as the windows make for a word list.
  const std::string_view View(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
  if (!IsValidUtf8(View))
    return QString::fromStdString(DecodeFromCodePage(View, TCodePage::Windows1251));
  QString Text = QString::fromUtf8(Bytes);
  if (Text.startsWith(u'\ufeff')) Text.remove(0, 1);
  return Text;
}

void RequireFieldSize(const QString& Field, const QString& Where) {
  if (Field.size() > MaxFieldCharacters)
    throw EImportError(QStringLiteral("%1: a field of more than %2 characters; not a word list")
                           .arg(Where)
                           .arg(MaxFieldCharacters)
                           .toStdString());
}
