// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/check.h"

#include "core/codepage.h"
#include "core/wordlist.h"
#include "import/text.h"

namespace {

constexpr std::size_t MaxFields = 10;  // English, Russian, note, seven hints

}  // namespace

std::vector<TProblem> CheckList(const std::string& Bytes, const TFit& Fit) {
  const TWordListLines Split = SplitWordList(Bytes);
  const std::vector<std::string>& Lines = Split.Lines;
  std::vector<TProblem> Problems;
  const auto Report = [&](std::size_t Index, const QString& Reason) {
    Problems.push_back({static_cast<int>(Index + 1), Reason.toStdString()});
  };
  // The windows show a list as UTF-8 when every line is UTF-8, else as
  // Windows-1251: a list written in UTF-8 with one stray line shows garbled.
  bool AnyUtf8Text = false;
  for (const std::string& Line : Lines)
    AnyUtf8Text = AnyUtf8Text || (!IsAscii(Line) && IsValidUtf8(Line));
  for (std::size_t I = 0; I < Lines.size(); ++I) {
    const std::string& Raw = Lines[I];
    std::string Utf8 = Raw;
    if (!IsValidUtf8(Raw)) {
      if (AnyUtf8Text)
        Report(I, QStringLiteral("not valid UTF-8, while other lines are: the whole list would "
                                 "show as Windows-1251"));
      Utf8 = DecodeFromCodePage(Raw, TCodePage::Windows1251);
      if (Utf8.find(ReplacementCharacter) != std::string::npos)
        Report(I, QStringLiteral("a byte that is no character in Windows-1251"));
    }
    const QString Line = QString::fromStdString(Utf8);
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
  // The drill refuses such a list as a whole; say where it goes over.
  if (Split.TooManyLines)
    Report(Lines.size(), QStringLiteral("more than 200 lines: the drill refuses the list"));
  if (Split.TooMuchText)
    Report(Lines.size() - 1, QStringLiteral("more than 1 MiB of text: the drill refuses the list"));
  return Problems;
}
