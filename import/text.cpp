// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/text.h"

#include <QHash>
#include <QRegularExpression>

namespace {

constexpr char16_t CombiningAcute = u'\u0301';

// Tags that start a new line: each one separates alternatives ("кот<br>кошка").
bool BreaksLine(const QString& Tag) {
  static const QStringList Breaking = {QStringLiteral("br"), QStringLiteral("div"),
                                       QStringLiteral("p"), QStringLiteral("li"),
                                       QStringLiteral("tr")};
  return Breaking.contains(Tag);
}

// The named entities that card editors write; others stay as written.
QString NamedEntity(const QString& Name) {
  static const QHash<QString, QString> Entities = {
      {QStringLiteral("amp"), QStringLiteral("&")},
      {QStringLiteral("lt"), QStringLiteral("<")},
      {QStringLiteral("gt"), QStringLiteral(">")},
      {QStringLiteral("quot"), QStringLiteral("\"")},
      {QStringLiteral("apos"), QStringLiteral("'")},
      {QStringLiteral("nbsp"), QStringLiteral(" ")},
      {QStringLiteral("ndash"), QString(u'\u2013')},
      {QStringLiteral("mdash"), QString(u'\u2014')},
      {QStringLiteral("laquo"), QString(u'\u00ab')},
      {QStringLiteral("raquo"), QString(u'\u00bb')},
      {QStringLiteral("hellip"), QString(u'\u2026')},
      {QStringLiteral("shy"), QString()},
  };
  return Entities.value(Name);
}

// A numeric character reference at Text[Pos] ("&#1082;", "&#x43a;"), read as
// browsers read it: the digits end it, and a missing ";" is forgiven (card
// editors write stress marks as "&#x301" before the next letter).
QString NumericReference(const QString& Text, qsizetype Pos, qsizetype& Length) {
  const bool Hex = Pos + 2 < Text.size() && (Text[Pos + 2] == u'x' || Text[Pos + 2] == u'X');
  qsizetype End = Pos + (Hex ? 3 : 2);
  const qsizetype DigitsStart = End;
  // Eight digits are more than any character needs; looking no further keeps a
  // field of many references linear.
  const auto IsDigit = [Hex](QChar C) {
    const char16_t U = C.unicode();
    return (U >= u'0' && U <= u'9') ||
           (Hex && ((U >= u'a' && U <= u'f') || (U >= u'A' && U <= u'F')));
  };
  while (End < Text.size() && End - DigitsStart < 8 && IsDigit(Text[End])) ++End;
  if (End == DigitsStart) return {};
  bool Ok = false;
  const uint Code = Text.mid(DigitsStart, End - DigitsStart).toUInt(&Ok, Hex ? 16 : 10);
  if (!Ok || Code == 0 || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) return {};
  if (End < Text.size() && Text[End] == u';') ++End;
  Length = End - Pos;
  const char32_t Character = Code;
  return QString::fromUcs4(&Character, 1);
}

// The character reference or entity at Text[Pos] ("&#1082;", "&#x43a;", "&amp;"),
// decoded, with its length; length 0 when there is none.
QString Entity(const QString& Text, qsizetype Pos, qsizetype& Length) {
  Length = 0;
  if (Pos + 1 < Text.size() && Text[Pos + 1] == u'#') return NumericReference(Text, Pos, Length);
  // Entities are short: looking no further keeps a field of many "&" linear.
  constexpr qsizetype LongestEntity = 10;
  const qsizetype Found = QStringView(Text).mid(Pos, LongestEntity + 1).indexOf(u';');
  if (Found < 0) return {};
  const qsizetype End = Pos + Found;
  const QString Body = Text.mid(Pos + 1, End - Pos - 1);
  if (Body == QLatin1String("shy")) {
    Length = End - Pos + 1;
    return {};
  }
  const QString Decoded = NamedEntity(Body);
  if (!Decoded.isEmpty()) Length = End - Pos + 1;
  return Decoded;
}

// Appends the reference or entity at Text[Pos] decoded, or the "&" that starts
// none as it stands; returns how many characters of Text it took.
qsizetype AppendEntity(const QString& Text, qsizetype Pos, QString& Out) {
  qsizetype Length = 0;
  const QString Decoded = Entity(Text, Pos, Length);
  if (Length == 0) {
    Out += Text[Pos];
    return 1;
  }
  Out += Decoded;
  return Length;
}

// Text that the drill can show and a keyboard can type: control characters gone
// (those that are blanks become spaces), invisible characters, broken UTF-16 and
// the replacement characters of undecodable bytes gone, and letters composed
// (NFC), as keyboards type them: "и" and a combining breve become "й".
QString Typeable(const QString& Text) {
  QString Clean;
  Clean.reserve(Text.size());
  for (qsizetype I = 0; I < Text.size(); ++I) {
    const QChar C = Text[I];
    if (C.isHighSurrogate() && I + 1 < Text.size() && Text[I + 1].isLowSurrogate()) {
      Clean += C;
      Clean += Text[++I];
    } else if (C.category() == QChar::Other_Control) {
      if (C.isSpace()) Clean += u' ';
    } else if (!C.isSurrogate() && !IsInvisible(C) && C != QChar::ReplacementCharacter) {
      Clean += C;
    }
  }
  return Clean.normalized(QString::NormalizationForm_C);
}

}  // namespace

bool IsInvisible(QChar C) { return C.category() == QChar::Other_Format; }

QString HtmlToText(const QString& Html, bool RawBreaksAreBlanks) {
  QString Text;
  Text.reserve(Html.size());
  qsizetype Pos = 0;
  while (Pos < Html.size()) {
    const QChar C = Html[Pos];
    if (C == u'<') {
      const qsizetype End = Html.indexOf(u'>', Pos);
      if (End < 0) {  // no tag after all: the rest is text
        Text += Html.mid(Pos);
        break;
      }
      QString Tag = Html.mid(Pos + 1, End - Pos - 1).trimmed().toLower();
      const bool Closing = Tag.startsWith(u'/');
      if (Closing) Tag.remove(0, 1);
      Tag = Tag.section(u' ', 0, 0).section(u'/', 0, 0);
      if (BreaksLine(Tag)) Text += u'\n';
      // Scripts and styles hold no words.
      if (!Closing && (Tag == QLatin1String("style") || Tag == QLatin1String("script"))) {
        const qsizetype Close = Html.indexOf(QStringLiteral("</") + Tag, End, Qt::CaseInsensitive);
        Pos = Close < 0 ? Html.size() : Close;
        continue;
      }
      Pos = End + 1;
    } else if (C == u'&') {
      Pos += AppendEntity(Html, Pos, Text);
    } else {
      // In a page a line break is a blank like any other; only tags break lines.
      Text += RawBreaksAreBlanks && (C == u'\n' || C == u'\r') ? QChar(u' ') : C;
      ++Pos;
    }
  }
  return Text;
}

QString WithoutEntities(const QString& Text) {
  if (!Text.contains(u'&')) return Text;
  QString Plain;
  Plain.reserve(Text.size());
  for (qsizetype Pos = 0; Pos < Text.size();) {
    if (Text[Pos] == u'&')
      Pos += AppendEntity(Text, Pos, Plain);
    else
      Plain += Text[Pos++];
  }
  return Plain;
}

QString WithoutMedia(const QString& Text) {
  static const QRegularExpression Sound(QStringLiteral("\\[sound:[^\\]]*\\]"));
  if (!Text.contains(QLatin1String("[sound:"))) return Text;
  QString Plain = Text;
  return Plain.remove(Sound);
}

QString OneLine(const QString& Text) {
  // Every run of blanks, line breaks included, is one space.
  QString Line = Typeable(Text).simplified();
  Line.replace(u'\u00a0', u' ');
  Line.replace(u'_', u'-');
  return Line.simplified();
}

QStringList Alternatives(const QString& Text) {
  QStringList Found;
  QString Current;
  int Depth = 0;  // inside brackets: "идти (пешком, не спеша)" is one answer
  const auto Close = [&] {
    const QString Answer = OneLine(Current);
    if (!Answer.isEmpty()) Found << Answer;
    Current.clear();
  };
  for (const QChar C : Text) {
    if (C == u'(' || C == u'[') ++Depth;
    if ((C == u')' || C == u']') && Depth > 0) --Depth;
    const bool Separates = C == u'\n' || C == u'\r' ||
                           (Depth == 0 && (C == u',' || C == u';' || C == u'/' || C == u'='));
    if (Separates) {
      Close();
    } else {
      Current += C;
    }
  }
  Close();
  return Found;
}

QString WithoutStress(const QString& Text) {
  QString Plain = Text;
  Plain.remove(CombiningAcute);
  return Plain;
}

QString RefusalOf(const QString& Word, const QString& Side) {
  if (Word.isEmpty()) return QStringLiteral("empty %1 word").arg(Side);
  for (const QChar C : Word) {
    if (C.isSpace())
      return QStringLiteral("blank in the %1 word \"%2\" (Space is a drill key)").arg(Side, Word);
  }
  for (const QChar C : Word) {
    if (C == u'0' || C == u'1' || C == u'2')
      return QStringLiteral("digit %1 in the %2 word \"%3\" (0, 1 and 2 are drill keys)")
          .arg(C)
          .arg(Side, Word);
  }
  if (Word != Word.toLower())
    return QStringLiteral("capitals in the %1 word \"%2\"").arg(Side, Word);
  return {};
}
