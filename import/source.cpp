// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// What the readers share: the text of a file, and the bound on a field.
#include <QStringDecoder>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codepage.h"
#include "core/encoding.h"
#include "import/deck.h"
#include "import/readers.h"

namespace {

bool StartsWith(const QByteArray& Bytes, const char* Magic, qsizetype Length) {
  return Bytes.startsWith(QByteArrayView(Magic, Length));
}

}  // namespace

bool IsUtf16(const QByteArray& Bytes) {
  return StartsWith(Bytes, "\xFF\xFE", 2) || StartsWith(Bytes, "\xFE\xFF", 2);
}

QString DecodeText(const QByteArray& Bytes) {
  if (IsUtf16(Bytes)) {
    QStringDecoder Decoder = QStringDecoder(
        StartsWith(Bytes, "\xFF\xFE", 2) ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    return QString(Decoder(Bytes.mid(2)));
  }
  // An 8-bit text is read as the drill reads a word list: a UTF-8 list may hold
  // lines pasted from a Windows-1251 file, each read as Windows-1251 on its own.
  std::string_view View(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
  constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
  const bool Marked = View.substr(0, Utf8Mark.size()) == Utf8Mark;
  if (Marked) View.remove_prefix(Utf8Mark.size());
  std::vector<std::string_view> Lines;
  for (std::size_t Pos = 0; Pos <= View.size();) {
    const std::size_t End = std::min(View.find_first_of("\r\n", Pos), View.size());
    Lines.push_back(View.substr(Pos, End - Pos));
    Pos = End + 1;
  }
  const std::optional<TCodePage> Page = ListCodePage(Lines, Marked);
  // Binary (a NUL character): the caller refuses it as such.
  if (!Page) return QString::fromStdString(DecodeFromCodePage(View, TCodePage::Windows1251));
  if (*Page == TCodePage::Windows1251)
    return QString::fromStdString(DecodeFromCodePage(View, TCodePage::Windows1251));
  std::string Text;
  Text.reserve(View.size());
  for (const std::string_view Line : Lines) {
    // The line ends stay as they were: a quoted field may hold one.
    if (IsValidUtf8(Line))
      Text.append(Line);
    else
      Text += DecodeFromCodePage(Line, TCodePage::Windows1251);
    const std::size_t End = static_cast<std::size_t>(Line.data() - View.data()) + Line.size();
    if (End < View.size()) Text += View[End];
  }
  return QString::fromStdString(Text);
}

void RequireFieldSize(const QString& Field, const QString& Where) {
  RequireFieldSize(Field.size(), Where);
}

void RequireFieldSize(qsizetype Characters, const QString& Where) {
  if (Characters > MaxFieldCharacters)
    throw EImportError(QStringLiteral("%1: a field of more than %2 characters; not a word list")
                           .arg(Where)
                           .arg(MaxFieldCharacters)
                           .toStdString());
}

void RequireAtMost(qsizetype Count, qsizetype Limit, const char* What) {
  if (Count > Limit)
    throw EImportError("more than " + std::to_string(Limit) + ' ' + What +
                       ": too large for a vocabulary file");
}
