// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/convert.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "import/text.h"

namespace {

// Letters that only some languages of a script write, most telling first:
// a side in Latin letters that is not English, or in Cyrillic that is not
// Russian, shows them in many of its words.
struct TTellingLetters {
  const char* Code;
  QString Letters;
};
const QList<TTellingLetters>& TellingLetters(bool Cyrillic) {
  static const QList<TTellingLetters> Latin = {
      {"uz", QStringLiteral("ʻ")},
      {"tr", QStringLiteral("şğı")},
      {"az", QStringLiteral("əğş")},
      {"pl", QStringLiteral("łąęśźżćń")},
      {"cs", QStringLiteral("řěůš")},
      {"ro", QStringLiteral("șțşţă")},
      {"hu", QStringLiteral("őű")},
      {"de", QStringLiteral("ßäöü")},
      {"sv", QStringLiteral("åäö")},
      {"da", QStringLiteral("æøå")},
      {"es", QStringLiteral("ñ¿¡áíóú")},
      {"pt", QStringLiteral("ãõç")},
      {"fr", QStringLiteral("èêçœàùâîôûëïé")},
      {"eo", QStringLiteral("ĉĝĥĵŝŭ")},
  };
  static const QList<TTellingLetters> Cyrillic_ = {
      {"uk", QStringLiteral("іїєґ")},     {"be", QStringLiteral("ўі")},
      {"sr", QStringLiteral("ђћџјљњ")},   {"mk", QStringLiteral("ѓќѕјљњ")},
      {"kk", QStringLiteral("әғқңөұүһ")}, {"tg", QStringLiteral("ғӣқӯҳҷ")},
      {"tt", QStringLiteral("әөүҗңһ")},   {"ky", QStringLiteral("ңөү")},
      {"mn", QStringLiteral("өү")},
  };
  return Cyrillic ? Cyrillic_ : Latin;
}

// Uzbek writes its oʻ and gʻ with an apostrophe where the turned comma is missing.
bool HasUzbekApostrophe(const QString& Word) {
  static const QRegularExpression Apostrophe(QStringLiteral("[og]['‘’ʼ`][a-z]"));
  static const QString Marks = QStringLiteral("'‘’ʼ`");
  bool Any = false;
  for (const QChar C : Word) Any = Any || Marks.contains(C);
  return Any && Word.contains(Apostrophe);
}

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

QString Field(const QList<QStringList>& Rows, qsizetype Row, qsizetype Column) {
  const QStringList& Fields = Rows[Row];
  return Column >= 0 && Column < Fields.size() ? Fields[Column] : QString();
}

struct TColumns {
  qsizetype English = -1;
  qsizetype Russian = -1;
  bool ByScript = false;     // nothing declared: each row may still turn out swapped
  QList<qsizetype> Dropped;  // columns that hold nothing for a learner: numbers, ids, tags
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

// The languages a deck's name declares: "Uz-Ru", "English–Russian", "Ukrainian
// words". A short code counts only beside another one, so that "it" or "be" in a
// name of words says nothing.
QStringList LanguagesOfTitle(const QString& Title) {
  static const QRegularExpression Parts(QStringLiteral("[^\\p{L}ʻ']+"));
  QStringList Codes, Names;
  for (const QString& Part : Title.split(Parts, Qt::SkipEmptyParts)) {
    const QString Language = LanguageOfName(Part);
    if (Language.isEmpty()) continue;
    (Part.size() <= 3 ? Codes : Names) << Language;
  }
  if (Codes.size() >= 2) Names += Codes;
  Names.removeDuplicates();
  return Names;
}

// An answer without what brackets clarify: "учиться (в университете)".
QString WithoutBrackets(const QString& Text) {
  QString Plain;
  int Depth = 0;
  for (const QChar C : Text) {
    if (C == u'(' || C == u'[') ++Depth;
    if (Depth == 0) Plain += C;
    if ((C == u')' || C == u']') && Depth > 0) --Depth;
  }
  return OneLine(Plain);
}

// The language that many words of a column are told by their letters to be, when
// it is not the one expected there: empty when none is.
QString LanguageByLetters(const QList<QStringList>& Rows, qsizetype Column, bool Cyrillic,
                          QString& Letters) {
  const QList<TTellingLetters>& Telling = TellingLetters(Cyrillic);
  // Which languages each telling letter stands for, one bit each: every letter
  // of a column is looked up once.
  QHash<QChar, quint32> LanguagesOf;
  for (qsizetype L = 0; L < Telling.size(); ++L)
    for (const QChar C : Telling[L].Letters) LanguagesOf[C] |= 1U << L;
  const qsizetype Uzbek = Cyrillic ? -1 : 0;  // first of the Latin list
  QList<int> Counts(Telling.size());
  QList<QSet<QChar>> Seen(Telling.size());
  int Words = 0;
  for (qsizetype R = 0; R < Rows.size(); ++R) {
    const QString Text = WithoutBrackets(Field(Rows, R, Column)).toLower();  // no transcriptions
    if (Text.isEmpty()) continue;
    ++Words;
    quint32 Found = 0;
    for (const QChar C : Text) {
      if (C.unicode() < 0x80) continue;
      const quint32 Languages = LanguagesOf.value(C);
      Found |= Languages;
      for (qsizetype L = 0; L < Telling.size(); ++L)
        if ((Languages & (1U << L)) != 0 && Seen[L].size() < 4) Seen[L].insert(C);
    }
    if (Uzbek >= 0 && (Found & 1U) == 0 && HasUzbekApostrophe(Text)) {
      Found |= 1U;
      Seen[Uzbek].insert(u'\'');
    }
    for (qsizetype L = 0; L < Telling.size(); ++L)
      if ((Found & (1U << L)) != 0) ++Counts[L];
  }
  // A few loanwords ("café", "naïve") tell nothing; a language's own letters
  // come back in a good share of its words.
  const int Needed = std::max(3, Words / 20);
  qsizetype Best = -1;
  for (qsizetype L = 0; L < Telling.size(); ++L)
    if (Counts[L] >= Needed && (Best < 0 || Counts[L] > Counts[Best])) Best = L;
  if (Best < 0) return {};
  QStringList Shown;
  for (const QChar C : Telling[Best].Letters)
    if (Seen[Best].contains(C)) Shown << QString(C);
  if (Seen[Best].contains(u'\'')) Shown << QStringLiteral("oʻ or gʻ written with an apostrophe");
  Letters = Shown.join(u", "_qs);
  return QLatin1String(Telling[Best].Code);
}

// Whether every filled cell of a column is a number: row numbers, ids, counts.
bool NumbersOnly(const QList<QStringList>& Rows, qsizetype Column) {
  static const QRegularExpression Number(QStringLiteral("^[#№]?\\s*[0-9]+([.,:][0-9]+)*[.)]?$"));
  bool Any = false;
  for (qsizetype R = 0; R < Rows.size(); ++R) {
    const QString Cell = Field(Rows, R, Column).trimmed();
    if (Cell.isEmpty()) continue;
    if (!Number.match(Cell).hasMatch()) return false;
    Any = true;
  }
  return Any;
}

TColumns FindColumns(const TSource& Source, const QList<QStringList>& Rows,
                     const QString& FallbackTitle) {
  TColumns Found;
  QStringList Declared;
  QList<qsizetype> Open;  // columns of no declared language
  // KWordQuiz gives every column the desktop's locale: a language declared for
  // two word columns tells the sides apart no better than none at all.
  QHash<QString, QString> Described;  // declared names as messages tell them
  QHash<QString, int> Uses;
  for (const TColumn& Column : Source.Columns)
    if (Column.Language != NoteColumn) ++Uses[Column.Language];
  // Of several columns of one language ("part_of_speech_en", "word_en",
  // "sentence_en"), the one named for words holds them; the others are no note.
  QHash<QString, qsizetype> WordColumn;
  for (qsizetype I = 0; I < Source.Columns.size(); ++I) {
    const TColumn& Column = Source.Columns[I];
    if (Uses.value(Column.Language) < 2 || Column.Language.isEmpty()) continue;
    static const QRegularExpression Parts(QStringLiteral("[_\\s().-]+"));
    bool Word = false;
    for (const QString& Part : Column.Name.split(Parts, Qt::SkipEmptyParts))
      Word = Word || IsWordHeading(Part);
    // A column named by its language alone ("ru" beside "ru_topic") holds the words.
    Word = Word || IsSpellingOf(Column.Language, Column.Name);
    if (Word) WordColumn[Column.Language] = WordColumn.contains(Column.Language) ? -1 : I;
  }
  // Rows may have more fields than the file names columns for.
  qsizetype Widest = Source.Columns.size();
  for (const QStringList& Row : Rows) Widest = std::max(Widest, Row.size());
  for (qsizetype I = 0; I < Widest; ++I) {
    const bool Named = I < Source.Columns.size();
    const QString Language = Named ? Source.Columns[I].Language : QString();
    if ((Named && IsBookkeeping(Source.Columns[I].Name)) ||
        (Language.isEmpty() && NumbersOnly(Rows, I))) {
      Found.Dropped << I;
      continue;
    }
    if (Language == NoteColumn) continue;
    if (Uses.value(Language) > 1 && WordColumn.value(Language, -1) >= 0) {
      if (WordColumn.value(Language) != I) continue;  // another column of that language
    } else if (Language.isEmpty() || Uses.value(Language) > 1) {
      Open << I;
      continue;
    }
    if (!Declared.contains(DisplayName(Language))) {
      Declared << DisplayName(Language);
      // A column declared in one script and written in the other (a list of
      // Ukrainian words saved under the locale "en") is named as it is written.
      const char Script = ScriptOfLanguage(Language);
      TScripts Written;
      for (const QStringList& Row : Rows) Written.Add(I < Row.size() ? Row[I] : QString());
      const bool Cyrillic = Written.MostlyCyrillic();
      if (Script != 0 && (Cyrillic || Written.MostlyLatin()) && Script != (Cyrillic ? 'C' : 'L')) {
        QString Letters;
        const QString ByLetters = LanguageByLetters(Rows, I, Cyrillic, Letters);
        Described.insert(
            DisplayName(Language),
            (ByLetters.isEmpty()
                 ? QStringLiteral("words in %1 letters")
                       .arg(Cyrillic ? QStringLiteral("Cyrillic") : QStringLiteral("Latin"))
                 : QStringLiteral("%1 (by its letters %2)").arg(DisplayName(ByLetters), Letters)) +
                QStringLiteral(", declared as ") + DisplayName(Language));
      }
    }
    if (Language == Languages::English && Found.English < 0) Found.English = I;
    if (Language == Languages::Russian && Found.Russian < 0) Found.Russian = I;
  }
  const bool EnglishDeclared = Found.English >= 0, RussianDeclared = Found.Russian >= 0;

  if (!EnglishDeclared || !RussianDeclared) {
    // A side the file leaves undeclared is found by its letters; a file that
    // declares only other languages is not guessed at.
    QList<TScripts> Scripts(Open.size());
    for (qsizetype R = 0; R < Rows.size(); ++R)
      for (qsizetype I = 0; I < Open.size(); ++I) Scripts[I].Add(Field(Rows, R, Open[I]));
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
    } else {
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
      } else {
        if (Declared.isEmpty()) {
          if (AnyLatin) Has << QStringLiteral("words in Latin letters only");
          if (AnyCyrillic) Has << QStringLiteral("words in Cyrillic letters only");
        }
        for (QString& Name : Has) Name = Described.value(Name, Name);
        RefuseLanguages(Has);
      }
    }
  }

  // A side found by its script may still be another language of that script:
  // the deck's name may say so, or its letters do.
  const QString Title = Source.Title.trimmed().isEmpty() ? FallbackTitle : Source.Title;
  const QStringList ByTitle = LanguagesOfTitle(Title);
  const auto Check = [&](qsizetype Column, bool Cyrillic, const QString& Other) {
    const char Script = Cyrillic ? 'C' : 'L';
    const QString Expected = Cyrillic ? Languages::Russian : Languages::English;
    for (const QString& Language : ByTitle) {
      if (Language != Expected && ScriptOfLanguage(Language) == Script &&
          !ByTitle.contains(Expected))
        RefuseLanguages({QStringLiteral("%1 (as its name \"%2\" says)")
                             .arg(DisplayName(Language), OneLine(Title)),
                         Other});
    }
    QString Letters;
    const QString Language = LanguageByLetters(Rows, Column, Cyrillic, Letters);
    if (!Language.isEmpty())
      RefuseLanguages(
          {QStringLiteral("%1 (by its letters %2)").arg(DisplayName(Language), Letters), Other});
  };
  if (!EnglishDeclared) Check(Found.English, false, QStringLiteral("Russian"));
  if (!RussianDeclared) Check(Found.Russian, true, QStringLiteral("English"));
  return Found;
}

// The drill's word from a side's field, and what goes to the note beside it.
struct TSide {
  QString Word;
  QString Shown;          // the chosen answer as written, when it differs from the word
  QStringList Also;       // the other answers
  QStringList Aside;      // lines in the other side's letters: pronunciation, notes
  QStringList Examples;   // lines after the answer that are no list of answers
  bool Long = false;      // an answer of three words or more
  bool Sentence = false;  // a sentence: three words or more, ending as sentences do
  QString Text;           // the answer line, for messages
};

int WordCount(const QString& Text) {
  return static_cast<int>(Text.split(u' ', Qt::SkipEmptyParts).size());
}

bool EndsLikeSentence(const QString& Text) {
  return !Text.isEmpty() && QStringLiteral(".!?…").contains(Text.back());
}

// Answers written in the other side's letters are no answers of this side:
// Mnemosyne's text export puts a word's pronunciation and notes on separate
// lines before and after it ("[buːt]<br>ботинок<br>one of a pair"). Lines of a
// field are a list of answers when each holds short answers only; else the first
// is the answer and the others are examples for the note.
TSide SideOf(const QString& Text, bool RussianSide, bool Verb = false) {
  TSide Side;
  const auto Foreign = [RussianSide](const QString& Answer) {
    const TScripts S = ScriptsOf(Answer);
    return RussianSide ? S.MostlyLatin() : S.MostlyCyrillic();
  };
  QStringList Lines;
  for (const QString& Line : Text.split(u'\n')) {
    const QString Plain = OneLine(Line);
    if (Plain.isEmpty()) continue;
    (Foreign(Plain) ? Side.Aside : Lines) << Plain;
  }
  if (Lines.isEmpty() && !Side.Aside.isEmpty()) Lines << Side.Aside.takeFirst();
  bool ShortList = true;
  for (const QString& Line : Lines) {
    const QString Plain = WithoutBrackets(Line);
    ShortList = ShortList && WordCount(Plain) <= 3 && !EndsLikeSentence(Plain);
  }
  if (!ShortList && Lines.size() > 1) {
    Side.Examples = Lines.mid(1);
    Lines = Lines.mid(0, 1);
  }
  Side.Text = Lines.join(u", "_qs);
  QStringList Answers;
  for (const QString& Line : Lines) Answers += Alternatives(Line);
  const QString Stripped = WithoutBrackets(Side.Text);
  // "Ладно!, согласен!" is two answers; "Yes, I like it." is a sentence.
  bool Phrase = false;
  for (const QString& Answer : Answers) Phrase = Phrase || WordCount(WithoutBrackets(Answer)) >= 2;
  Side.Sentence = Phrase && WordCount(Stripped) >= 3 && EndsLikeSentence(Stripped);

  // The word is the first answer the drill can take.
  qsizetype Chosen = -1, Fallback = -1;
  QString ChosenWord, FallbackWord;
  const auto BaseOf = [RussianSide, Verb](const QString& Answer) {
    QString Base = WithoutBrackets(Answer);
    // An English infinitive's "to" is no part of the answer.
    if (!RussianSide && Verb && Base.startsWith(QLatin1String("to "), Qt::CaseInsensitive) &&
        WordCount(Base) > 1)
      Base = Base.mid(3).trimmed();
    return Base;
  };
  for (const QString& Answer : Answers) Side.Long = Side.Long || WordCount(BaseOf(Answer)) >= 3;
  for (qsizetype I = 0; I < Answers.size(); ++I) {
    const QString Word = WithoutStress(BaseOf(Answers[I])).toLower();
    if (Word.isEmpty()) continue;
    if (Fallback < 0) {
      Fallback = I;
      FallbackWord = Word;
    }
    if (RefusalOf(Word, QString()).isEmpty()) {
      Chosen = I;
      ChosenWord = Word;
      break;
    }
  }
  if (Chosen < 0) {
    Chosen = Fallback;
    ChosenWord = FallbackWord;
  }
  if (Chosen < 0) return Side;
  Side.Word = ChosenWord;
  const QString& Answer = Answers[Chosen];
  if (WithoutStress(Answer).toLower() != ChosenWord || Answer.contains(u'\u0301'))
    Side.Shown = Answer;
  for (qsizetype I = 0; I < Answers.size(); ++I)
    if (I != Chosen) Side.Also << Answers[I];
  return Side;
}

// Whether a Russian side is a verb: "to" before the English word is an
// infinitive's only then ("to see" is видеть, "to me" is мне).
bool IsInfinitive(const TSide& Side) {
  static const QRegularExpression Infinitive(QStringLiteral("(ть|ти|чь)(ся|сь)?$"));
  if (Infinitive.match(Side.Word).hasMatch()) return true;
  for (const QString& Answer : Side.Also)
    if (Infinitive.match(WithoutBrackets(Answer).section(u' ', 0, 0).toLower()).hasMatch())
      return true;
  return false;
}

// How wide a text shows in the drill's feedback line, roughly, in tenths of its
// pixels (its sans-serif font of 17 pixels): enough to cut a note before the
// window would.
int EstimatedWidth(const QString& Text) {
  static const QString Narrow = QStringLiteral("ijlI'.,:;|!ıії");
  static const QString Slim = QStringLiteral(" ftr()[]-/\"*");
  static const QString Wide = QStringLiteral("mwшщжюыфMWЖШЩЮФ@%—");
  int Width = 0;
  for (const QChar C : Text) {
    if (Narrow.contains(C))
      Width += 40;
    else if (Slim.contains(C))
      Width += 52;
    else if (Wide.contains(C))
      Width += C.isUpper() ? 155 : 140;
    else if (C.isUpper())
      Width += 118;
    else
      Width += 96;
  }
  return Width;
}

// The room of the feedback line, in the same tenths, less a margin.
constexpr int NoteRoom = 3300;

// A note cut at a word boundary to what the feedback line shows, marked with "…".
QString Shortened(const QString& Note) {
  if (EstimatedWidth(Note) <= NoteRoom) return Note;
  const int Ellipsis = EstimatedWidth(QStringLiteral(" …"));
  qsizetype Cut = 0;
  int Width = 0;
  for (qsizetype I = 0; I < Note.size(); ++I) {
    Width += EstimatedWidth(Note.mid(I, 1));
    if (Width + Ellipsis > NoteRoom) break;
    if (Note[I] == u' ') Cut = I;
  }
  QString Short = Note.left(Cut).trimmed();
  while (!Short.isEmpty() && QStringLiteral(";,:-–").contains(Short.back())) Short.chop(1);
  return Short.trimmed() + QStringLiteral(" …");
}

}  // namespace

TConverted Convert(const TSource& Source, const QString& FallbackTitle, bool KeepAll,
                   QSet<QString>* Taken) {
  // The fields as plain text: no markup, no media.
  QList<QStringList> Rows;
  Rows.reserve(Source.Rows.size());
  for (const TRow& Row : Source.Rows) {
    QStringList Fields = Row.Fields;
    for (QString& F : Fields) {
      F = Source.Html ? HtmlToText(F, Source.PageText) : WithoutEntities(F);
      F = WithoutMedia(F);
    }
    Rows << Fields;
  }
  const TColumns Columns = FindColumns(Source, Rows, FallbackTitle);
  TConverted Result;
  Result.Deck.Title =
      (Source.Title.trimmed().isEmpty() ? FallbackTitle : OneLine(Source.Title)).toStdString();
  QSet<QString> Own;  // pairs already taken, to drop copies (reversed or not)
  QSet<QString>& Seen = Taken != nullptr ? *Taken : Own;
  for (qsizetype R = 0; R < Rows.size(); ++R) {
    const QStringList& Fields = Rows[R];
    const QString& Where = Source.Rows[R].Where;
    qsizetype EnglishColumn = Columns.English, RussianColumn = Columns.Russian;
    if (Columns.ByScript) {
      const TScripts E = ScriptsOf(Field(Rows, R, EnglishColumn));
      const TScripts Ru = ScriptsOf(Field(Rows, R, RussianColumn));
      if (E.MostlyCyrillic() && Ru.MostlyLatin()) std::swap(EnglishColumn, RussianColumn);
    }
    const QString EnglishText = Field(Rows, R, EnglishColumn);
    const QString RussianText = Field(Rows, R, RussianColumn);
    const TSide Ru = SideOf(RussianText, true);
    const TSide E = SideOf(EnglishText, false, IsInfinitive(Ru));

    // The note: the word as the source writes it, the source's own note, the
    // other answers, then the rest (pronunciations, other columns, examples).
    QStringList Note;
    if (!E.Shown.isEmpty()) Note << E.Shown;
    if (!Ru.Shown.isEmpty()) Note << Ru.Shown;
    QStringList Rest, Examples;
    for (qsizetype I = 0; I < Fields.size(); ++I) {
      if (I == EnglishColumn || I == RussianColumn || Columns.Dropped.contains(I)) continue;
      const QString Language = I < Source.Columns.size() ? Source.Columns[I].Language : QString();
      const QString Extra = OneLine(Fields[I]);
      // A column that repeats a word ("bare" beside "accented") says nothing new.
      if (Extra.isEmpty() || Extra.toLower() == E.Word || Extra.toLower() == Ru.Word) continue;
      if (Language == NoteColumn && IsExampleHeading(Source.Columns[I].Name))
        Examples << Extra;  // after the other answers
      else if (Language == NoteColumn)
        Note << Extra;
      else if (Language.isEmpty())
        Rest << Extra;  // another declared language is no note
    }
    const QStringList Also = E.Also + Ru.Also;
    if (!Also.isEmpty()) Note << QStringLiteral("also: ") + Also.join(u", "_qs);
    Note << E.Aside << Ru.Aside << Rest << Examples << E.Examples << Ru.Examples;
    // A blank row is no entry at all.
    if (E.Word.isEmpty() && Ru.Word.isEmpty() && Note.isEmpty()) continue;

    if (!E.Word.isEmpty() && !Ru.Word.isEmpty()) {
      const QString Key = E.Word + u'\x1f' + Ru.Word;
      if (Seen.contains(Key)) continue;  // a copy, or the card made the other way
      Seen.insert(Key);
    }

    QString Reason;
    if (E.Sentence || Ru.Sentence || (E.Long && Ru.Long))
      Reason = QStringLiteral("a sentence or phrase, not a word: \"%1\"")
                   .arg(E.Sentence || !Ru.Sentence ? E.Text : Ru.Text);
    if (Reason.isEmpty()) Reason = RefusalOf(E.Word, QStringLiteral("English"));
    if (Reason.isEmpty()) Reason = RefusalOf(Ru.Word, QStringLiteral("Russian"));
    // A word in the other side's letters ("the" among Russian words, "тьi"
    // typed with a Latin i) is a slip of the source, not an answer to learn.
    if (Reason.isEmpty() && ScriptsOf(E.Word).Cyrillic > 0)
      Reason = QStringLiteral("Cyrillic letters in the English word \"%1\"").arg(E.Word);
    if (Reason.isEmpty() && ScriptsOf(Ru.Word).Latin > 0)
      Reason = QStringLiteral("Latin letters in the Russian word \"%1\"").arg(Ru.Word);
    if (!Reason.isEmpty() && !KeepAll) {
      Result.LeftOut.push_back(
          {Where.toStdString(),
           (OneLine(EnglishText) + u" | "_qs + OneLine(RussianText)).toStdString(),
           Reason.toStdString()});
      continue;
    }
    Result.Deck.Entries.push_back({E.Word.toStdString(), Ru.Word.toStdString(),
                                   Shortened(OneLine(Note.join(u"; "_qs))).toStdString()});
  }
  return Result;
}
