// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Every format from a small sample of our own words (made by make_samples.py for
// the archives), imported as the program does it: the lists it writes, and what
// it leaves out. Then files that must be refused with a clear message.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <map>

#include "import/importer.h"
#include "import/readers.h"
#include "tests/support/support.h"

namespace {

struct TSample {
  const char* File;
  std::map<std::string, std::string> Lists;  // folder -> words.txt
  std::vector<std::string> LeftOut;          // where each entry was
};

void PrintTo(const TSample& Sample, std::ostream* Out) { *Out << Sample.File; }

class SampleTest : public testing::TestWithParam<TSample> {};

TEST_P(SampleTest, WritesItsListsAndNamesWhatItLeftOut) {
  const TSample& Sample = GetParam();
  TTempDir Dir;
  const TImportReport Report =
      PlanImport(QStringLiteral(SAMPLES_DIR "/") + QLatin1String(Sample.File), false);
  const auto Written = WriteLists(Report.Lists, Dir.Path());
  ASSERT_EQ(Written.size(), Sample.Lists.size());
  for (const auto& [Folder, Text] : Sample.Lists)
    EXPECT_EQ(Dir.Read(Folder + "/words.txt"), Text) << Folder;
  std::vector<std::string> Where;
  for (const TLeftOut& L : Report.LeftOut) Where.push_back(L.Where);
  EXPECT_EQ(Where, Sample.LeftOut);
}

const TSample Samples[] = {
    // Locales declared in the other order; a comment of either side is the note,
    // before the other answers; "кот, кошка" offers two answers; "_" becomes "-"
    // before the blank is seen.
    {"animals.kvtml",
     {{"Animals", "dog_собака_лает\r\ncat_кот_a pet; also: кошка\r\nhorse_лошадь\r\n"}},
     {"entry 3"}},
    // KVTML 1: languages on the first entry, a remark as "r".
    {"colours.kvtml",
     {{"Colours", "red_красный_as in flag\r\nblue_синий\r\ngreen_зелёный\r\n"}},
     {}},
    // UTF-8 with a byte order mark, a header row, quotes around separators,
    // doubled quotes and a line break; a blank row is no entry.
    {"school.csv",
     {{"school",
       "book_книга\r\npen_ручка_writes \"blue\"; also: ink pen\r\n"
       "desk_парта_school; also: стол\r\nteacher_учитель\r\n"}},
     {}},
    // Windows-1251 with semicolons and no header: the letters tell the sides.
    {"town.csv", {{"town", "city_город\r\nstreet_улица\r\nbridge_мост\r\n"}}, {}},
    // Anki's plain text: tab separated, HTML, tags column dropped.
    {"family.txt",
     {{"family",
       "mother_мать_also: мама\r\nfather_отец\r\nsister_сестра\r\nbrother-in-law_зять\r\n"}},
     {}},
    // KWordQuiz: "Title:" names the deck, the header row the languages.
    {"food.csv", {{"Food", "bread_хлеб\r\nbutter_масло\r\ncheese_сыр\r\n"}}, {}},
    // Mnemosyne's text export has each card both ways: imported once.
    {"body.txt", {{"body", "hand_рука\r\nfoot_нога\r\nhead_голова\r\n"}}, {}},
    // langdrill: one deck per lesson, languages from [Application].
    {"numbers.drill",
     {{"Numbers", "three_три\r\nfour_четыре\r\nten_десять\r\n"},
      {"Days", "monday_понедельник\r\ntuesday_вторник\r\n"}},
     {"line 10"}},
    // Anki 2.1: fields named by language in another order, the deck with its parent.
    {"kitchen.apkg",
     {{"Home - Kitchen", "spoon_ложка\r\nfork_вилка\r\nknife_нож_sharp\r\nkettle_чайник\r\n"}},
     {"note 4"}},
    // The newest Anki form wins over the placeholder beside it; Front/Back by
    // letters, sides swapped per note, HTML, entities and stress marks.
    {"garden.apkg",
     {{"Garden",
       "tree_дерево_де́рево\r\ncat_кот_also: кошка\r\nflower_цветок_also: цветочек\r\n"
       "grass_трава\r\nleaf_листок\r\n"}},
     {}},
    // Mnemosyne cards: front/back facts and a vocabulary fact with pronunciation and notes.
    {"weather.cards",
     {{"Weather", "rain_дождь\r\nsnow_снег\r\nwind_ветер_[wɪnd]; a cold one\r\n"}},
     {}},
    // Made by Mnemosyne itself (see README): HTML in a field, a vocabulary fact
    // and a stress mark.
    {"peer-mnemosyne.cards",
     {{"Clothes",
       "shirt_рубашка\r\ncoat_пальто\r\nhat_шапка_also: шляпа\r\n"
       "boot_ботинок_[buːt]; one of a pair\r\nsock_носок_носо́к\r\n"}},
     {}},
    // Mnemosyne's text export of the same cards: HTML, "<br>" between a
    // vocabulary card's lines, and the card made both ways imported once.
    {"peer-mnemosyne.txt",
     {{"peer-mnemosyne",
       "shirt_рубашка\r\ncoat_пальто\r\nhat_шапка_also: шляпа\r\n"
       "boot_ботинок_[buːt]; one of a pair\r\nsock_носок_носо́к\r\n"}},
     {}},
    // Saved by KWordQuiz, which gives both columns the desktop's locale ("en"):
    // the letters tell the sides. Its rows left empty are no entries.
    {"peer-kwordquiz.kvtml",
     {{"peer-kwordquiz", "shirt_рубашка\r\nscarf_шарф\r\nglove_перчатка\r\nskirt_юбка\r\n"}},
     {}},
    // KWordQuiz's CSV export of the same: its title is the file's name.
    {"peer-kwordquiz.csv",
     {{"peer-kwordquiz.kvtml", "shirt_рубашка\r\nscarf_шарф\r\nglove_перчатка\r\nskirt_юбка\r\n"}},
     {}},
    // Saved by Parley: locales en_GB and ru_RU, a lesson, and the empty entries
    // it starts a collection with.
    {"peer-parley.kvtml",
     {{"Transport",
       "plane_самолёт\r\ntrain_поезд\r\ncar_машина_also: автомобиль\r\nbus_автобус\r\n"
       "tram_трамвай\r\n"}},
     {}},
    // A whole collection (.colpkg) kept in write-ahead-log mode, read without its
    // log: the deck keeps its parent; "to" infinitives, a later one-word answer,
    // clarifications, media, "&#x301" without ";", examples in blocks and a line
    // break in the HTML source; the reversed note type's copy of "to see" comes
    // once; the sentence is left out, never cut to "frankly".
    {"words.colpkg",
     {{"WORDS - rus-en (Basic)",
       "see_видеть_to see\r\nso_поэтому_also: Таким образом, так\r\n"
       "study_учиться_Учиться (в университете)\r\nwell_хорошо_well (see #114)\r\n"
       "house_дом\r\nmilk_молоко_молоко\u0301\r\nwindow_окно_Открой окно, пожалуйста.\r\n"
       "door_дверь_Закрой дверь.\r\n"},
      {"WORDS - rus-en (Reversed)", "cat_кошка\r\n"}},
     {"note 9"}},
    // A collection that Anki has open: its notes are only in the log beside it.
    {"travel.anki2", {{"Travel", "ticket_билет\r\ntrain_поезд_fast\r\n"}}, {}},
    // A table separated by "|", its columns padded by blanks, examples in the
    // third column with an entity; the sentence and the phrasal verb are left out.
    {"phrases.txt",
     {{"phrases",
       "see_видеть_to see; I'm glad to see you\r\nso_поэтому_also: Таким образом, так\r\n"
       "study_учиться_Учиться (в университете)\r\nwell_хорошо_well (see #114)\r\n"
       "gray_серый_also: grey\r\n"}},
     {"line 5", "line 7"}},
    // "|" with a header naming languages by suffix and a first column of row
    // numbers: neither the numbers nor the topics in either language are notes.
    {"topics.txt",
     {{"topics", "jump_прыгать\r\nswim_плавать\r\nread_читать\r\npencil_карандаш\r\n"}},
     {}},
    // Made by Mnemosyne itself (see README): an Anki deck brought in by its
    // importer, whose facts have a card type of their own (keys ___0, ___1, ...),
    // as a card set and as text whose fields start with HTML.
    {"peer-mnemosyne-imported.cards",
     {{"Fruit",
       "apple_яблоко\r\npear_груша_a fruit\r\nplum_слива\r\ncherry_вишня\r\n"
       "grape_виноград_berries\r\nlemon_лимон\r\npeach_персик\r\nmelon_дыня\r\n"
       "orange_апельсин\r\n"}},
     {}},
    {"peer-mnemosyne-imported.txt",
     {{"peer-mnemosyne-imported",
       "apple_яблоко\r\npear_груша\r\nplum_слива\r\ncherry_вишня\r\ngrape_виноград\r\n"
       "lemon_лимон\r\npeach_персик\r\nmelon_дыня\r\norange_апельсин\r\n"}},
     {}},
};
INSTANTIATE_TEST_SUITE_P(Formats, SampleTest, testing::ValuesIn(Samples));

// Decks that are refused, each with its reason in one line: other languages by
// their declared names or letters, and a deck of which nothing could be taken.
struct TRefused {
  const char* File;  // under tests/import
  const char* Message;
};
void PrintTo(const TRefused& Refused, std::ostream* Out) { *Out << Refused.File; }

class RefusedTest : public testing::TestWithParam<TRefused> {};

TEST_P(RefusedTest, SaysWhyInOneLine) {
  try {
    PlanImport(
        QStringLiteral(WORDSTRIP_SOURCE_DIR "/tests/import/") + QString::fromUtf8(GetParam().File),
        false);
    FAIL() << "imported";
  } catch (const EImportError& Error) {
    EXPECT_EQ(std::string(Error.what()), GetParam().Message);
  }
}

const TRefused Refusals[] = {
    {"samples/uzbek.csv", "no English and Russian words to drill: the file has Uzbek and Russian"},
    {"samples/home.txt",
     "no English and Russian words to drill: the file has Ukrainian (by its letters і, ї) and "
     "English"},
    {"samples/sentences.csv",
     "no entry the drill could take: all 2 were left out, the first (line 1) for a sentence or "
     "phrase, not a word: \"Good morning, how are you?\""},
    // Real decks (see README): an English-French langdrill lesson, and a list of
    // Ukrainian fruit names that declares its locale as "en".
    {"corpus/langdrill-french.drill",
     "no English and Russian words to drill: the file has French and English"},
    {"corpus/kdeedu-uk-fruits.kvtml",
     "no English and Russian words to drill: the file has words in Cyrillic letters, declared "
     "as English"},
};
INSTANTIATE_TEST_SUITE_P(Decks, RefusedTest, testing::ValuesIn(Refusals));

// A real dictionary table (see README): a header of column names with language
// suffixes, a bare and an accented Russian column, English and German.
TEST(CorpusTest, ATableOfOthersKeepsItsWordsAndLeavesOutTheOtherLanguage) {
  const TImportReport Report = PlanImport(
      QStringLiteral(WORDSTRIP_SOURCE_DIR "/tests/import/corpus/openrussian-others.tsv"), false);
  ASSERT_EQ(Report.Lists.size(), 1u);
  const std::vector<TEntry>& Entries = Report.Lists.front().Entries;
  EXPECT_EQ(Entries.size(), 40u);
  EXPECT_TRUE(Report.LeftOut.empty());
  std::vector<std::string> Lines;
  for (std::size_t I = 9; I < 12; ++I) Lines.push_back(ListLine(Entries[I]));
  EXPECT_EQ(Lines, (std::vector<std::string>{"it_это_also: this is, that is; э'то",
                                             "she_она_also: it, he, she, it, he, she; она'",
                                             "along_по_also: down, on the subject of, by the …"}));
}

TEST(DelimitedTest, AHeaderRowHoldsNothingButHeadings) {
  // "it" is Italian's code too, but "оно" is no heading: both rows are words.
  const QList<TSource> Sources = ReadVocabulary("it,оно\ncat,кот\n", QStringLiteral("csv"));
  ASSERT_EQ(Sources.size(), 1);
  EXPECT_TRUE(Sources.front().Columns.isEmpty());
  EXPECT_EQ(Sources.front().Rows.size(), 2);
}

QByteArray SampleBytes(const char* Name) {
  QFile File(QStringLiteral(SAMPLES_DIR "/") + QLatin1String(Name));
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Hostile and foreign files end in an error that says what they are, never a
// crash, a hang or a flood of memory.
struct THostile {
  const char* Name;
  QByteArray Bytes;
  const char* Message;  // part of the error
};
void PrintTo(const THostile& Hostile, std::ostream* Out) { *Out << Hostile.Name; }

class HostileTest : public testing::TestWithParam<THostile> {};

TEST_P(HostileTest, IsRefusedWithAClearMessage) {
  try {
    ReadVocabulary(GetParam().Bytes, QString());
    FAIL() << "accepted";
  } catch (const EImportError& Error) {
    EXPECT_NE(std::string(Error.what()).find(GetParam().Message), std::string::npos)
        << Error.what();
  }
}

QByteArray EntityBomb() {
  QByteArray Xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [\n<!ENTITY a \"aaaaaaaaaa\">\n";
  for (char C = 'b'; C <= 'j'; ++C) {
    Xml += QByteArray("<!ENTITY ") + C + " \"";
    for (int I = 0; I < 10; ++I) Xml += QByteArray("&") + static_cast<char>(C - 1) + ";";
    Xml += "\">\n";
  }
  return Xml + "]>\n<kvtml version=\"2.0\"><information><title>&j;</title></information></kvtml>\n";
}

QByteArray TruncatedMiddle(QByteArray Bytes) {
  Bytes.remove(Bytes.size() / 3, Bytes.size() / 3);
  return Bytes;
}

// A real SQLite database made by Sql.
QByteArray Sqlite(const char* Sql) {
  TTempDir Dir;
  const std::string Path = Dir.File("made.db");
  sqlite3* Db = nullptr;
  sqlite3_open(Path.c_str(), &Db);
  sqlite3_exec(Db, Sql, nullptr, nullptr, nullptr);
  sqlite3_close(Db);
  return QByteArray::fromStdString(Dir.Read("made.db"));
}

// A database of recipes.
QByteArray SqliteOfAnotherKind() {
  return Sqlite("CREATE TABLE recipes (name TEXT); INSERT INTO recipes VALUES ('soup');");
}

// A collection whose notes are a view that never ends: views are not run.
QByteArray CollectionOfEndlessView() {
  return Sqlite(
      "CREATE TABLE col (models TEXT, decks TEXT);"
      "INSERT INTO col VALUES ('{}', '{}');"
      "CREATE TABLE cards (nid INTEGER, ord INTEGER, did INTEGER);"
      "CREATE VIEW notes AS WITH RECURSIVE n(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM n) "
      "SELECT id, 1 AS mid, 'cat' || char(31) || 'кот' AS flds FROM n;");
}

// A collection whose fields are a generated column that makes each value huge.
QByteArray CollectionOfHugeColumn() {
  return Sqlite(
      "CREATE TABLE col (models TEXT, decks TEXT);"
      "INSERT INTO col VALUES ('{}', '{}');"
      "CREATE TABLE cards (nid INTEGER, ord INTEGER, did INTEGER);"
      "CREATE TABLE notes (id INTEGER PRIMARY KEY, mid INTEGER,"
      " flds TEXT GENERATED ALWAYS AS (zeroblob(100000000)) VIRTUAL);"
      "INSERT INTO notes (id, mid) VALUES (1, 1);");
}

const THostile Hostiles[] = {
    {"damaged zip", TruncatedMiddle(SampleBytes("kitchen.apkg")), "damaged zip archive"},
    {"zip of something else", QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'),
     "neither an Anki collection nor Mnemosyne cards"},
    {"SQLite database of something else", SqliteOfAnotherKind(), "not an Anki collection"},
    {"Anki collection of an endless view", CollectionOfEndlessView(), "not an Anki collection"},
    {"Anki collection of a huge generated column", CollectionOfHugeColumn(),
     "not an Anki collection"},
    {"entity bomb", EntityBomb(), "entity expansion limit"},
    {"XML of another kind", "<?xml version=\"1.0\"?><html><body/></html>", "not KVTML"},
    {"broken KVTML", "<kvtml version=\"2.0\"><entries><entry>", "line 1"},
    {"huge field", "cat," + QByteArray(100000, 'a') + "\n", "more than 65536 characters"},
    {"binary data",
     QByteArray("\x7f"
                "ELF\x02\x01\x01\0\0\0",
                10),
     "binary"},
    {"no columns", "just some words\nand more words\n", "not a vocabulary file"},
};
INSTANTIATE_TEST_SUITE_P(Files, HostileTest, testing::ValuesIn(Hostiles));

}  // namespace
