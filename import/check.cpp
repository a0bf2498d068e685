// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/check.h"

#include <QHash>
#include <algorithm>

#include "core/codepage.h"
#include "core/drill.h"
#include "core/wordlist.h"
#include "import/text.h"

namespace {

// What a keyboard cannot type although the word looks right: a format character
// (a byte order mark, a zero-width space, a soft hyphen, a direction mark), or a
// letter written decomposed ("е" and a combining diaeresis where "ё" is typed).
QString Untypeable(const QString& Word, const QString& Side) {
  for (const QChar C : Word)
    if (IsInvisible(C))
      return QStringLiteral("invisible character U+%1 in the %2 word \"%3\"")
          .arg(QString::number(C.unicode(), 16).toUpper().rightJustified(4, u'0'), Side, Word);
  if (Word != Word.normalized(QString::NormalizationForm_C))
    return QStringLiteral("decomposed letter in the %1 word \"%2\": a keyboard types it whole")
        .arg(Side, Word);
  return {};
}

}  // namespace

std::vector<TProblem> CheckList(const std::string& Bytes, const TFit& Fit) {
  return CheckList(ReadWordList(Bytes), Fit);
}

std::vector<TProblem> CheckList(const TWordList& List, const TFit& Fit) {
  std::vector<TProblem> Problems;
  const auto Report = [&](std::size_t Index, const QString& Reason) {
    Problems.push_back({static_cast<int>(Index + 1), Reason.toStdString()});
  };
  const auto Refuse = [&] {
    Report(List.RefusedLine - 1, QString::fromStdString(RefusalReason(List.Refusal)) +
                                     QStringLiteral(": the drill refuses the list"));
  };
  // Lines of a list whose encoding cannot be told say nothing more.
  if (List.Refusal == TListRefusal::UnknownEncoding) {
    Refuse();
    return Problems;
  }
  // The windows show the entries in one code page: where that is Windows-1251,
  // a line in UTF-8 shows garbled.
  const TCodePage Page = CodePageOfEntries(List.Entries);
  const auto Text = [Page](std::string_view Shown) {
    return QString::fromStdString(DecodeFromCodePage(Shown, Page));
  };
  const QString Sides[] = {QStringLiteral("English"), QStringLiteral("Russian")};
  // A word asked on two lines has two answers, and the drill takes only one.
  QHash<QString, std::size_t> Asked[2];
  for (std::size_t I = 0; I < List.Entries.size(); ++I) {
    const std::string& Entry = List.Entries[I];
    if (Page == TCodePage::Windows1251 && !IsAscii(Entry) && IsValidUtf8(Entry)) {
      // What more the garbled text shows says nothing of the line.
      Report(I, QStringLiteral("UTF-8 in a list that is mostly Windows-1251: the drill shows it "
                               "garbled"));
      continue;
    }
    if (Text(Entry).contains(QString::fromStdString(std::string(ReplacementCharacter))))
      Report(I, QStringLiteral("a byte that is no character in Windows-1251"));
    if (Entry.empty()) {
      Report(I, QStringLiteral("empty line: the drill asks it, and an empty answer is right"));
      continue;
    }
    const TEntryFields Fields = SplitEntry(Entry);
    if (Fields.MoreFields)
      Report(I, QStringLiteral("%1 fields: the drill reads no more than %2")
                    .arg(std::count(Entry.begin(), Entry.end(), '_') + 1)
                    .arg(FieldCount));
    for (const std::size_t Side : {EnglishField, RussianField}) {
      const QString Word = Text(Fields.Field[Side]);
      const QString Refusal = RefusalOf(Word, Sides[Side]);
      if (!Refusal.isEmpty()) Report(I, Refusal);
      if (Word.isEmpty()) continue;
      const QString Hidden = Untypeable(Word, Sides[Side]);
      if (!Hidden.isEmpty()) Report(I, Hidden);
      const auto Earlier = Asked[Side].constFind(Word);
      if (Earlier != Asked[Side].cend())
        Report(I, QStringLiteral("%1 word \"%2\" is also on line %3: the drill takes one of its "
                                 "answers only")
                      .arg(Sides[Side], Word)
                      .arg(Earlier.value() + 1));
      else
        Asked[Side].insert(Word, I);
      const auto Place = [&](TPlace Where, const QString& As) {
        const QString Misfit = Fit.Misfit(Word, Where);
        if (!Misfit.isEmpty())
          Report(I, QStringLiteral("%1 word \"%2\" %3 %4").arg(Sides[Side], Word, As, Misfit));
      };
      Place(TPlace::Question, QStringLiteral("as a question"));
      Place(TPlace::AnswerBox, QStringLiteral("as an answer"));
      Place(TPlace::Feedback, QStringLiteral("shown as the answer"));
    }
    const QString Note = Text(Fields.Field[NoteField]);
    const QString NoteMisfit = Fit.Misfit(Note, TPlace::Feedback);
    if (!Note.isEmpty() && !NoteMisfit.isEmpty())
      Report(I, QStringLiteral("note %1").arg(NoteMisfit));
    // Hints show on cards asked from English, one after each wrong answer.
    for (std::size_t F = FirstHintField; F < static_cast<std::size_t>(Fields.Count); ++F) {
      const int Hint = static_cast<int>(F - FirstHintField) + 1;
      const QString Misfit = Fit.Misfit(Text(HintLine(Hint, Fields.Field[F])), TPlace::Feedback);
      if (!Misfit.isEmpty()) Report(I, QStringLiteral("hint %1 %2").arg(Hint).arg(Misfit));
    }
  }
  // The drill refuses such a list as a whole; say where it goes over.
  if (List.Refusal != TListRefusal::None) Refuse();
  return Problems;
}
