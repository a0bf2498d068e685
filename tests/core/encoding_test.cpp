// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Word lists in the encodings editors save them in: UTF-16 with its mark is read as
// UTF-8, a Windows-1251 line pasted into a UTF-8 list is read as Windows-1251 on its
// own, and a list whose encoding cannot be told is refused. Each row loads the list
// through reads of one byte and of whole chunks, so a character cut between two
// reads counts too.

#include "core/encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/common.h"
#include "core/wordlist.h"
#include "tests/support/fileseam.h"
#include "tests/support/support.h"

namespace {

using namespace std::string_literals;

struct TEncodingRow {
  const char* Name;
  std::string Bytes;
  std::optional<std::vector<std::string>> Entries;  // nullopt: refused as unknown
};

void PrintTo(const TEncodingRow& Row, std::ostream* Out) { *Out << Row.Name; }

// "кот" is 043A 043E 0442; U+1F600 is the pair D83D DE00. After the end-of-file mark
// nothing counts, a broken character included.
const TEncodingRow Rows[] = {
    {"Utf16LittleEndian",
     "\xFF\xFE"
     "c\0a\0t\0_\0:\4>\4B\4\r\0\n\0d\0o\0g\0"s,
     std::vector<std::string>{"cat_кот", "dog"}},
    {"Utf16BigEndian",
     "\xFE\xFF"
     "\0c\0a\0t\0_\4:\4>\4B\0\r\0\n\0d\0o\0g"s,
     std::vector<std::string>{"cat_кот", "dog"}},
    {"Utf16PairAndEndMark",
     "\xFF\xFE"
     "a\0=\xD8\0\xDE\x1a\0\0\xDC"s,
     std::vector<std::string>{"a\xF0\x9F\x98\x80"}},
    {"Utf8MarkWithOneWindows1251Line",
     "\xEF\xBB\xBF"
     "cat_кот\r\ndog_\xF1\xEE\xE1\xE0\xEA\xE0\r\n"s,
     std::vector<std::string>{"cat_кот", "dog_собака"}},
    {"MostlyUtf8WithoutMark", "cat_кот\r\nrun_бежать\r\ndog_\xF1\xEE\xE1\xE0\xEA\xE0\r\n"s,
     std::vector<std::string>{"cat_кот", "run_бежать", "dog_собака"}},
    // Windows-1251 all through stays as it is, for the windows to show in that code page.
    {"Windows1251List", "dog_\xF1\xEE\xE1\xE0\xEA\xE0\r\ncat_\xEA\xEE\xF2\r\n"s,
     std::vector<std::string>{"dog_\xF1\xEE\xE1\xE0\xEA\xE0", "cat_\xEA\xEE\xF2"}},
    {"Utf16WithoutMark", "c\0a\0t\0_\0"s, std::nullopt},
    {"Utf32LittleEndian", "\xFF\xFE\0\0c\0\0\0"s, std::nullopt},
    {"Utf16LoneSurrogate",
     "\xFF\xFE"
     "a\0\0\xDC"s,
     std::nullopt},
    {"Utf16OddLength",
     "\xFF\xFE"
     "a\0b"s,
     std::nullopt},
    // 0x98 is the one byte Windows-1251 leaves undefined: neither UTF-8 nor that.
    {"LineThatIsNeither",
     "\xEF\xBB\xBF"
     "cat_кот\r\nx\x98y\r\n"s,
     std::nullopt},
};

class WordListEncoding : public ::testing::TestWithParam<TEncodingRow> {};

TEST_P(WordListEncoding, IsToldAndReadAsText) {
  const TEncodingRow& Row = GetParam();
  for (const std::size_t Chunk : {std::size_t{1}, std::size_t{1} << 16}) {
    SCOPED_TRACE(Chunk);
    TTrainingFixture F;
    F.Dir.Write("words.txt", Row.Bytes);
    TFileSeam Seam;
    Seam.LimitReads(Chunk);
    const bool Loaded = LoadWordList(F.WordListPath());
    if (!Row.Entries) {
      EXPECT_FALSE(Loaded);
      EXPECT_EQ(State.EntryCount, 0);
      EXPECT_EQ(F.Host.Messages, std::vector<std::string>{UnknownEncodingMessage});
      continue;
    }
    ASSERT_TRUE(Loaded);
    std::vector<std::string> Entries;
    for (int I = 1; I <= State.EntryCount; ++I) Entries.push_back(State.Entries[I]);
    EXPECT_EQ(Entries, *Row.Entries);
    EXPECT_TRUE(F.Host.Messages.empty());
  }
}

// The list checker and the importer read lists whole, and must read them as the drill does.
TEST_P(WordListEncoding, ReadsTheSameWhole) {
  const TEncodingRow& Row = GetParam();
  const TWordList List = ReadWordList(Row.Bytes);
  if (!Row.Entries) {
    EXPECT_EQ(List.Refusal, TListRefusal::UnknownEncoding);
    return;
  }
  EXPECT_EQ(List.Refusal, TListRefusal::None);
  EXPECT_EQ(List.Entries, *Row.Entries);
}

INSTANTIATE_TEST_SUITE_P(Lists, WordListEncoding, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<TEncodingRow>& Info) {
                           return std::string(Info.param.Name);
                         });

// A refusal names the line where it struck, for the checker to point at.
TEST(WordListRefusal, NamesItsLine) {
  EXPECT_EQ(ReadWordList("cat_kot\r\nx\x98y\r\n\xEA\r\n"s).RefusedLine, 0u);
  const TWordList Neither = ReadWordList("cat_кот\r\nx\x98y\r\ndog\r\n"s);
  EXPECT_EQ(Neither.Refusal, TListRefusal::UnknownEncoding);
  EXPECT_EQ(Neither.RefusedLine, 2u);
  EXPECT_EQ(ReadWordList("a\r\nb\0\r\n"s).RefusedLine, 2u);
  std::string Long;
  for (int I = 0; I < 201; ++I) Long += "w_v\r\n";
  const TWordList TooLong = ReadWordList(Long);
  EXPECT_EQ(TooLong.Refusal, TListRefusal::TooManyEntries);
  EXPECT_EQ(TooLong.RefusedLine, 201u);
  EXPECT_EQ(RefusalMessage(TooLong.Refusal), "Database too large: more than 200 entries.");
}

}  // namespace
