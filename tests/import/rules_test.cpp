// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules between a reader's table and the lists: which side is which, the
// text rules, what is left out and why, and how lists are split and written.
#include <gtest/gtest.h>

#include "import/convert.h"
#include "import/text.h"
#include "import/writer.h"
#include "tests/support/support.h"

namespace {

// Checks the way from a reader's table to the files on disk, with tables built in memory. Convert
// turns a table into a deck and a list of what it left out, and the tests compare the deck as the
// text lines that ListLine makes of its entries. PlanLists then cuts decks into folders of bounded
// size, and WriteLists puts those on disk or refuses when a list is already there.
TSource Table(QList<TColumn> Columns, QList<QStringList> Rows) {
  TSource Source;
  Source.Columns = std::move(Columns);
  int Line = 0;
  for (const QStringList& Fields : Rows)
    Source.Rows << TRow{QStringLiteral("line %1").arg(++Line), Fields};
  return Source;
}

TSource Titled(TSource Source, const char* Title) {
  Source.Title = QString::fromUtf8(Title);
  return Source;
}

// An entry without a note ends after its second part, as in "dog_собака", so comparing whole lines
// also catches a note that should not be there.
std::vector<std::string> Lines(const TConverted& Converted) {
  std::vector<std::string> Out;
  for (const TEntry& Entry : Converted.Deck.Entries) Out.push_back(ListLine(Entry));
  return Out;
}

struct TTextCase {
  const char* Name;
  QString Field;
  std::string Line;  // with "x" on the other side
};
// googletest finds this through the argument's namespace and prints the name of a failing case
// instead of its raw bytes.
void PrintTo(const TTextCase& Case, std::ostream* Out) { *Out << Case.Name; }

class TextRuleTest : public testing::TestWithParam<TTextCase> {};

// One Russian field through every rule; the English side is a plain word.
TEST_P(TextRuleTest, MakesAWordTheDrillCanTake) {
  TSource Source =
      Table({{"en", English}, {"ru", Russian}}, {{QStringLiteral("x"), GetParam().Field}});
  Source.Html = true;
  const TConverted Converted = Convert(Source, QStringLiteral("t"), false);
  // ASSERT rather than EXPECT: it ends the test here, because front() on an empty list is
  // undefined.
  ASSERT_EQ(Converted.Deck.Entries.size(), 1u);
  EXPECT_EQ(ListLine(Converted.Deck.Entries.front()), GetParam().Line);
}

// The first answer the drill can take becomes the word, and the others follow "also:" in their old
// order: in "Таким образом, поэтому, так" the first has a blank, so поэтому is taken and the note
// reads "also: Таким образом, так". Note parts are joined by "; " with the other answers first:
// the lines "[kæt]", "кот, кошка" and "a pet" give "also: кошка; [kæt]; a pet".
const TTextCase TextCases[] = {
    {"tags dropped", QStringLiteral("<b>кот</b>"), "x_кот"},
    {"br separates answers", QStringLiteral("кот<br/>кошка"), "x_кот_also: кошка"},
    {"div separates answers", QStringLiteral("<div>кот</div><div>кошка</div>"),
     "x_кот_also: кошка"},
    {"commas separate answers", QStringLiteral("кот, кошка; котёнок"),
     "x_кот_also: кошка, котёнок"},
    {"entities decoded", QStringLiteral("&#1082;&#x43E;&#1090;&amp;"), "x_кот&"},
    {"stress dropped, kept in note", QStringLiteral("молоко\u0301"), "x_молоко_молоко\u0301"},
    {"lower case", QStringLiteral("МОСКВА"), "x_москва"},
    {"underscore becomes hyphen", QStringLiteral("что_то"), "x_что-то"},
    {"no-break space trimmed", QStringLiteral("&nbsp;кот\u00a0"), "x_кот"},
    {"style holds no words", QStringLiteral("<style>.a{}</style>кот"), "x_кот"},
    {"lines in Latin letters go to the note", QStringLiteral("[kæt]<br>кот, кошка<br>a pet"),
     "x_кот_also: кошка; [kæt]; a pet"},
    {"numeric reference without its semicolon", QStringLiteral("молоко&#x301"),
     "x_молоко_молоко\u0301"},
    {"media dropped", QStringLiteral("кот[sound:cat.mp3]<img src=\"cat.jpg\">"), "x_кот"},
    {"the first answer the drill can take", QStringLiteral("Таким образом, поэтому, так"),
     "x_поэтому_also: Таким образом, так"},
    {"a clarification goes to the note", QStringLiteral("Учиться (в университете)"),
     "x_учиться_Учиться (в университете)"},
    {"a block after the word is an example", QStringLiteral("<div>окно</div><p>Открой окно.</p>"),
     "x_окно_Открой окно."},
    {"a long note is cut at a word",
     QStringLiteral(
         "кот<br>пушистый домашний зверь, который ловит мышей и спит на окне весь день."),
     "x_кот_пушистый домашний зверь, который …"},
};
INSTANTIATE_TEST_SUITE_P(Fields, TextRuleTest, testing::ValuesIn(TextCases));

TEST(AlternativesTest, SplitOutsideBracketsOnly) {
  // The comma inside the brackets does not split, while the semicolon, the line break and the
  // slash outside them do, which gives four answers. The blanks around each answer are trimmed.
  EXPECT_EQ(Alternatives(QStringLiteral("идти (пешком, не спеша); брести\nшагать / топать")),
            (QStringList{"идти (пешком, не спеша)", "брести", "шагать", "топать"}));
}

TEST(LeftOutTest, NamesEachEntryTheDrillCouldNeverAcceptAndWhy) {
  const TSource Source = Table({{"en", English}, {"ru", Russian}}, {{"ice cream", "мороженое"},
                                                                    {"ten", "10"},
                                                                    {"", "заголовок"},
                                                                    {"cat", ""},
                                                                    {"", ""},
                                                                    {"dog", "собака"},
                                                                    {"to me", "мне"}});
  const TConverted Converted = Convert(Source, QStringLiteral("t"), false);
  EXPECT_EQ(Lines(Converted), std::vector<std::string>{"dog_собака"});
  std::vector<std::pair<std::string, std::string>> Got;
  for (const TLeftOut& L : Converted.LeftOut) Got.emplace_back(L.Where, L.Reason);
  const std::vector<std::pair<std::string, std::string>> Want = {
      {"line 1", "blank in the English word \"ice cream\" (Space is a drill key)"},
      {"line 2", "digit 1 in the Russian word \"10\" (0, 1 and 2 are drill keys)"},
      {"line 3", "empty English word"},
      {"line 4", "empty Russian word"},
      // "to" leaves an English word only where the Russian one is a verb.
      {"line 7", "blank in the English word \"to me\" (Space is a drill key)"},
  };  // the blank row is no entry at all
  EXPECT_EQ(Got, Want);

  // With the last argument true nothing is refused: the six entries are the seven rows less the
  // blank one, so even those with an empty side stay.
  const TConverted Kept = Convert(Source, QStringLiteral("t"), true);
  EXPECT_EQ(Kept.Deck.Entries.size(), 6u);
  EXPECT_TRUE(Kept.LeftOut.empty());
}

TEST(NoteTest, OwnNoteFirstThenTheOtherAnswersThenExamplesAndNoNumbers) {
  const TConverted Converted =
      Convert(Table({{"No.", ""},
                     {"Example", NoteColumn},
                     {"English", English},
                     {"Russian", Russian},
                     {"Note", NoteColumn},
                     {"Rank", ""}},
                    {{"1", "The cat sleeps.", "cat", "кот, кошка", "a pet", "12"},
                     {"2", "", "dog", "собака", "", "7"}}),
              QStringLiteral("t"), false);
  // Example stands before Note in the table and both are NoteColumn, yet "a pet" comes first and
  // the example last, with the second answer between them. The columns with an empty language, "1"
  // and "12" here, reach no entry.
  EXPECT_EQ(Lines(Converted), (std::vector<std::string>{
                                  "cat_кот_a pet; also: кошка; The cat sleeps.", "dog_собака"}));
}

TEST(LanguageTest, DeclaredLanguagesWinOverTheLetters) {
  // The first column in Latin letters is German, as declared; a word in the
  // other side's letters is a slip of the source and left out.
  const TConverted Converted =
      Convert(Table({{"German", "de"}, {"English", English}, {"Russian", Russian}},
                    {{"hallo", "hello", "привет"}, {"nein", "no", "net"}}),
              QStringLiteral("t"), false);
  EXPECT_EQ(Lines(Converted), std::vector<std::string>{"hello_привет"});
  ASSERT_EQ(Converted.LeftOut.size(), 1u);
  EXPECT_EQ(Converted.LeftOut.front().Reason, "Latin letters in the Russian word \"net\"");
}

TEST(LanguageTest, RefusesAFileWithoutBothLanguagesNamingWhatItHas) {
  // Each source is paired with the full message, which names the languages in column order.
  // Telltale letters appear as the rows have them: "Straße", "Mädchen" and "schön" give ß, ä, ö.
  // The letters of "olma" do not settle the language, so the title "Uz-Ru" does, and the message
  // says so.
  const struct {
    TSource Source;
    const char* Message;
  } Cases[] = {
      {Table({{"", "de"}, {"", "fr"}}, {{"Hund", "chien"}}),
       "no English and Russian words to drill: the file has German and French"},
      {Table({{"", English}, {"", "Esperanto"}}, {{"dog", "hundo"}}),
       "no English and Russian words to drill: the file has English and Esperanto"},
      {Table({}, {{"dog", "Hund"}}),
       "no English and Russian words to drill: the file has words in Latin letters only"},
      // Another language of the same script, declared or told by its letters.
      {Table({{"uz", LanguageOfName("uz")}, {"ru", Russian}}, {{"kitob", "книга"}}),
       "no English and Russian words to drill: the file has Uzbek and Russian"},
      // Of several Russian columns, the one named "ru" holds the words.
      {Table({{"id", ""}, {"ru", Russian}, {"uz", LanguageOfName("uz")}, {"ru_topic", Russian}},
             {{"1", "книга", "kitob", "Школа"}}),
       "no English and Russian words to drill: the file has Russian and Uzbek"},
      {Table({}, {{"дім", "house"}, {"їжа", "food"}, {"місто", "city"}, {"кіт", "cat"}}),
       "no English and Russian words to drill: the file has Ukrainian (by its letters і, ї) and "
       "English"},
      {Table({}, {{"Straße", "улица"}, {"Mädchen", "девочка"}, {"schön", "красивый"}}),
       "no English and Russian words to drill: the file has German (by its letters ß, ä, ö) and "
       "Russian"},
      {Titled(Table({}, {{"olma", "яблоко"}}), "Uz-Ru"),
       "no English and Russian words to drill: the file has Uzbek (as its name \"Uz-Ru\" says) "
       "and Russian"},
  };
  for (const auto& Case : Cases) {
    try {
      Convert(Case.Source, QStringLiteral("t"), false);
      // Reached only when Convert accepted the table. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << Case.Message;
    } catch (const EImportError& Error) {
      EXPECT_STREQ(Error.what(), Case.Message);
    }
  }
}

TEST(WriterTest, SplitsABigDeckIntoNumberedLists) {
  TDeck Deck{"Big", {}};
  for (int I = 0; I < 450; ++I) Deck.Entries.push_back({"w" + std::to_string(I), "с", ""});
  // A deck within the entry bound but beyond the text bound splits too.
  TDeck Long{"Long", {}};
  // Each entry takes a little over 10,000 bytes. 104 of them, about 1.04 million bytes, still fit
  // one list and the 105th does not, so 150 entries split into 104 and 46 although a list may hold
  // 200. The equal words are all kept.
  for (int I = 0; I < 150; ++I) Long.Entries.push_back({"w", "с", std::string(10000, 'n')});
  const std::vector<TListPlan> Lists = PlanLists({Deck, Long}, "file");
  std::vector<std::pair<std::string, std::size_t>> Got;
  for (const TListPlan& List : Lists) Got.emplace_back(List.Folder, List.Entries.size());
  const std::vector<std::pair<std::string, std::size_t>> Want = {
      {"Big 1", 200}, {"Big 2", 200}, {"Big 3", 50}, {"Long 1", 104}, {"Long 2", 46}};
  EXPECT_EQ(Got, Want);
}

TEST(WriterTest, FolderNamesAreSafeAndDistinct) {
  // In the path the leading dots go and the inner slash becomes a blank. Nothing usable is left of
  // "..", so it takes the fallback name given as the second argument. The second "Same" gets a
  // number, since two lists in one folder would need the same words.txt.
  const std::vector<TListPlan> Lists = PlanLists({{"../etc/passwd", {{"a", "б", ""}}},
                                                  {"..", {{"a", "б", ""}}},
                                                  {".hidden", {{"a", "б", ""}}},
                                                  {"Same", {{"a", "б", ""}}},
                                                  {"Same", {{"a", "б", ""}}}},
                                                 "file");
  std::vector<std::string> Folders;
  for (const TListPlan& List : Lists) Folders.push_back(List.Folder);
  EXPECT_EQ(Folders,
            (std::vector<std::string>{"etc passwd", "file", "hidden", "Same", "Same (2)"}));
}

TEST(WriterTest, NeverReplacesAListAndWritesNothingThen) {
  TTempDir Dir;
  std::filesystem::create_directory(Dir.Path() / "B");
  Dir.Write("B/words.txt", "mine_моё\r\n");
  // A is free and comes before the occupied B, so a writer that checked each list only on its turn
  // would already have left A behind.
  const std::vector<TListPlan> Lists = {{"A", {{"a", "а", ""}}}, {"B", {{"b", "б", ""}}}};
  try {
    WriteLists(Lists, Dir.Path());
    ADD_FAILURE() << "replaced";
  } catch (const EImportError& Error) {
    EXPECT_EQ(std::string(Error.what()),
              (Dir.Path() / "B/words.txt").string() + " is already there; nothing was written");
  }
  EXPECT_EQ(Dir.Read("B/words.txt"), "mine_моё\r\n");
  EXPECT_FALSE(Dir.Exists("A"));

  // A dangling link is somebody's too.
  std::filesystem::create_directory(Dir.Path() / "C");
  // The target does not exist, so an existence test that follows links would call the name free,
  // and a plain open for writing would create C/elsewhere through the link.
  std::filesystem::create_symlink("elsewhere", Dir.Path() / "C/words.txt");
  EXPECT_THROW(WriteLists({{"C", {{"c", "ц", ""}}}}, Dir.Path()), EImportError);
  EXPECT_FALSE(Dir.Exists("C/elsewhere"));
}

}  // namespace
