// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The languages and headings that files declare, as the readers and the
// conversion read them.
#include <QRegularExpression>
#include <QSet>

#include "import/source.h"

namespace {

// One row of the table below. The lookups trim and lower-case what a file says before they compare
// it, so each spelling must be in lower case: "English" in the list would match nothing.
struct TLanguageName {
  const char* Code;
  const char* Name;  // in English, for messages
  // A known language in another script gets 'O'; ScriptOfLanguage keeps '\0' for a language that
  // the table lacks.
  char Script;       // 'L' Latin, 'C' Cyrillic, 'O' other
  QStringList Spellings;
};

// The languages a file may declare, by code and by name in English, Russian and
// their own tongue. Any other declared language counts as "another language"
// under the name the file gives it.
const QList<TLanguageName>& KnownLanguages() {
  // Built on the first call and kept until the program ends, which is why Known may hand out
  // pointers into it. The order of rows counts: LanguageOfName returns the first row that matches.
  static const QList<TLanguageName> Known = {
      {"en", "English", 'L', {"en", "eng", "english", "английский", "англ", "англ."}},
      {"ru", "Russian", 'C', {"ru", "rus", "russian", "русский", "рус", "рус."}},
      {"de", "German", 'L', {"de", "deu", "ger", "german", "deutsch", "немецкий"}},
      {"fr", "French", 'L', {"fr", "fra", "fre", "french", "français", "francais", "французский"}},
      {"es", "Spanish", 'L', {"es", "spa", "spanish", "español", "espanol", "испанский"}},
      {"it", "Italian", 'L', {"it", "ita", "italian", "italiano", "итальянский"}},
      {"pt", "Portuguese", 'L', {"pt", "por", "portuguese", "português", "португальский"}},
      {"nl", "Dutch", 'L', {"nl", "nld", "dut", "dutch", "nederlands", "голландский"}},
      {"pl", "Polish", 'L', {"pl", "pol", "polish", "polski", "польский"}},
      {"cs", "Czech", 'L', {"cs", "ces", "cze", "czech", "čeština", "чешский"}},
      {"tr", "Turkish", 'L', {"tr", "tur", "turkish", "türkçe", "турецкий"}},
      {"uz", "Uzbek", 'L', {"uz", "uzb", "uzbek", "oʻzbek", "o'zbek", "o‘zbek", "узбекский"}},
      {"az", "Azerbaijani", 'L', {"az", "aze", "azerbaijani", "azərbaycan", "азербайджанский"}},
      {"ro", "Romanian", 'L', {"ro", "ron", "rum", "romanian", "română", "румынский"}},
      {"hu", "Hungarian", 'L', {"hu", "hun", "hungarian", "magyar", "венгерский"}},
      {"fi", "Finnish", 'L', {"fi", "fin", "finnish", "suomi", "финский"}},
      {"sv", "Swedish", 'L', {"sv", "swe", "swedish", "svenska", "шведский"}},
      {"da", "Danish", 'L', {"da", "dan", "danish", "dansk", "датский"}},
      {"no", "Norwegian", 'L', {"nb", "nn", "nor", "norwegian", "norsk", "норвежский"}},
      {"eo", "Esperanto", 'L', {"eo", "epo", "esperanto", "эсперанто"}},
      {"la", "Latin", 'L', {"la", "lat", "latin", "latina", "латынь", "латинский"}},
      {"uk", "Ukrainian", 'C', {"uk", "ukr", "ua", "ukrainian", "українська", "украинский"}},
      {"be", "Belarusian", 'C', {"be", "bel", "belarusian", "беларуская", "белорусский"}},
      {"bg", "Bulgarian", 'C', {"bg", "bul", "bulgarian", "български", "болгарский"}},
      {"sr", "Serbian", 'C', {"sr", "srp", "serbian", "српски", "srpski", "сербский"}},
      {"mk", "Macedonian", 'C', {"mk", "mkd", "macedonian", "македонски", "македонский"}},
      {"kk", "Kazakh", 'C', {"kk", "kaz", "kazakh", "қазақ", "казахский"}},
      {"ky", "Kyrgyz", 'C', {"ky", "kir", "kyrgyz", "кыргыз", "киргизский"}},
      {"tg", "Tajik", 'C', {"tg", "tgk", "tajik", "тоҷикӣ", "таджикский"}},
      {"tt", "Tatar", 'C', {"tt", "tat", "tatar", "татар", "татарский"}},
      {"mn", "Mongolian", 'C', {"mn", "mon", "mongolian", "монгол", "монгольский"}},
      {"ja", "Japanese", 'O', {"ja", "jpn", "japanese", "日本語", "японский"}},
      {"zh", "Chinese", 'O', {"zh", "zho", "chi", "chinese", "中文", "китайский"}},
      {"ko", "Korean", 'O', {"ko", "kor", "korean", "한국어", "корейский"}},
      {"el", "Greek", 'O', {"el", "ell", "gre", "greek", "ελληνικά", "греческий"}},
      {"he", "Hebrew", 'O', {"he", "heb", "hebrew", "עברית", "иврит"}},
      {"ar", "Arabic", 'O', {"ar", "ara", "arabic", "العربية", "арабский"}},
      {"ka", "Georgian", 'O', {"ka", "kat", "geo", "georgian", "ქართული", "грузинский"}},
      {"hy", "Armenian", 'O', {"hy", "hye", "arm", "armenian", "հայերեն", "армянский"}},
  };
  return Known;
}

// Compares with the code column only, and exactly: "de" finds German, while "DE" and "german" give
// null. Free text has to go through LanguageOfName first.
const TLanguageName* Known(const QString& Code) {
  for (const TLanguageName& Language : KnownLanguages())
    if (Code == QLatin1String(Language.Code)) return &Language;
  return nullptr;
}

}  // namespace

// A language outside the table is shown as it was passed in, so the result is empty only for empty
// input.
QString DisplayName(const QString& Language) {
  const TLanguageName* Language_ = Known(Language);
  return Language_ != nullptr ? QLatin1String(Language_->Name) : Language;
}

char ScriptOfLanguage(const QString& Language) {
  const TLanguageName* Name = Known(Language);
  return Name != nullptr ? Name->Script : '\0';
}

// Language is a code here and Name is free text. The whole name has to be a spelling: "Eng" is one
// of "en", but "en_US" is not, although LanguageOfName resolves it. For a language outside the
// table the answer is false.
bool IsSpellingOf(const QString& Language, const QString& Name) {
  const TLanguageName* Known_ = Known(Language);
  return Known_ != nullptr && Known_->Spellings.contains(Name.trimmed().toLower());
}

// Words that head a column of notes, or of words without naming a language.
bool IsNoteHeading(const QString& Heading) {
  // The whole heading must match, after trimming and lower-casing: "Notes" does, "my notes" does
  // not.
  static const QSet<QString> Notes = {"note",     "notes",      "comment",    "comments",
                                      "remark",   "remarks",    "extra",      "example",
                                      "examples", "примечание", "примечания", "комментарий",
                                      "заметка",  "пример",     "примеры"};
  return Notes.contains(Heading.trimmed().toLower());
}
// A test by prefix, so wider than the one above: "Example sentence" passes here but is no note
// heading there.
bool IsExampleHeading(const QString& Heading) {
  const QString Name = Heading.trimmed().toLower();
  return Name.startsWith(QLatin1String("example")) || Name.startsWith(QStringLiteral("пример"));
}
bool IsWordHeading(const QString& Heading) {
  static const QSet<QString> Words = {"word",     "words",  "translation", "front",      "back",
                                      "question", "answer", "term",        "definition", "meaning",
                                      "слово",    "слова",  "перевод",     "вопрос",     "ответ"};
  return Words.contains(Heading.trimmed().toLower());
}

// Columns named for what no learner asks to see.
bool IsBookkeeping(const QString& Name) {
  // "no" stands here for a column of numbers. It is missing from the Norwegian spellings, so
  // LanguageOfName gives nothing for it; adding it there would make such a column Norwegian in
  // ColumnNamed.
  static const QSet<QString> Names = {
      "id",   "ids",       "guid",  "tags",   "tag",   "#",          "no",   "no.",
      "№",    "nr",        "num",   "number", "rank",  "sort field", "deck", "notetype",
      "freq", "frequency", "audio", "sound",  "image", "picture"};
  return Names.contains(Name.trimmed().toLower());
}

// The language stays empty for a heading that names none, such as "word"; "Deutsch" gives "de".
TColumn ColumnNamed(const QString& Name) {
  if (IsNoteHeading(Name)) return {Name, NoteColumn};
  return {Name, LanguageOfName(Name)};
}

// Judges one cell without its neighbours, so an ordinary word can pass as well: "it" is a spelling
// of Italian and "answer" a word heading.
bool IsHeading(const QString& Cell) {
  return !LanguageOfName(Cell).isEmpty() || IsNoteHeading(Cell) || IsWordHeading(Cell) ||
         IsBookkeeping(Cell);
}

// Turns free text into a code of the table, or into an empty string when nothing matches. The
// KVTML and langdrill readers rely on the empty result to fall back to the file's own wording.
QString LanguageOfName(const QString& Name) {
  QString Key = Name.trimmed().toLower();
  // "en_US", "en-GB", "ru_RU.UTF-8": the language part decides; "translations_en",
  // "word (ru)": a code at the end too.
  static const QRegularExpression Separators(QStringLiteral("[_.@()\\s-]+"));
  // Empty parts must go: "word (ru)" ends in a separator, and the empty string after it would
  // otherwise be the last part and hide "ru".
  const QStringList Parts = Key.split(Separators, Qt::SkipEmptyParts);
  // The row order decides between two codes, not their order in the name: "ru-en" gives "en",
  // because the English row comes first and matches the last part.
  for (const TLanguageName& Known : KnownLanguages()) {
    // The unsplit key is compared too, since splitting takes the dot from a spelling such as
    // "англ.".
    if (Known.Spellings.contains(Key)) return QLatin1String(Known.Code);
    // Only the first and last parts count, and only up to three characters, so that codes and
    // short forms match but longer words do not: "german word" finds no language, "de word" finds
    // German. A code in the middle, as in "word en 2", is passed over.
    if (Parts.size() > 1 &&
        ((Parts.front().size() <= 3 && Known.Spellings.contains(Parts.front())) ||
         (Parts.back().size() <= 3 && Known.Spellings.contains(Parts.back()))))
      return QLatin1String(Known.Code);
  }
  return {};
}
