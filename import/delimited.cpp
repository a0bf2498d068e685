// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Text tables: spreadsheet CSV (comma, semicolon or tab), KWordQuiz's tab
// separated text with its "Title:" and "Author:" lines, Anki's "Notes in Plain
// Text" with its "#key:value" header lines, and Mnemosyne's text export.
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "import/deck.h"
#include "import/readers.h"

namespace {

struct TRecord {
  int Line = 0;
  QStringList Fields;
};

// Splits Text into records at Separator, with CSV quoting: a field that starts
// with a double quote runs to the closing one and may hold separators and line
// breaks; two double quotes inside it stand for one.
QList<TRecord> SplitRecords(QStringView Text, QChar Separator, int FirstLine) {
  QList<TRecord> Records;
  TRecord Record{FirstLine, {}};
  QString Field;
  int Line = FirstLine;
  bool Quoted = false, FieldStarted = false, AfterQuote = false;
  bool SawQuote = false;  // in this record
  qsizetype Cells = 0;
  const auto EndField = [&] {
    if (Field.size() > MaxFieldCharacters)
      RequireFieldSize(Field, QStringLiteral("line %1").arg(Record.Line));
    RequireAtMost(Record.Fields.size() + 1, MaxFieldsPerRow, "fields in a row");
    RequireAtMost(++Cells, MaxCells, "fields");
    // Tables are often published with their columns padded by blanks.
    Record.Fields << (AfterQuote ? Field : Field.trimmed());
    Field.clear();
    FieldStarted = AfterQuote = false;
  };
  const auto EndRecord = [&] {
    EndField();
    // A blank line is no row: millions of them take no memory.
    if (Record.Fields.size() == 1 && Record.Fields.front().isEmpty() && !SawQuote) {
      --Cells;
    } else {
      RequireAtMost(Records.size() + 1, MaxRows, "rows");
      Records << Record;
    }
    Record = TRecord{Line, {}};
    SawQuote = false;
  };
  for (qsizetype I = 0; I < Text.size(); ++I) {
    const QChar C = Text[I];
    const bool LineBreak = C == u'\n' || C == u'\r';
    if (LineBreak && C == u'\r' && I + 1 < Text.size() && Text[I + 1] == u'\n') ++I;
    if (LineBreak) ++Line;
    if (Quoted) {
      if (C == u'"') {
        if (I + 1 < Text.size() && Text[I + 1] == u'"') {
          Field += u'"';
          ++I;
        } else {
          Quoted = false;
          AfterQuote = true;
        }
      } else {
        Field += LineBreak ? QChar(u'\n') : C;
        if (Field.size() > MaxFieldCharacters)
          RequireFieldSize(Field, QStringLiteral("line %1").arg(Record.Line));
      }
      continue;
    }
    if (C == Separator) {
      EndField();
    } else if (LineBreak) {
      EndRecord();
    } else if (C == u'"' && (!FieldStarted || Field.trimmed().isEmpty()) && !AfterQuote) {
      Field.clear();  // blanks before the opening quote are padding
      Quoted = FieldStarted = SawQuote = true;
    } else if (!AfterQuote || !C.isSpace()) {
      Field += C;
      FieldStarted = true;
      if (Field.size() > MaxFieldCharacters)
        RequireFieldSize(Field, QStringLiteral("line %1").arg(Record.Line));
    }
  }
  if (FieldStarted || !Field.isEmpty() || !Record.Fields.isEmpty()) EndRecord();
  return Records;
}

// How many times C stands in Line outside double quotes.
int CountOutsideQuotes(QStringView Line, QChar C) {
  int Count = 0;
  bool Quoted = false;
  for (const QChar Ch : Line) {
    if (Ch == u'"') Quoted = !Quoted;
    if (Ch == C && !Quoted) ++Count;
  }
  return Count;
}

// The separator that splits the most lines into the same number of fields: a
// comma inside "всемирный, мировой" of a table separated by "|" varies from line
// to line, the real separator does not. Ties go to tab, "|", semicolon, comma;
// a null character when no line has any.
QChar GuessSeparator(const QList<QStringView>& Lines) {
  QChar Best;
  int BestLines = 0;
  for (const QChar Candidate : {QChar(u'\t'), QChar(u'|'), QChar(u';'), QChar(u',')}) {
    QHash<int, int> LinesByCount;
    for (const QStringView Line : Lines) {
      const int Count = CountOutsideQuotes(Line, Candidate);
      if (Count > 0) ++LinesByCount[Count];
    }
    int Using = 0;
    for (const int N : LinesByCount) Using = std::max(Using, N);
    if (Using > BestLines) {
      Best = Candidate;
      BestLines = Using;
    }
  }
  return Best;
}

// Anki's names for a separator in "#separator:".
QChar AnkiSeparator(const QString& Value) {
  const QString Name = Value.trimmed().toLower();
  if (Name == QLatin1String("tab")) return u'\t';
  if (Name == QLatin1String("comma")) return u',';
  if (Name == QLatin1String("semicolon")) return u';';
  if (Name == QLatin1String("space")) return u' ';
  if (Name == QLatin1String("pipe")) return u'|';
  if (Name == QLatin1String("colon")) return u':';
  return Value.size() == 1 ? Value[0] : QChar();
}

// The line of Text that starts at Pos, without its line end; Pos moves on to the
// next line, or past the end (Text.size() + 1) after the last. Lines are taken one
// at a time: a file of millions of lines is never held as a list of them.
QStringView NextLine(QStringView Text, qsizetype& Pos) {
  qsizetype End = Pos;
  while (End < Text.size() && Text[End] != u'\n' && Text[End] != u'\r') ++End;
  const QStringView Line = Text.sliced(Pos, End - Pos);
  if (End + 1 < Text.size() && Text[End] == u'\r' && Text[End + 1] == u'\n') ++End;
  Pos = End + 1;
  return Line;
}

}  // namespace

QList<TSource> ReadDelimited(const QString& Text) {
  TSource Source;
  int First = 0;  // lines before the table
  QChar Separator;
  QList<int> Dropped;  // Anki's columns of tags, ids, note types and decks (from 0)
  int DeckColumn = -1;
  QStringList Named;  // column names from "#columns:"
  bool Anki = false;
  bool KWordQuiz = false;  // "Title:" and such lines
  static const QRegularExpression AnkiHeader(QStringLiteral("^#([a-z ]+):(.*)$"));
  static const QRegularExpression InfoLine(
      QStringLiteral("^(Title|Author|License|Licence|Comment|Remark)\\s*:\\s*(.*)$"),
      QRegularExpression::CaseInsensitiveOption);
  qsizetype Pos = 0, TableStart = Text.size() + 1;
  for (; Pos <= Text.size(); ++First) {
    const qsizetype LineStart = Pos;
    const QStringView View = NextLine(Text, Pos);
    // A line that long is no header line; it is not copied either.
    if (View.size() > MaxFieldCharacters) {
      TableStart = LineStart;
      break;
    }
    const QString Line = View.toString();
    const QRegularExpressionMatch Anki_ = AnkiHeader.match(Line);
    if (Anki_.hasMatch()) {
      Anki = true;
      const QString Key = Anki_.captured(1).trimmed(), Value = Anki_.captured(2);
      bool Ok = false;
      const int Column = Value.trimmed().toInt(&Ok) - 1;
      if (Key == QLatin1String("separator")) Separator = AnkiSeparator(Value);
      if (Key == QLatin1String("html"))
        Source.Html = Source.PageText = Value.trimmed() == QLatin1String("true");
      if (Key == QLatin1String("columns")) Named << Value;  // split once the separator is known
      if (Key == QLatin1String("deck"))                     // "Parent::Child", both parts kept
        Source.Title = Value.split(QStringLiteral("::"), Qt::SkipEmptyParts).join(" - ").trimmed();
      if (Ok && Column >= 0 && Key.endsWith(QLatin1String(" column"))) {
        Dropped << Column;
        if (Key == QLatin1String("deck column")) DeckColumn = Column;
      }
      continue;
    }
    if (Line.startsWith(u'#')) continue;  // a comment
    // Blank lines between KWordQuiz's "Title:" lines and its table.
    if (Line.trimmed().isEmpty() && (!Source.Title.isEmpty() || First > 0)) continue;
    const QRegularExpressionMatch Info = InfoLine.match(Line);
    if (Info.hasMatch()) {
      KWordQuiz = true;
      if (Info.captured(1).compare(QLatin1String("Title"), Qt::CaseInsensitive) == 0)
        Source.Title = Info.captured(2).trimmed();
      continue;
    }
    TableStart = LineStart;
    break;
  }
  const QStringView Table = QStringView(Text).sliced(std::min(TableStart, Text.size()));
  if (Separator.isNull()) {
    QList<QStringView> FirstLines;
    for (qsizetype At = 0; At <= Table.size() && FirstLines.size() < 100;)
      FirstLines << NextLine(Table, At);
    Separator = GuessSeparator(FirstLines);
  }
  if (Separator.isNull())
    throw EImportError(
        "not a vocabulary file: no columns separated by tabs, \"|\", semicolons or commas, and "
        "no format this program knows");
  QList<TRecord> Records = SplitRecords(Table, Separator, First + 1);

  if (!Named.isEmpty()) {
    const QStringList Names = Named.front().split(Separator);
    RequireAtMost(Names.size(), MaxFieldsPerRow, "columns");
    for (const QString& Name : Names) Source.Columns << ColumnNamed(Name);
  } else if (!Anki && !Records.isEmpty()) {
    // A header row names languages or kinds of column in every cell; a row of
    // words may hold such a name by chance ("it", "english").
    // Two cells that name languages ("translations_en") make a header row of
    // the others too, when they read as names of columns ("bare", "accented").
    static const QRegularExpression ColumnName(QStringLiteral("^[a-z_]+$"));
    bool Heading = false, Words = false, Names = true;
    int Languages = 0;
    for (const QString& Cell : Records.front().Fields) {
      if (Cell.trimmed().isEmpty()) continue;
      (IsHeading(Cell) ? Heading : Words) = true;
      if (!LanguageOfName(Cell).isEmpty()) ++Languages;
      Names = Names && (IsHeading(Cell) || ColumnName.match(Cell.trimmed()).hasMatch());
    }
    Heading = Heading && (!Words || (Languages >= 2 && Names));
    if (Heading) {
      for (const QString& Cell : Records.front().Fields) Source.Columns << ColumnNamed(Cell);
      Records.removeFirst();
    }
  }
  // Mnemosyne's text export: no header, a tab between question and answer, and
  // each card of both directions twice.
  Source.SwappedCopies = !Anki && Source.Columns.isEmpty() && Separator == u'\t';
  // It writes the cards' HTML as it is, and line breaks as "<br>".
  if (Source.SwappedCopies && !KWordQuiz) Source.Html = true;

  QStringList Decks;
  QSet<QString> SeenDecks;  // a row's deck is looked up, not searched for
  for (const TRecord& Record : Records) {
    TRow Row{QStringLiteral("line %1").arg(Record.Line), {}};
    for (qsizetype I = 0; I < Record.Fields.size(); ++I) {
      if (I == DeckColumn && !SeenDecks.contains(Record.Fields[I])) {
        SeenDecks.insert(Record.Fields[I]);
        Decks << Record.Fields[I];
      }
      if (!Dropped.contains(static_cast<int>(I))) Row.Fields << Record.Fields[I];
    }
    Source.Rows << Row;
  }
  // The named columns lose the dropped ones too.
  if (!Dropped.isEmpty() && Source.Columns.size() > 0) {
    QList<TColumn> Kept;
    for (qsizetype I = 0; I < Source.Columns.size(); ++I)
      if (!Dropped.contains(static_cast<int>(I))) Kept << Source.Columns[I];
    Source.Columns = Kept;
  }
  // A deck column with one deck names the deck; Anki writes "Parent::Child",
  // and both parts stay.
  if (Source.Title.isEmpty() && Decks.size() == 1)
    Source.Title = Decks.front().split(QStringLiteral("::"), Qt::SkipEmptyParts).join(" - ");
  return {Source};
}
