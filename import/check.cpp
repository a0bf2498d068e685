// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/check.h"

#include <QStringDecoder>

#include "import/text.h"
#include "import/writer.h"

namespace {

constexpr std::size_t MaxFields = 10;       // English, Russian, note, seven hints
constexpr char UndefinedInCp1251 = '\x98';  // the one byte the code page leaves out

// The lines as the drill reads them: a byte order mark at the start dropped,
// Ctrl+Z ends the text, CR LF, CR and LF each end a line.
std::vector<std::string> SplitLines(std::string Bytes) {
  if (Bytes.rfind("\xEF\xBB\xBF", 0) == 0) Bytes.erase(0, 3);
  Bytes = Bytes.substr(0, Bytes.find('\x1a'));
  std::vector<std::string> Lines;
  std::string Line;
  bool Open = false;
  for (std::size_t I = 0; I < Bytes.size(); ++I) {
    const char C = Bytes[I];
    if (C == '\r' || C == '\n') {
      if (C == '\r' && I + 1 < Bytes.size() && Bytes[I + 1] == '\n') ++I;
      Lines.push_back(std::move(Line));
      Line.clear();
      Open = false;
    } else {
      Line += C;
      Open = true;
    }
  }
  if (Open) Lines.push_back(Line);
  return Lines;
}

bool IsUtf8(const std::string& Bytes) {
  QStringDecoder Decoder(QStringDecoder::Utf8);
  // The decoder works when its result becomes a string.
  const QString Text = Decoder(QByteArrayView(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
  return !Decoder.hasError();
}

bool IsAscii(const std::string& Bytes) {
  for (const char C : Bytes)
    if (static_cast<unsigned char>(C) >= 0x80) return false;
  return true;
}

}  // namespace

std::vector<TProblem> CheckList(const std::string& Bytes, const TFit& Fit) {
  const std::vector<std::string> Lines = SplitLines(Bytes);
  std::vector<TProblem> Problems;
  const auto Report = [&](std::size_t Index, const QString& Reason) {
    Problems.push_back({static_cast<int>(Index + 1), Reason.toStdString()});
  };
  // The windows show a list as UTF-8 when every line is UTF-8, else as
  // Windows-1251: a list written in UTF-8 with one stray line shows garbled.
  bool AnyUtf8Text = false;
  for (const std::string& Line : Lines)
    AnyUtf8Text = AnyUtf8Text || (!IsAscii(Line) && IsUtf8(Line));
  QStringDecoder Cp1251("Windows-1251");
  std::size_t TextBytes = 0;
  for (std::size_t I = 0; I < Lines.size(); ++I) {
    const std::string& Raw = Lines[I];
    if (I == MaxListEntries) {
      Report(I, QStringLiteral("more than 200 lines: the drill refuses the list"));
      break;
    }
    TextBytes += Raw.size();
    if (TextBytes > MaxListBytes) {
      Report(I, QStringLiteral("more than 1 MiB of text: the drill refuses the list"));
      break;
    }
    QString Line;
    if (IsUtf8(Raw)) {
      Line = QString::fromUtf8(Raw.data(), static_cast<qsizetype>(Raw.size()));
    } else {
      if (AnyUtf8Text)
        Report(I, QStringLiteral("not valid UTF-8, while other lines are: the whole list would "
                                 "show as Windows-1251"));
      Line = Cp1251(QByteArrayView(Raw.data(), static_cast<qsizetype>(Raw.size())));
      if (Raw.find(UndefinedInCp1251) != std::string::npos)
        Report(I, QStringLiteral("a byte that is no character in Windows-1251"));
    }
    if (Line.isEmpty()) {
      Report(I, QStringLiteral("empty line: the drill asks it, and an empty answer is right"));
      continue;
    }
    const QStringList Fields = Line.split(u'_');
    if (static_cast<std::size_t>(Fields.size()) > MaxFields)
      Report(I, QStringLiteral("%1 fields: the drill reads no more than 10").arg(Fields.size()));
    const QString Sides[] = {QStringLiteral("English"), QStringLiteral("Russian")};
    for (qsizetype Side = 0; Side < 2; ++Side) {
      const QString Word = Fields.value(Side);
      const QString Refusal = RefusalOf(Word, Sides[Side]);
      if (!Refusal.isEmpty()) Report(I, Refusal);
      const QString Misfit = Fit.Misfit(Word, false);
      if (!Word.isEmpty() && !Misfit.isEmpty())
        Report(I, QStringLiteral("%1 word \"%2\" as a question %3").arg(Sides[Side], Word, Misfit));
    }
    const QString Note = Fields.value(2);
    const QString Misfit = Fit.Misfit(Note, true);
    if (!Note.isEmpty() && !Misfit.isEmpty()) Report(I, QStringLiteral("note %1").arg(Misfit));
  }
  return Problems;
}
