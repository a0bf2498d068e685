// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Mnemosyne's cards.xml: a log of events, of which the added facts (type 16)
// hold the words, one child element per fact key: "f" (front) and "b" (back),
// or for vocabulary "f" (the foreign word), "p_1" (pronunciation), "m_1"
// (meaning) and "n" (notes). Each fact is read once, whatever cards it has.
#include <QXmlStreamReader>

#include "import/deck.h"
#include "import/readers.h"

QList<TSource> ReadMnemosyneXml(const QByteArray& Xml, const QString& Title) {
  const std::unique_ptr<QXmlStreamReader> Opened = OpenXml(Xml);
  QXmlStreamReader& Reader = *Opened;
  TSource Source;
  Source.Title = Title;
  Source.Html = true;
  Source.Columns = {TColumn{QStringLiteral("f"), {}}, TColumn{QStringLiteral("b"), {}},
                    TColumn{QStringLiteral("p_1"), NoteColumn},
                    TColumn{QStringLiteral("n"), NoteColumn}};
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
    const bool Fact = Reader.attributes().value(QLatin1String("type")) == QLatin1String("16");
    TRow Row{QStringLiteral("cards.xml line %1").arg(Reader.lineNumber()), {{}, {}, {}, {}}};
    while (Reader.readNextStartElement()) {
      const QString Key = Reader.name().toString();
      const QString Text = ElementText(Reader, Row.Where);
      if (Key == QLatin1String("f")) Row.Fields[0] = Text;
      if (Key == QLatin1String("b") || Key == QLatin1String("m_1")) Row.Fields[1] = Text;
      if (Key == QLatin1String("p_1")) Row.Fields[2] = Text;
      if (Key == QLatin1String("n")) Row.Fields[3] = Text;
    }
    if (Fact) {
      RequireAtMost(Source.Rows.size() + 1, MaxRows, "facts");
      Source.Rows << Row;
    }
  }
  if (Reader.hasError())
    throw EImportError(QStringLiteral("cards.xml line %1: %2")
                           .arg(Reader.lineNumber())
                           .arg(Reader.errorString())
                           .toStdString());
  if (!Root) throw EImportError("cards.xml is not a Mnemosyne card set");
  return {Source};
}
