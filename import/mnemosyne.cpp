// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Mnemosyne's cards.xml: a log of events, of which the added facts (type 16)
// hold the words, one child element per fact key: "f" (front) and "b" (back),
// or for vocabulary "f" (the foreign word), "p_1" (pronunciation), "m_1"
// (meaning) and "n" (notes). A card type of the user's own (cloned, or brought
// in by an importer) names its keys in "fact_keys_and_names", and its facts use
// those keys; the cards (type 6) tell which type a fact has. Each fact is read
// once, whatever cards it has.
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "import/deck.h"
#include "import/readers.h"

namespace {

struct TFact {
  QString Where;
  QString Id;
  QList<QPair<QString, QString>> Fields;  // key, text, in the file's order
};

// The fields of a card type as (key, name) pairs, from a text such as
// "[('___0', 'Word'), ('___1', 'Translation')]".
QList<QPair<QString, QString>> KeysAndNames(const QString& Text) {
  static const QRegularExpression Pair(
      QStringLiteral("\\(\\s*['\"]([^'\"]*)['\"]\\s*,\\s*['\"]([^'\"]*)['\"]\\s*\\)"));
  QList<QPair<QString, QString>> Found;
  for (auto It = Pair.globalMatch(Text); It.hasNext();) {
    const QRegularExpressionMatch Match = It.next();
    Found.append({Match.captured(1), Match.captured(2)});
  }
  return Found;
}

// Keys as they stand in a fact and in its card type may differ by the leading
// underscores that make a key a valid XML name.
QString PlainKey(QString Key) {
  while (Key.startsWith(u'_')) Key.remove(0, 1);
  return Key;
}

bool IsStandardKey(const QString& Key) {
  return Key == QLatin1String("f") || Key == QLatin1String("b") || Key == QLatin1String("m_1") ||
         Key == QLatin1String("p_1") || Key == QLatin1String("n");
}

// A field whose name says it holds no word: notes, pronunciation, examples.
bool IsNoteField(const QString& Name) {
  static const QRegularExpression Note(
      QStringLiteral("^(notes?|comments?|remarks?|extra|examples?|pronunciation|transcription|ipa|"
                     "примечани[ея]|комментарий|пример[ы]?|произношение|транскрипция)$"),
      QRegularExpression::CaseInsensitiveOption);
  return ColumnNamed(Name).Language == NoteColumn || Note.match(Name.trimmed()).hasMatch();
}

// A fact as the four columns front, back, pronunciation and notes.
QStringList FactRow(const TFact& Fact, const QList<QPair<QString, QString>>& TypeFields) {
  QStringList Row{{}, {}, {}, {}};
  bool Standard = true;
  for (const auto& [Key, Text] : Fact.Fields) Standard = Standard && IsStandardKey(Key);
  if (Standard) {
    for (const auto& [Key, Text] : Fact.Fields) {
      if (Key == QLatin1String("f")) Row[0] = Text;
      if (Key == QLatin1String("b") || Key == QLatin1String("m_1")) Row[1] = Text;
      if (Key == QLatin1String("p_1")) Row[2] = Text;
      if (Key == QLatin1String("n")) Row[3] = Text;
    }
    return Row;
  }
  // A type of the user's own: its fields in the order it gives them (else the
  // fact's), the first two that hold words as the sides, the others as notes.
  QList<QPair<QString, QString>> Ordered;  // name, text
  QHash<QString, QString> ByKey;
  for (const auto& [Key, Text] : Fact.Fields) ByKey.insert(PlainKey(Key), Text);
  for (const auto& [Key, Name] : TypeFields)
    if (ByKey.contains(PlainKey(Key))) Ordered.append({Name, ByKey.take(PlainKey(Key))});
  for (const auto& [Key, Text] : Fact.Fields)
    if (ByKey.contains(PlainKey(Key))) Ordered.append({QString(), ByKey.take(PlainKey(Key))});
  int Sides = 0;
  QStringList Notes;
  for (const auto& [Name, Text] : Ordered) {
    if (Sides < 2 && !IsNoteField(Name))
      Row[Sides++] = Text;
    else if (!Text.trimmed().isEmpty())
      Notes << Text;
  }
  Row[3] = Notes.join(QStringLiteral("<br>"));
  return Row;
}

}  // namespace

QList<TSource> ReadMnemosyneXml(const QByteArray& Xml, const QString& Title) {
  const std::unique_ptr<QXmlStreamReader> Opened = OpenXml(Xml);
  QXmlStreamReader& Reader = *Opened;
  TSource Source;
  Source.Title = Title;
  Source.Html = true;
  Source.Columns = {TColumn{QStringLiteral("f"), {}}, TColumn{QStringLiteral("b"), {}},
                    TColumn{QStringLiteral("p_1"), NoteColumn},
                    TColumn{QStringLiteral("n"), NoteColumn}};
  QList<TFact> Facts;
  QHash<QString, QString> TypeOfFact;                           // fact id -> card type id
  QHash<QString, QList<QPair<QString, QString>>> FieldsOfType;  // card type id -> keys, names
  bool Root = false;
  while (!Reader.atEnd()) {
    if (Reader.readNext() != QXmlStreamReader::StartElement) continue;
    if (!Root) {
      if (Reader.name() != QLatin1String("openSM2sync"))
        throw EImportError("cards.xml is not a Mnemosyne card set");
      Root = true;
      continue;
    }
    if (Reader.name() != QLatin1String("log")) continue;
    const QXmlStreamAttributes Attributes = Reader.attributes();
    const QString Type = Attributes.value(QLatin1String("type")).toString();
    const QString Id = Attributes.value(QLatin1String("o_id")).toString();
    if (Type == QLatin1String("6")) {
      const QString Fact = Attributes.value(QLatin1String("fact")).toString();
      if (!TypeOfFact.contains(Fact))
        TypeOfFact.insert(Fact, Attributes.value(QLatin1String("card_t")).toString());
    }
    if (Attributes.hasAttribute(QLatin1String("fact_keys_and_names")))
      FieldsOfType.insert(
          Id, KeysAndNames(Attributes.value(QLatin1String("fact_keys_and_names")).toString()));
    TFact Fact{QStringLiteral("cards.xml line %1").arg(Reader.lineNumber()), Id, {}};
    while (Reader.readNextStartElement()) {
      const QString Key = Reader.name().toString();
      const QString Text = ElementText(Reader, Fact.Where);
      if (Key == QLatin1String("fact_keys_and_names")) FieldsOfType.insert(Id, KeysAndNames(Text));
      RequireAtMost(Fact.Fields.size() + 1, MaxFieldsPerRow, "fields in a fact");
      Fact.Fields.append({Key, Text});
    }
    RequireAtMost(FieldsOfType.size(), MaxDecks, "card types");
    // A fact has a card or two each way.
    RequireAtMost(TypeOfFact.size(), 4 * MaxRows, "cards");
    if (Type == QLatin1String("16")) {
      RequireAtMost(Facts.size() + 1, MaxRows, "facts");
      Facts << Fact;
    }
  }
  if (Reader.hasError())
    throw EImportError(QStringLiteral("cards.xml line %1: %2")
                           .arg(Reader.lineNumber())
                           .arg(Reader.errorString())
                           .toStdString());
  if (!Root) throw EImportError("cards.xml is not a Mnemosyne card set");
  for (const TFact& Fact : Facts)
    Source.Rows << TRow{Fact.Where, FactRow(Fact, FieldsOfType.value(TypeOfFact.value(Fact.Id)))};
  return {Source};
}
