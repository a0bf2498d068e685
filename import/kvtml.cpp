// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// KVTML, the vocabulary files of KWordQuiz and Parley. Version 2 declares its
// languages as identifiers (name and locale) and keeps each entry's
// translations by identifier, with a comment each. Version 1 gives the language
// as the "l" attribute of an entry's original ("o") and translations ("t"),
// and a remark as "r".
#include <QMap>
#include <QXmlStreamReader>

#include "import/deck.h"
#include "import/readers.h"

namespace {

[[noreturn]] void Fail(const QXmlStreamReader& Xml, const QString& What) {
  throw EImportError(QStringLiteral("line %1: %2").arg(Xml.lineNumber()).arg(What).toStdString());
}

// The text of the current element, bounded.
QString ElementText(QXmlStreamReader& Xml) {
  return ElementText(Xml, QStringLiteral("line %1").arg(Xml.lineNumber()));
}

struct TKvtmlEntry {
  QString Where;
  QMap<int, QString> Text;  // by identifier
  QString Comment;
};

TSource ReadVersion2(QXmlStreamReader& Xml) {
  TSource Source;
  QMap<int, TColumn> Identifiers;
  QList<TKvtmlEntry> Entries;
  QStringList Path;  // names of the open elements below the root
  int Identifier = -1;
  qsizetype Translations = 0;
  while (!Xml.atEnd()) {
    const QXmlStreamReader::TokenType Token = Xml.readNext();
    if (Token == QXmlStreamReader::EndElement) {
      if (!Path.isEmpty()) Path.removeLast();
      continue;
    }
    if (Token != QXmlStreamReader::StartElement) continue;
    const QString Name = Xml.name().toString();
    const QString Parent = Path.isEmpty() ? QString() : Path.last();
    if (Name == QLatin1String("title") && Parent == QLatin1String("information")) {
      Source.Title = ElementText(Xml);
      continue;
    }
    if (Name == QLatin1String("identifier") && Parent == QLatin1String("identifiers")) {
      Identifier = Xml.attributes().value(QLatin1String("id")).toInt();
      if (!Identifiers.contains(Identifier))
        RequireAtMost(Identifiers.size() + 1, MaxFieldsPerRow, "languages");
    } else if (Parent == QLatin1String("identifier") &&
               (Name == QLatin1String("name") || Name == QLatin1String("locale"))) {
      const QString Text = ElementText(Xml);
      TColumn& Column = Identifiers[Identifier];
      if (Name == QLatin1String("name")) Column.Name = Text;
      // The locale is the better witness; a name only where it gives none.
      if (Name == QLatin1String("locale") && !LanguageOfName(Text).isEmpty())
        Column.Language = LanguageOfName(Text);
      else if (Name == QLatin1String("locale") && !Text.trimmed().isEmpty())
        Column.Language = Text.trimmed();
      if (Column.Language.isEmpty()) Column.Language = LanguageOfName(Column.Name);
      continue;
    } else if (Name == QLatin1String("entry") && Parent == QLatin1String("entries")) {
      RequireAtMost(Entries.size() + 1, MaxRows, "entries");
      Entries.append({QStringLiteral("entry %1").arg(Entries.size() + 1), {}, {}});
    } else if (Name == QLatin1String("translation") && Parent == QLatin1String("entry")) {
      Identifier = Xml.attributes().value(QLatin1String("id")).toInt();
    } else if (!Entries.isEmpty() && Parent == QLatin1String("translation") &&
               (Name == QLatin1String("text") || Name == QLatin1String("comment"))) {
      const QString Text = ElementText(Xml);
      if (Name == QLatin1String("text")) {
        if (!Entries.last().Text.contains(Identifier))
          RequireAtMost(++Translations, MaxCells, "translations");
        Entries.last().Text[Identifier] = Text;
      } else if (!Text.trimmed().isEmpty()) {
        QString& Comment = Entries.last().Comment;
        Comment += (Comment.isEmpty() ? QString() : QStringLiteral("; ")) + Text;
      }
      continue;
    }
    Path << Name;
  }
  if (Xml.hasError()) Fail(Xml, Xml.errorString());
  // Columns by identifier, then the note.
  const QList<int> Ids = Identifiers.keys();
  // Every entry gets a field for every language: bounded before they are made.
  RequireAtMost((Ids.size() + 1) * Entries.size(), MaxCells, "fields");
  for (const int Id : Ids) Source.Columns << Identifiers[Id];
  Source.Columns << TColumn{QStringLiteral("comment"), NoteColumn};
  for (const TKvtmlEntry& E : Entries) {
    TRow Row{E.Where, {}};
    for (const int Id : Ids) Row.Fields << E.Text.value(Id);
    Row.Fields << E.Comment;
    Source.Rows << Row;
  }
  return Source;
}

TSource ReadVersion1(QXmlStreamReader& Xml) {
  TSource Source;
  Source.Title = Xml.attributes().value(QLatin1String("title")).toString();
  QStringList Languages;  // from the first entry that names them
  qsizetype Cells = 0;
  while (!Xml.atEnd()) {
    if (Xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (Xml.name() != QLatin1String("e")) continue;
    RequireAtMost(Source.Rows.size() + 1, MaxRows, "entries");
    TRow Row{QStringLiteral("line %1").arg(Xml.lineNumber()), {}};
    QStringList RowLanguages;
    QString Remark;
    while (Xml.readNextStartElement()) {
      if (Xml.name() != QLatin1String("o") && Xml.name() != QLatin1String("t")) {
        Xml.skipCurrentElement();
        continue;
      }
      RowLanguages << Xml.attributes().value(QLatin1String("l")).toString();
      const QString R = Xml.attributes().value(QLatin1String("r")).toString();
      if (!R.trimmed().isEmpty())
        Remark += (Remark.isEmpty() ? QString() : QStringLiteral("; ")) + R;
      RequireAtMost(Row.Fields.size() + 1, MaxFieldsPerRow, "translations of an entry");
      RequireAtMost(++Cells, MaxCells, "fields");
      Row.Fields << ElementText(Xml);
    }
    if (Languages.isEmpty() && !RowLanguages.join(QString()).isEmpty()) Languages = RowLanguages;
    Row.Fields << Remark;
    Source.Rows << Row;
  }
  if (Xml.hasError()) Fail(Xml, Xml.errorString());
  qsizetype Widest = 0;
  for (const TRow& Row : Source.Rows) Widest = std::max(Widest, Row.Fields.size() - 1);
  RequireAtMost((Widest + 1) * Source.Rows.size(), MaxCells, "fields");
  for (qsizetype I = 0; I < Widest; ++I) {
    const QString Code = I < Languages.size() ? Languages[I] : QString();
    const QString Known = LanguageOfName(Code);
    Source.Columns << TColumn{Code, Known.isEmpty() ? Code.trimmed() : Known};
  }
  // The remark is the last field of each row; move it to a column of its own.
  for (TRow& Row : Source.Rows) {
    const QString Remark = Row.Fields.takeLast();
    while (Row.Fields.size() < Widest) Row.Fields << QString();
    Row.Fields << Remark;
  }
  Source.Columns << TColumn{QStringLiteral("remark"), NoteColumn};
  return Source;
}

}  // namespace

QList<TSource> ReadKvtml(const QByteArray& Bytes) {
  const std::unique_ptr<QXmlStreamReader> Reader = OpenXml(Bytes);
  QXmlStreamReader& Xml = *Reader;
  while (!Xml.atEnd() && Xml.readNext() != QXmlStreamReader::StartElement) {
  }
  if (Xml.hasError()) Fail(Xml, QStringLiteral("not a vocabulary file: ") + Xml.errorString());
  if (Xml.name() != QLatin1String("kvtml"))
    throw EImportError(QStringLiteral("an XML file of another kind (<%1>), not KVTML")
                           .arg(Xml.name())
                           .toStdString());
  const bool Version2 = Xml.attributes().value(QLatin1String("version")).startsWith(u'2');
  return {Version2 ? ReadVersion2(Xml) : ReadVersion1(Xml)};
}
