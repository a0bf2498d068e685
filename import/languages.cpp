// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The languages and headings that files declare, as the readers and the
// conversion read them.
#include <QRegularExpression>
#include <QSet>

#include "import/source.h"

namespace {

struct TLanguageName {
  const char* Code;
  const char* Name;  // in English, for messages
  QStringList Spellings;
};

// The languages a file may declare, by code and by name in English, Russian and
// their own tongue. Any other declared language counts as "another language"
// under the name the file gives it.
const QList<TLanguageName>& KnownLanguages() {
  static const QList<TLanguageName> Known = {
      {"en", "English", {"en", "eng", "english", "английский", "англ", "англ."}},
      {"ru", "Russian", {"ru", "rus", "russian", "русский", "рус", "рус."}},
      {"de", "German", {"de", "deu", "ger", "german", "deutsch", "немецкий"}},
      {"fr", "French", {"fr", "fra", "fre", "french", "français", "francais", "французский"}},
      {"es", "Spanish", {"es", "spa", "spanish", "español", "espanol", "испанский"}},
      {"it", "Italian", {"it", "ita", "italian", "italiano", "итальянский"}},
      {"uk", "Ukrainian", {"uk", "ukr", "ukrainian", "українська", "украинский"}},
      {"pl", "Polish", {"pl", "pol", "polish", "polski", "польский"}},
      {"ja", "Japanese", {"ja", "jpn", "japanese", "日本語", "японский"}},
      {"zh", "Chinese", {"zh", "zho", "chi", "chinese", "中文", "китайский"}},
      {"sv", "Swedish", {"sv", "swe", "swedish", "svenska", "шведский"}},
  };
  return Known;
}

// Words that head a column of notes, or of words without naming a language.
bool IsNoteHeading(const QString& Heading) {
  static const QSet<QString> Notes = {
      "note",    "notes",      "comment",    "comments",    "remark",  "remarks", "extra",
      "example", "примечание", "примечания", "комментарий", "заметка", "пример"};
  return Notes.contains(Heading.trimmed().toLower());
}
bool IsWordHeading(const QString& Heading) {
  static const QSet<QString> Words = {"word",     "words",  "translation", "front",      "back",
                                      "question", "answer", "term",        "definition", "meaning",
                                      "слово",    "слова",  "перевод",     "вопрос",     "ответ"};
  return Words.contains(Heading.trimmed().toLower());
}

}  // namespace

QString DisplayName(const QString& Language) {
  for (const TLanguageName& Known : KnownLanguages())
    if (Language == QLatin1String(Known.Code)) return QLatin1String(Known.Name);
  return Language;
}

TColumn ColumnNamed(const QString& Name) {
  if (IsNoteHeading(Name)) return {Name, NoteColumn};
  return {Name, LanguageOfName(Name)};
}

bool IsHeading(const QString& Cell) {
  return !LanguageOfName(Cell).isEmpty() || IsNoteHeading(Cell) || IsWordHeading(Cell);
}

QString LanguageOfName(const QString& Name) {
  QString Key = Name.trimmed().toLower();
  // "en_US", "en-GB", "ru_RU.UTF-8": the language part decides.
  const qsizetype Cut = Key.indexOf(QRegularExpression(QStringLiteral("[_.@-]")));
  const QString Short = Cut > 0 ? Key.left(Cut) : Key;
  for (const TLanguageName& Known : KnownLanguages()) {
    if (Known.Spellings.contains(Key) || (Short.size() <= 3 && Known.Spellings.contains(Short)))
      return QLatin1String(Known.Code);
  }
  return {};
}
