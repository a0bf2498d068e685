// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/convert.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "import/text.h"

namespace {

// Letters of each script in a text.
struct TScripts {
  int Latin = 0;
  int Cyrillic = 0;
  void Add(const QString& Text) {
    for (const QChar C : Text) {
      if (!C.isLetter()) continue;
      if (C.script() == QChar::Script_Cyrillic) ++Cyrillic;
      if (C.script() == QChar::Script_Latin) ++Latin;
    }
  }
  bool MostlyLatin() const { return Latin > Cyrillic; }
  bool MostlyCyrillic() const { return Cyrillic > Latin; }
};

TScripts ScriptsOf(const QString& Text) {
  TScripts Scripts;
  Scripts.Add(Text);
  return Scripts;
}

QString Field(const TRow& Row, qsizetype Column) {
  return Column >= 0 && Column < Row.Fields.size() ? Row.Fields[Column] : QString();
}

struct TColumns {
  qsizetype English = -1;
  qsizetype Russian = -1;
  bool ByScript = false;  // nothing declared: each row may still turn out swapped
};

[[noreturn]] void RefuseLanguages(const QStringList& Has) {
  QString Text = QStringLiteral("no English and Russian words to drill: the file has ");
  if (Has.isEmpty()) {
    Text += QLatin1String("no words in Latin or Cyrillic letters");
  } else {
    Text += Has.join(QLatin1String(" and "));
  }
  throw EImportError(Text.toStdString());
}

TColumns FindColumns(const TSource& Source) {
  TColumns Found;
  QStringList Declared;
  QList<qsizetype> Open;  // columns of no declared language
  // KWordQuiz gives every column the desktop's locale: a language declared for
  // two word columns tells the sides apart no better than none at all.
  QHash<QString, int> Uses;
  for (const TColumn& Column : Source.Columns)
    if (Column.Language != NoteColumn) ++Uses[Column.Language];
  for (qsizetype I = 0; I < Source.Columns.size(); ++I) {
    const QString& Language = Source.Columns[I].Language;
    if (Language == NoteColumn) continue;
    if (Language.isEmpty() || Uses.value(Language) > 1) {
      Open << I;
      continue;
    }
    if (!Declared.contains(DisplayName(Language))) Declared << DisplayName(Language);
    if (Language == Languages::English && Found.English < 0) Found.English = I;
    if (Language == Languages::Russian && Found.Russian < 0) Found.Russian = I;
  }
  // Rows may have more fields than the file names columns for.
  qsizetype Widest = 0;
  for (const TRow& Row : Source.Rows) Widest = std::max(Widest, Row.Fields.size());
  for (qsizetype I = Source.Columns.size(); I < Widest; ++I) Open << I;

  if (Found.English >= 0 && Found.Russian >= 0) return Found;
  // A side the file leaves undeclared is found by its letters; a file that
  // declares only other languages is not guessed at.
  QList<TScripts> Scripts(Open.size());
  for (const TRow& Row : Source.Rows)
    for (qsizetype I = 0; I < Open.size(); ++I) Scripts[I].Add(Field(Row, Open[I]));
  for (qsizetype I = 0; I < Open.size(); ++I) {
    if (Found.English < 0 && Scripts[I].MostlyLatin() && Declared.isEmpty())
      Found.English = Open[I];
    if (Found.Russian < 0 && Scripts[I].MostlyCyrillic()) Found.Russian = Open[I];
  }
  if (Found.English < 0 && Declared == QStringList{QStringLiteral("Russian")}) {
    for (qsizetype I = 0; I < Open.size() && Found.English < 0; ++I)
      if (Scripts[I].MostlyLatin()) Found.English = Open[I];
  }
  if (Found.English >= 0 && Found.Russian >= 0) {
    Found.ByScript = Declared.isEmpty();
    return Found;
  }
  QStringList Has = Declared;
  bool AnyLatin = false, AnyCyrillic = false;
  for (const TScripts& S : Scripts) {
    AnyLatin = AnyLatin || S.Latin > 0;
    AnyCyrillic = AnyCyrillic || S.Cyrillic > 0;
  }
  // Both scripts, but no column mostly in one: the sides change from row to
  // row (a text export with each card both ways), and each row decides.
  if (Declared.isEmpty() && AnyLatin && AnyCyrillic && Open.size() >= 2) {
    Found.English = Open[0];
    Found.Russian = Open[1];
    Found.ByScript = true;
    return Found;
  }
  if (Declared.isEmpty()) {
    if (AnyLatin) Has << QStringLiteral("words in Latin letters only");
    if (AnyCyrillic) Has << QStringLiteral("words in Cyrillic letters only");
  }
  RefuseLanguages(Has);
}

// The drill's word from a field, and what goes to the note beside it: the
// other answers, and the word with its stress marks.
struct TWordAndNote {
  QString Word;
  QStringList Note;
};

// Answers written in the other side's letters are no answers of this side:
// Mnemosyne's text export puts a word's pronunciation and notes on separate
// lines before and after it ("[buːt]<br>ботинок<br>one of a pair"). The word is
// the first answer that is not; such lines go to the note as they are.
TWordAndNote WordOf(const QString& Text, bool Russian) {
  TWordAndNote Result;
  const QStringList Answers = Alternatives(Text);
  if (Answers.isEmpty()) return Result;
  const auto Foreign = [Russian](const QString& Answer) {
    const TScripts S = ScriptsOf(Answer);
    return Russian ? S.MostlyLatin() : S.MostlyCyrillic();
  };
  qsizetype Chosen = 0;
  while (Chosen < Answers.size() && Foreign(Answers[Chosen])) ++Chosen;
  if (Chosen == Answers.size()) Chosen = 0;
  QStringList Also, Aside;
  for (qsizetype I = 0; I < Answers.size(); ++I)
    if (I != Chosen) (Foreign(Answers[I]) ? Aside : Also) << Answers[I];
  const QString& Word = Answers[Chosen];
  Result.Word = WithoutStress(Word).toLower();
  if (Word.contains(u'\u0301')) Result.Note << Word;
  if (!Also.isEmpty()) Result.Note << QStringLiteral("also: ") + Also.join(u", "_qs);
  Result.Note << Aside;
  return Result;
}

}  // namespace

TConverted Convert(const TSource& Source, const QString& FallbackTitle, bool KeepAll) {
  const TColumns Columns = FindColumns(Source);
  TConverted Result;
  Result.Deck.Title =
      (Source.Title.trimmed().isEmpty() ? FallbackTitle : OneLine(Source.Title)).toStdString();
  QSet<QString> Seen;  // pairs already taken, to drop swapped copies
  for (const TRow& Row : Source.Rows) {
    QList<QString> Fields = Row.Fields;
    if (Source.Html)
      for (QString& F : Fields) F = HtmlToText(F);
    const TRow Plain{Row.Where, Fields};
    qsizetype EnglishColumn = Columns.English, RussianColumn = Columns.Russian;
    bool Swapped = false;
    if (Columns.ByScript) {
      const TScripts E = ScriptsOf(Field(Plain, EnglishColumn));
      const TScripts R = ScriptsOf(Field(Plain, RussianColumn));
      if (E.MostlyCyrillic() && R.MostlyLatin()) {
        std::swap(EnglishColumn, RussianColumn);
        Swapped = true;
      }
    }
    const QString EnglishText = Field(Plain, EnglishColumn);
    const QString RussianText = Field(Plain, RussianColumn);
    const TWordAndNote E = WordOf(EnglishText, false);
    const TWordAndNote R = WordOf(RussianText, true);
    QStringList Note = E.Note + R.Note;
    for (qsizetype I = 0; I < Fields.size(); ++I) {
      if (I == EnglishColumn || I == RussianColumn) continue;
      const QString Language = I < Source.Columns.size() ? Source.Columns[I].Language : QString();
      if (!Language.isEmpty() && Language != NoteColumn) continue;  // another language
      const QString Extra = OneLine(Fields[I]);
      if (!Extra.isEmpty()) Note << Extra;
    }
    // A blank row is no entry at all.
    if (E.Word.isEmpty() && R.Word.isEmpty() && Note.isEmpty()) continue;

    const QString Key = E.Word + u'\x1f' + R.Word;
    if (Source.SwappedCopies && Swapped && Seen.contains(Key)) continue;
    Seen.insert(Key);

    QString Reason = RefusalOf(E.Word, QStringLiteral("English"));
    if (Reason.isEmpty()) Reason = RefusalOf(R.Word, QStringLiteral("Russian"));
    if (!Reason.isEmpty() && !KeepAll) {
      Result.LeftOut.push_back(
          {Row.Where.toStdString(),
           (OneLine(EnglishText) + u" | "_qs + OneLine(RussianText)).toStdString(),
           Reason.toStdString()});
      continue;
    }
    Result.Deck.Entries.push_back(
        {E.Word.toStdString(), R.Word.toStdString(), OneLine(Note.join(u"; "_qs)).toStdString()});
  }
  return Result;
}
