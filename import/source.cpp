// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// What the readers share: the text of a file, the bounds, and bounded XML.
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>
#include <memory>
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

// Qt refuses entity expansions beyond its limit, so an entity bomb ends as an
// error; keep the limit well below what a vocabulary could use.
constexpr int EntityExpansionLimit = 1024;

[[noreturn]] void RefuseXml(const char* What) {
  throw EImportError(std::string("not a vocabulary file: ") + What);
}

// The bounds of OpenXml, checked on the bytes in one pass. Comments, CDATA and
// processing instructions are skipped whole; a tag runs to its ">" outside quotes.
void RequireBoundedXml(QByteArrayView Xml) {
  const auto Skip = [&](qsizetype From, const char* End) {
    const qsizetype Found = Xml.indexOf(QByteArrayView(End), From);
    if (Found - From > MaxXmlTextBytes || (Found < 0 && Xml.size() - From > MaxXmlTextBytes))
      RefuseXml("an XML comment or text section longer than 4 MiB");
    return Found < 0 ? Xml.size() : Found + static_cast<qsizetype>(std::strlen(End));
  };
  // Each reference to an entity the file declares may expand to as many characters
  // as Qt's limit allows: their number bounds what all of them make.
  qsizetype References = 0;
  for (qsizetype At = Xml.indexOf('&'); At >= 0; At = Xml.indexOf('&', At + 1)) {
    const QByteArrayView After = Xml.sliced(At + 1);
    if (After.startsWith("#") || After.startsWith("amp;") || After.startsWith("lt;") ||
        After.startsWith("gt;") || After.startsWith("quot;") || After.startsWith("apos;"))
      continue;
    if (++References > MaxXmlEntityReferences)
      RefuseXml("more than 1024 references to entities that the XML declares");
  }
  int Depth = 0;
  qsizetype Pos = 0;
  while (Pos < Xml.size()) {
    const qsizetype Open = Xml.indexOf('<', Pos);
    if ((Open < 0 ? Xml.size() : Open) - Pos > MaxXmlTextBytes)
      RefuseXml("an XML text longer than 4 MiB");
    if (Open < 0) break;
    const QByteArrayView Rest = Xml.sliced(Open);
    if (Rest.startsWith("<!--")) {
      Pos = Skip(Open + 4, "-->");
      continue;
    }
    if (Rest.startsWith("<![CDATA[")) {
      Pos = Skip(Open + 9, "]]>");
      continue;
    }
    if (Rest.startsWith("<?")) {
      Pos = Skip(Open + 2, "?>");
      continue;
    }
    char Quote = 0;
    int Attributes = 0;
    qsizetype End = Open + 1;
    for (; End < Xml.size(); ++End) {
      const char C = Xml[End];
      if (Quote != 0) {
        if (C == Quote) Quote = 0;
      } else if (C == '"' || C == '\'') {
        Quote = C;
      } else if (C == '=') {
        ++Attributes;
      } else if (C == '>') {
        break;
      }
      if (End - Open > MaxXmlTagBytes) RefuseXml("an XML tag longer than 1 MiB");
    }
    if (Attributes > MaxXmlAttributes) RefuseXml("an XML element with more than 256 attributes");
    const char Second = Open + 1 < Xml.size() ? Xml[Open + 1] : '\0';
    if (Second == '/') {
      --Depth;
    } else if (Second != '!' && End < Xml.size() && Xml[End - 1] != '/' && ++Depth > MaxXmlDepth) {
      RefuseXml("XML nested more than 256 levels deep");
    }
    Pos = End + 1;
  }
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

std::unique_ptr<QXmlStreamReader> OpenXml(const QByteArray& Bytes) {
  std::unique_ptr<QXmlStreamReader> Xml;
  if (IsUtf16(Bytes)) {
    const QString Text = DecodeText(Bytes);
    RequireBoundedXml(Text.toUtf8());
    Xml = std::make_unique<QXmlStreamReader>(Text);
  } else {
    RequireBoundedXml(Bytes);
    Xml = std::make_unique<QXmlStreamReader>(Bytes);
  }
  Xml->setEntityExpansionLimit(EntityExpansionLimit);
  return Xml;
}

QString ElementText(QXmlStreamReader& Xml, const QString& Where) {
  QString Text;
  int Depth = 1;
  while (Depth > 0 && !Xml.atEnd()) {
    switch (Xml.readNext()) {
      case QXmlStreamReader::StartElement:
        ++Depth;
        break;
      case QXmlStreamReader::EndElement:
        --Depth;
        break;
      case QXmlStreamReader::Characters:
      case QXmlStreamReader::EntityReference:
        RequireFieldSize(Text.size() + Xml.text().size(), Where);
        Text += Xml.text();
        break;
      default:
        break;
    }
  }
  return Text;
}
