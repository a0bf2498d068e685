// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/wordlist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/common.h"
#include "core/fileio.h"
#include "tests/support/file_error.h"
#include "tests/support/support.h"

using namespace std::string_view_literals;

namespace {

// Checks three steps of the drill's data path: cutting raw file bytes into lines, loading a list
// file into the global State, and cutting one entry into a question, answer, note and hints. The
// line tests work on bytes in memory, while the loading tests write files into a temporary folder
// and then look at State and at the messages the recording host collected. The card tests set
// State.Mode before they call PrepareCard, because the mode decides which field becomes the
// question. Entries and hints are read from index 1 up to their count, so slots above the count
// are not compared.
std::vector<std::string> LoadedEntries() {
  std::vector<std::string> Result;
  for (int I = 1; I <= State.EntryCount; ++I) Result.push_back(State.Entries[I]);
  return Result;
}

// Puts End after the last line too: Lines(2) gives "w1_v\r\nw2_v\r\n". Text appended to the result
// therefore starts a line of its own, which the tests around the 200-line limit rely on.
std::string Lines(int Count, std::string_view End = "\r\n") {
  std::string Text;
  for (int I = 1; I <= Count; ++I) {
    Text.append("w").append(std::to_string(I)).append("_v");
    Text += End;
  }
  return Text;
}

class WordListTest : public ::testing::Test {
 protected:
  // Goes through a real file, so the existence check, the open and the chunked reads are exercised
  // along with the splitting. A second call in the same test replaces words.txt.
  bool Load(std::string_view Bytes) {
    Dir.Write("words.txt", std::string(Bytes));
    return LoadWordList(Dir.File("words.txt"));
  }

  TTempDir Dir;
  TRecordingHost Host;
  // Must stay below Host: members are built in order of declaration and destroyed in reverse, so
  // the recorder whose address is passed here exists before Fresh and outlives it.
  TFreshState Fresh{&Host};
};

struct TSplitRow {
  // Becomes the last part of the test's name, so GoogleTest needs it to be unique within its suite
  // instance and free of blanks and punctuation.
  const char* Name;
  // A view is enough because the rows point at string literals, which last for the whole run. The
  // sv suffix keeps the full length, even past a NUL byte.
  std::string_view Bytes;
  std::vector<std::string> Entries;
};

// GoogleTest finds this overload through the argument's type and prints the row's name when a test
// fails, instead of a dump of its bytes.
void PrintTo(const TSplitRow& Row, std::ostream* Out) { *Out << Row.Name; }

class WordListLines : public ::testing::TestWithParam<TSplitRow> {};

TEST_P(WordListLines, SplitsTheFileIntoEntries) {
  const TSplitRow& Row = GetParam();
  const TWordListLines Split = SplitWordList(Row.Bytes);
  // Compares the whole vector, so an extra empty entry at the end fails just as a missing one
  // does.
  EXPECT_EQ(Split.Lines, Row.Entries);
  EXPECT_FALSE(Split.TooManyLines);
  EXPECT_FALSE(Split.TooMuchText);
}

const std::string Bom = "\xEF\xBB\xBF";

// CR LF counts as one line end, but LF CR as two, so "a\n\rb" has an empty entry in the middle. A
// line end closes the entry before it, and text after the last one forms a further entry: "a\r\n"
// gives one entry, "a\r\n\r\n" gives two and an empty file none.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, WordListLines,
    ::testing::Values(TSplitRow{"CrLf", "cat_кот\r\ndog_собака\r\n"sv, {"cat_кот", "dog_собака"}},
                      TSplitRow{"LoneCr", "a\rb\r"sv, {"a", "b"}},
                      TSplitRow{"LoneLf", "a\nb\n"sv, {"a", "b"}},
                      TSplitRow{"Mixed", "a\r\nb\nc\rd"sv, {"a", "b", "c", "d"}},
                      TSplitRow{"LfCrIsTwoLineEnds", "a\n\rb"sv, {"a", "", "b"}},
                      TSplitRow{"CrCrLfMakesAnEmptyEntry", "a\r\r\nb\r\n"sv, {"a", "", "b"}},
                      TSplitRow{"TrailingEndGivesNoExtraEntry", "a\r\n"sv, {"a"}},
                      TSplitRow{"BlankLastLineIsAnEntry", "a\r\n\r\n"sv, {"a", ""}},
                      TSplitRow{"EmptyLinesAreEntries", "\r\n\n\ra"sv, {"", "", "", "a"}},
                      TSplitRow{"NoTrailingEnd", "a\r\nb"sv, {"a", "b"}},
                      TSplitRow{"EmptyFile", ""sv, {}}, TSplitRow{"OnlyALineEnd", "\r\n"sv, {""}}),
    [](const ::testing::TestParamInfo<TSplitRow>& Info) { return Info.param.Name; });

// Byte 0x1A ends the list wherever it stands: text before it on the same line is kept as an entry,
// and a mark at the start of a line adds none. The literals are broken after \x1a because a hex
// escape takes in every hex digit that follows, so a "b" or "c" right behind it would become part
// of the number.
INSTANTIATE_TEST_SUITE_P(EndOfFileMark, WordListLines,
                         ::testing::Values(TSplitRow{"EndsTheFile",
                                                     "a\r\nb\x1a"
                                                     "c\r\nd\r\n"sv,
                                                     {"a", "b"}},
                                           TSplitRow{"AtTheStartOfALine",
                                                     "a\r\n\x1a"
                                                     "b"sv,
                                                     {"a"}},
                                           TSplitRow{"AsTheFirstByte",
                                                     "\x1a"
                                                     "a\r\n"sv,
                                                     {}},
                                           TSplitRow{"AfterALoneCr", "a\r\x1a\n"sv, {"a"}}),
                         [](const ::testing::TestParamInfo<TSplitRow>& Info) {
                           return Info.param.Name;
                         });

// Only a complete three-byte mark at the very start is dropped. A second one right behind it, one
// on a later line, or one cut short stays in the entry as ordinary text. The mark is no line
// either: alone it gives no entry, but with a line end behind it there is one empty entry.
INSTANTIATE_TEST_SUITE_P(
    ByteOrderMark, WordListLines,
    ::testing::Values(TSplitRow{"StrippedAtTheStart",
                                "\xEF\xBB\xBF"
                                "cat_кот\r\n"sv,
                                {"cat_кот"}},
                      TSplitRow{"AloneGivesNoEntry", "\xEF\xBB\xBF"sv, {}},
                      TSplitRow{"BeforeAnEmptyLine", "\xEF\xBB\xBF\r\na"sv, {"", "a"}},
                      TSplitRow{"KeptOnALaterLine",
                                "a\r\n\xEF\xBB\xBF"
                                "b"sv,
                                {"a", Bom + "b"}},
                      TSplitRow{"OnlyTheFirstOneStripped",
                                "\xEF\xBB\xBF\xEF\xBB\xBF"
                                "a"sv,
                                {Bom + "a"}},
                      TSplitRow{"PartialOneIsText",
                                "\xEF\xBB"
                                "x\r\n"sv,
                                {"\xEF\xBB"
                                 "x"}},
                      TSplitRow{"PartialOneAtTheEndIsText", "\xEF\xBB"sv, {"\xEF\xBB"}},
                      TSplitRow{"PartialOneBeforeALineEnd", "\xEF\r\n"sv, {"\xEF"}}),
    [](const ::testing::TestParamInfo<TSplitRow>& Info) { return Info.param.Name; });

// The expected NUL entry passes its length of 3, since building a std::string from the bare
// literal would stop at the NUL and compare against "a".
INSTANTIATE_TEST_SUITE_P(
    Bytes, WordListLines,
    ::testing::Values(
        // "кот_cat" in Windows-1251: never converted, compared byte for byte later.
        TSplitRow{"Windows1251Kept", "\xEA\xEE\xF2_cat\r\n"sv, {"\xEA\xEE\xF2_cat"}},
        TSplitRow{"NulKept", "a\0b\r\n"sv, {std::string("a\0b", 3)}},
        TSplitRow{"BlanksKept", " a _ b \r\n"sv, {" a _ b "}}),
    [](const ::testing::TestParamInfo<TSplitRow>& Info) { return Info.param.Name; });

TEST_F(WordListTest, SetsTheNameAndCount) {
  // The last line has no line end and still counts as the third entry.
  ASSERT_TRUE(Load("cat_кот\r\ndog_собака\nrun_бежать_irregular_ran_run"));
  EXPECT_EQ(State.WordListName, Dir.File("words.txt"));
  EXPECT_EQ(State.EntryCount, 3);
  EXPECT_EQ(State.Entries[3], "run_бежать_irregular_ran_run");
}

// Long lines are searched eight bytes at a time: a line end or the end-of-file
// mark is found at every offset, after other control characters and letters too.
TEST(WordListLines, FindsLineEndsAtEveryOffset) {
  // Holds 24 bytes, three blocks of eight, mixing a tab, the byte 0x01 and two bytes above 0x7F
  // with letters. The literal is broken after \x01 so that the "def" behind it is not read as more
  // hex digits.
  const std::string Filler =
      "ab\tc\xd0\xba\x01"
      "defghijklmnopqrst";
  // Runs up to and including the size, so the last round puts the line end behind the whole
  // filler, at offset 24.
  for (std::size_t At = 0; At <= Filler.size(); ++At) {
    const std::string Line = Filler.substr(0, At);
    SCOPED_TRACE(At);
    for (const std::string End : {"\r\n", "\r", "\n"}) {
      EXPECT_EQ(SplitWordList(Line + End + Filler).Lines, (std::vector<std::string>{Line, Filler}));
    }
    // At offset 0 the two cases differ: a line end there closes an empty entry, while the
    // end-of-file mark leaves no entry at all.
    const std::vector<std::string> BeforeMark =
        At == 0 ? std::vector<std::string>{} : std::vector<std::string>{Line};
    EXPECT_EQ(SplitWordList(Line + EndOfFileMark + Filler).Lines, BeforeMark);
  }
}

TEST_F(WordListTest, ReadsAVeryLongLineWhole) {
  const std::string Long(100000, 'x');
  ASSERT_TRUE(Load(Long + "\r\nb"));
  EXPECT_EQ(LoadedEntries(), (std::vector<std::string>{Long, "b"}));
}

TEST_F(WordListTest, ReadsLinesAcrossReadChunks) {
  // Line ends and the CR LF pair straddle the reader's buffer boundaries somewhere.
  std::string Text;
  std::vector<std::string> Expected;
  // Lengths run from 997 to 1146, about 161,000 bytes in total. As each line is one byte longer
  // than the last, the line ends drift to ever new positions within a chunk.
  for (int I = 0; I < 150; ++I) {
    Expected.push_back(std::string(static_cast<std::size_t>(997 + I), 'a'));
    Text += Expected.back() + "\r\n";
  }
  ASSERT_TRUE(Load(Text));
  EXPECT_EQ(LoadedEntries(), Expected);
  // A line that went on past its chunk gave back the room it took for a long one.
  for (int I = 1; I <= State.EntryCount; ++I) {
    EXPECT_LE(State.Entries[I].capacity(), 2 * State.Entries[I].size()) << I;
  }
}

TEST_F(WordListTest, Accepts200Lines) {
  ASSERT_TRUE(Load(Lines(200)));
  EXPECT_EQ(State.EntryCount, 200);
  EXPECT_EQ(State.Entries[200], "w200_v");
  // Here the 200th line has no line end, so the limit is reached by the text left over at the end.
  ASSERT_TRUE(Load(Lines(199) + "last"));
  EXPECT_EQ(State.EntryCount, 200);
  // A line end, then the end-of-file mark: still 200.
  ASSERT_TRUE(Load(Lines(200) + "\x1a" + Lines(5)));
  EXPECT_EQ(State.EntryCount, 200);
  EXPECT_TRUE(Host.Messages.empty());
}

struct TTooLargeRow {
  const char* Name;
  // Owns its text, unlike the view in TSplitRow, because the rows are put together at run time and
  // a view of those temporaries would dangle.
  std::string Bytes;
};

void PrintTo(const TTooLargeRow& Row, std::ostream* Out) { *Out << Row.Name; }

// Takes WithParamInterface rather than TestWithParam, because WordListTest already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class WordListTooLarge : public WordListTest, public ::testing::WithParamInterface<TTooLargeRow> {};

TEST_P(WordListTooLarge, IsRefusedAndTheProfileLeftAlone) {
  ASSERT_TRUE(Load("a_b\r\nc_d\r\n"));  // no entries of an earlier list stay behind
  Dir.Write("vorn", "\x07\x03");
  ASSERT_FALSE(Load(GetParam().Bytes));
  EXPECT_EQ(Host.Messages, std::vector<std::string>{"Database too large: more than 200 entries."});
  // The first load left two entries, so a zero here shows that the refusal clears the count and
  // does not just keep the old list.
  EXPECT_EQ(State.EntryCount, 0);
  EXPECT_EQ(Host.EndRequests, 0);
  EXPECT_EQ(Dir.Read("vorn"), "\x07\x03");
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"vorn", "words.txt"}));
}

// An empty 201st line counts like any other, and so does one without a line end. The byte order
// mark does not use up a line.
INSTANTIATE_TEST_SUITE_P(Over200, WordListTooLarge,
                         ::testing::Values(TTooLargeRow{"Lines201", Lines(201)},
                                           TTooLargeRow{"Line201WithoutEnd", Lines(200) + "x"},
                                           TTooLargeRow{"Line201Empty", Lines(200) + "\r\n"},
                                           TTooLargeRow{"LfOnly", Lines(250, "\n")},
                                           TTooLargeRow{"AfterAByteOrderMark", Bom + Lines(201)}),
                         [](const ::testing::TestParamInfo<TTooLargeRow>& Info) {
                           return Info.param.Name;
                         });

TEST_F(WordListTest, StopsReadingAtLine201) {
  // 201 short lines, then 8 MB that a refusal must never read.
  Dir.Write("words.txt", Lines(201) + std::string(8 << 20, 'z'));
  const TFileSeam Counter;  // fails nothing, only counts
  EXPECT_FALSE(LoadWordList(Dir.File("words.txt")));
  // The 201 lines take only 1500 bytes, so two reads are plenty to reach the limit. Reading the
  // whole file before counting would go on through the 8 MB of filler and break this bound.
  EXPECT_LE(Counter.Calls(TFileOp::Read), 2);
}

TEST_F(WordListTest, MissingFileIsReportedAndRefused) {
  EXPECT_FALSE(LoadWordList(Dir.File("missing.txt")));
  EXPECT_EQ(Host.Messages, std::vector<std::string>{"Database file not found. System halted."});
  // The name is set even though the load fails.
  EXPECT_EQ(State.WordListName, Dir.File("missing.txt"));
  EXPECT_EQ(State.EntryCount, 0);
  EXPECT_EQ(Host.EndRequests, 0);  // ending the program is the caller's step
  EXPECT_TRUE(Dir.Names().empty());
}

TEST_F(WordListTest, TakesWildcardsLiterally) {
  // Both patterns below would match this file, so expanding them would load "wrong_file" instead
  // of failing.
  Dir.Write("wx.txt", "wrong_file\r\n");
  EXPECT_FALSE(LoadWordList(Dir.File("w?.txt")));
  EXPECT_FALSE(LoadWordList(Dir.File("w*.txt")));
  EXPECT_EQ(Host.Messages.size(), 2u);
  Dir.Write("w*.txt", "star_звезда\r\n");
  // wx.txt is still there, so the entry has to come from the file whose name really contains the
  // star.
  ASSERT_TRUE(LoadWordList(Dir.File("w*.txt")));
  EXPECT_EQ(LoadedEntries(), std::vector<std::string>{"star_звезда"});
}

TEST_F(WordListTest, FolderPassesTheExistenceTestButNotTheOpen) {
  std::filesystem::create_directory(Dir.Path() / "words.txt");
  EXPECT_FILE_ERROR(LoadWordList(Dir.File("words.txt")), "File access denied");
  // No message here sets this apart from a missing file: the failure comes from opening the
  // folder, as a file error, and not from the existence check.
  EXPECT_TRUE(Host.Messages.empty());
}

TEST_F(WordListTest, DanglingLinkPassesTheExistenceTestButNotTheOpen) {
  // The target is never created. The link itself exists, but opening it follows it to nothing.
  std::filesystem::create_symlink(Dir.Path() / "gone.txt", Dir.Path() / "words.txt");
  EXPECT_FILE_ERROR(LoadWordList(Dir.File("words.txt")), "File not found");
  EXPECT_TRUE(Host.Messages.empty());
}

TEST_F(WordListTest, ReadFailureIsAFileError) {
  Dir.Write("words.txt", "a\r\n");
  TFileSeam Seam;
  // EIO has the value 5 on Linux, which is the number expected in the error text.
  Seam.Fail(TFileOp::Read, 1, EIO);
  EXPECT_FILE_ERROR(LoadWordList(Dir.File("words.txt")), "I/O error 5");
}

TEST_F(WordListTest, ALaterLoadReplacesTheCount) {
  ASSERT_TRUE(Load("a\r\nb\r\nc\r\n"));
  ASSERT_TRUE(Load("x"));
  EXPECT_EQ(LoadedEntries(), std::vector<std::string>{"x"});
}

// ---- PrepareCard

struct TCardRow {
  const char* Name;
  // 1 asks the first field and expects the second, 2 swaps them, and 3 lets a random draw choose
  // for each card.
  std::uint8_t Mode;
  std::string Entry;
  std::string Question, Answer, Note;
  std::vector<std::string> Hints;
};

void PrintTo(const TCardRow& Row, std::ostream* Out) { *Out << Row.Name; }

std::vector<std::string> CardHints() {
  std::vector<std::string> Result;
  for (int I = 1; I <= State.HintCount; ++I) Result.push_back(State.Hints[I]);
  return Result;
}

class Card : public ::testing::TestWithParam<TCardRow> {
 protected:
  TFreshState Fresh;
};

TEST_P(Card, SplitsTheEntryInTheModesDirection) {
  const TCardRow& Row = GetParam();
  // A card with every hint first, so leftovers of the previous card would show.
  State.Mode = 1;
  PrepareCard("p_q_r_1_2_3_4_5_6_7");
  // Three fields and seven hints fill the card completely. If this failed, the leftover check
  // below would prove nothing.
  ASSERT_EQ(State.HintCount, 7);

  State.Mode = Row.Mode;
  PrepareCard(Row.Entry);
  EXPECT_EQ(State.Question, Row.Question);
  EXPECT_EQ(State.Answer, Row.Answer);
  EXPECT_EQ(State.Note, Row.Note);
  EXPECT_EQ(CardHints(), Row.Hints);
}

std::string Fields(char Letter, int Count) {
  std::string Entry;
  for (int I = 1; I <= Count; ++I) {
    if (I > 1) Entry += '_';
    Entry += std::string(static_cast<std::size_t>(100 + I), Letter);
  }
  return Entry;
}

// A separator at the end opens one more, empty field: "a_b_c_d_" has a second, empty hint. In
// reverse the question and answer trade places and the note stays, but the hints are dropped.
INSTANTIATE_TEST_SUITE_P(
    Examples, Card,
    ::testing::Values(
        TCardRow{"TrailingSeparatorEmptyNote", 1, "a_b_", "a", "b", "", {}},
        TCardRow{"OneHintForward", 1, "a_b_c_d", "a", "b", "c", {"d"}},
        TCardRow{"OneHintReverseHasNone", 2, "a_b_c_d", "b", "a", "c", {}},
        TCardRow{"TrailingSeparatorEmptySecondHint", 1, "a_b_c_d_", "a", "b", "c", {"d", ""}},
        TCardRow{"NoNoteForward", 1, "cat_кот", "cat", "кот", "", {}},
        TCardRow{"NoNoteReverse", 2, "cat_кот", "кот", "cat", "", {}},
        TCardRow{"NoteAndHintsForward",
                 1,
                 "run_бежать_irregular_ran_run",
                 "run",
                 "бежать",
                 "irregular",
                 {"ran", "run"}},
        TCardRow{"NoteAndHintsReverse",
                 2,
                 "run_бежать_irregular_ran_run",
                 "бежать",
                 "run",
                 "irregular",
                 {}}),
    [](const ::testing::TestParamInfo<TCardRow>& Info) { return Info.param.Name; });

// Three separators make four empty fields, hence the single empty hint of "___". Ten fields are
// the most a card uses, and what follows the tenth is discarded, not joined to the seventh hint.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Card,
    ::testing::Values(TCardRow{"EmptyEntry", 1, "", "", "", "", {}},
                      TCardRow{"OneField", 1, "alone", "alone", "", "", {}},
                      TCardRow{"OneFieldReverse", 2, "alone", "", "alone", "", {}},
                      TCardRow{"OnlySeparators", 1, "___", "", "", "", {""}},
                      TCardRow{"TenFieldsSevenHints",
                               1,
                               "e_r_n_1_2_3_4_5_6_7",
                               "e",
                               "r",
                               "n",
                               {"1", "2", "3", "4", "5", "6", "7"}},
                      TCardRow{"FieldsAfterTheTenthIgnored",
                               1,
                               "e_r_n_1_2_3_4_5_6_7_8_9_10",
                               "e",
                               "r",
                               "n",
                               {"1", "2", "3", "4", "5", "6", "7"}},
                      TCardRow{"EmptyEleventhFieldIgnored",
                               1,
                               "e_r_n_1_2_3_4_5_6_7_",
                               "e",
                               "r",
                               "n",
                               {"1", "2", "3", "4", "5", "6", "7"}},
                      TCardRow{"ManySeparatorsIgnored",
                               1,
                               "e_r_n_1_2_3_4_5_6_7" + std::string(1000, '_'),
                               "e",
                               "r",
                               "n",
                               {"1", "2", "3", "4", "5", "6", "7"}},
                      TCardRow{
                          "BytesKept", 1, "\xEA\xEE\xF2_Cat ", "\xEA\xEE\xF2", "Cat ", "", {}}),
    [](const ::testing::TestParamInfo<TCardRow>& Info) { return Info.param.Name; });

// Entries of 256 and more characters are split whole, not cut at a byte-sized count.
INSTANTIATE_TEST_SUITE_P(
    LongLines, Card,
    ::testing::Values(
        TCardRow{"Exactly256", 1, std::string(254, 'q') + "_a", std::string(254, 'q'), "a", "", {}},
        TCardRow{"Over255WithHints",
                 1,
                 Fields('x', 5),
                 std::string(101, 'x'),
                 std::string(102, 'x'),
                 std::string(103, 'x'),
                 {std::string(104, 'x'), std::string(105, 'x')}},
        TCardRow{"HundredThousand",
                 1,
                 std::string(100000, 'q') + "_a_n_h",
                 std::string(100000, 'q'),
                 "a",
                 "n",
                 {"h"}}),
    [](const ::testing::TestParamInfo<TCardRow>& Info) { return Info.param.Name; });

class DuplexCard : public ::testing::Test {
 protected:
  TFreshState Fresh;
  // Runs after Fresh has been constructed, so the mode set here is not overwritten by its setup.
  DuplexCard() { State.Mode = 3; }

  // True when the card came out forward.
  static bool Forward() { return State.Question == "run"; }
};

TEST_F(DuplexCard, GoesForwardExactlyWhenTheDrawIsAbove128) {
  // The same seed twice: once the bare draws below 255, once the cards.
  constexpr int Cards = 2000;
  SeedRandom(20240601);
  std::vector<int> Draws;
  // Matches the cards only as long as PrepareCard takes exactly one Random(255) per card in this
  // mode. One more draw anywhere would shift every later card against this list.
  for (int I = 0; I < Cards; ++I) Draws.push_back(Random(255));
  SeedRandom(20240601);
  for (int I = 0; I < Cards; ++I) {
    PrepareCard("run_бежать_irregular_ran_run");
    ASSERT_EQ(Forward(), Draws[static_cast<std::size_t>(I)] > 128) << "card " << I;
    if (Forward()) {
      EXPECT_EQ(State.Answer, "бежать");
      EXPECT_EQ(State.HintCount, 2);
    } else {
      EXPECT_EQ(State.Answer, "run");
      EXPECT_EQ(State.HintCount, 0);
    }
    EXPECT_EQ(State.Note, "irregular");
  }
}

TEST_F(DuplexCard, GoesForwardIn126Of255Cards) {
  // A multiple of 255, so the expected count is whole: draws 129 to 254 go forward, 126 of the 255
  // values, and 200 times 126 is 25200. The fixed seed makes the run repeatable.
  constexpr int Cards = 51000;
  SeedRandom(7);
  int Forwards = 0;
  for (int I = 0; I < Cards; ++I) {
    PrepareCard("run_бежать_irregular_ran_run");
    if (Forward()) ++Forwards;
  }
  // Expected 25200; the bound is more than four standard deviations (113) wide.
  EXPECT_NEAR(Forwards, Cards * 126 / 255, 500);
}

}  // namespace
