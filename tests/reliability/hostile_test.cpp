// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Word lists that no person would write: each gives its defined result (entries,
// the "too large" refusal, or a file error), reads no further than it must, and
// holds a bounded amount of memory, whatever the file is.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/common.h"
#include "core/fileio.h"
#include "core/wordlist.h"
#include "fuzz/checks.h"
#include "tests/reliability/folder.h"
#include "tests/support/file_error.h"
#include "tests/support/fileseam.h"
#include "tests/support/support.h"

namespace {

using namespace std::string_literals;

constexpr std::size_t TextBound = 1 << 20;   // bytes of entries a word list may hold
constexpr std::size_t ReadBuffer = 1 << 16;  // what the reader asks for at a time
const std::string TooLarge = "Database too large: more than 200 entries.";
const std::string TooMuchText = "Database too large: more than 1 MiB of text.";

std::string Repeat(const std::string& Piece, std::size_t Times) {
  std::string Text;
  Text.reserve(Piece.size() * Times);
  for (std::size_t I = 0; I < Times; ++I) Text += Piece;
  return Text;
}

std::string Garbage(std::size_t Size, std::uint32_t Seed) {
  std::mt19937 Draw(Seed);
  std::string Bytes(Size, '\0');
  for (char& Byte : Bytes) Byte = static_cast<char>(Draw() & 0xFF);
  return Bytes;
}

// A file of Size bytes without a line end: Head, then zero bytes as a hole, so that
// 100 MB cost no disk and no time to make.
void WriteSparse(const TTempDir& Dir, const std::string& Name, const std::string& Head,
                 off_t Size) {
  Dir.Write(Name, Head);
  if (truncate(Dir.File(Name).c_str(), Size) != 0) throw std::runtime_error("truncate failed");
}

struct TExpected {
  std::optional<std::vector<std::string>> Entries;  // the list loads with these
  std::string Message;                              // or is refused with this message
  std::string Error;                                // or fails with this file error
  std::size_t MaxBytesRead = 0;                     // 0: no limit checked
};

struct THostileRow {
  const char* Name;
  std::string (*Make)(const TTempDir& Dir);  // writes the input, returns the name to load
  TExpected (*Expect)();
};

void PrintTo(const THostileRow& Row, std::ostream* Out) { *Out << Row.Name; }

TExpected ModelOf(const std::string& Bytes) {
  const TModelList Model = ModelWordList(Bytes);
  if (Model.Refused) return {std::nullopt, Model.Refusal, "", 0};
  return {Model.Entries, "", "", 0};
}

const THostileRow HostileRows[] = {
    {"BinaryGarbage",
     [](const TTempDir& Dir) {
       Dir.Write("w", Garbage(64 << 10, 1));
       return Dir.File("w");
     },
     [] { return ModelOf(Garbage(64 << 10, 1)); }},
    {"BinaryGarbageWithoutEndMark",  // Ctrl+Z taken out, so the lines run on: too many
     [](const TTempDir& Dir) {
       std::string Bytes = Garbage(64 << 10, 2);
       for (char& Byte : Bytes)
         if (Byte == '\x1a') Byte = 'z';
       Dir.Write("w", Bytes);
       return Dir.File("w");
     },
     [] {
       return TExpected{std::nullopt, TooLarge, "", 64 << 10};
     }},
    {"NulBytesInsideEntries",
     [](const TTempDir& Dir) {
       Dir.Write("w", "a\0b_c\0d\r\n\0\r\n_\0"s);
       return Dir.File("w");
     },
     [] {  // UTF-16 or UTF-32 without a mark, as far as anyone can tell
       return TExpected{std::nullopt, "Database encoding not recognised: save it as UTF-8.", "", 0};
     }},
    {"HundredMegabytesWithoutLineEnd",
     [](const TTempDir& Dir) {
       WriteSparse(Dir, "w", std::string(2 << 20, 'x'), 100 << 20);
       return Dir.File("w");
     },
     [] {
       return TExpected{std::nullopt, TooMuchText, "", TextBound + ReadBuffer};
     }},
    {"HundredThousandShortLines",
     [](const TTempDir& Dir) {
       Dir.Write("w", Repeat("w_v\r\n", 100000));
       return Dir.File("w");
     },
     [] {
       return TExpected{std::nullopt, TooLarge, "", 200 * 5 + ReadBuffer};
     }},
    {"LineOfHundredThousandUnderscores",
     [](const TTempDir& Dir) {
       Dir.Write("w", std::string(100000, '_') + "\r\n");
       return Dir.File("w");
     },
     [] {
       return TExpected{std::vector<std::string>{std::string(100000, '_')}, "", "", 0};
     }},
    {"InvalidUtf8",
     [](const TTempDir& Dir) {
       Dir.Write("w", "\xC0\xAF_\xED\xA0\x80\r\n\xFF\xFE_x\xE2\x82\r\n\xF4\x90\x80\x80");
       return Dir.File("w");
     },
     [] {
       return TExpected{std::vector<std::string>{"\xC0\xAF_\xED\xA0\x80", "\xFF\xFE_x\xE2\x82",
                                                 "\xF4\x90\x80\x80"},
                        "", "", 0};
     }},
    {"MixedLineEnds",
     [](const TTempDir& Dir) {
       Dir.Write("w", "a\r\nb\rc\nd\n\re\r\r\nf");
       return Dir.File("w");
     },
     [] {
       return TExpected{std::vector<std::string>{"a", "b", "c", "d", "", "e", "", "f"}, "", "", 0};
     }},
    {"CtrlZFirst",
     [](const TTempDir& Dir) {
       Dir.Write("w", "\x1a" + Repeat("w_v\r\n", 100000));
       return Dir.File("w");
     },
     [] {
       return TExpected{std::vector<std::string>{}, "", "", ReadBuffer};
     }},
    {"Fifo",
     [](const TTempDir& Dir) {
       if (mkfifo(Dir.File("w").c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
       return Dir.File("w");
     },
     [] {
       return TExpected{std::nullopt, "", "File access denied", 0};
     }},
    {"DevZero", [](const TTempDir&) { return "/dev/zero"s; },
     [] {
       return TExpected{std::nullopt, "", "File access denied", 0};
     }},
    {"DevNull", [](const TTempDir&) { return "/dev/null"s; },
     [] {
       return TExpected{std::nullopt, "", "File access denied", 0};
     }},
    {"TwoHundredEntriesOfFiveKilobytes",  // just below the text bound: loads whole
     [](const TTempDir& Dir) {
       Dir.Write("w", Repeat(std::string(TextBound / 200, 'e') + "\r\n", 200));
       return Dir.File("w");
     },
     [] {
       return TExpected{std::vector<std::string>(200, std::string(TextBound / 200, 'e')), "", "",
                        0};
     }},
    {"OneEntryOfTheWholeBound",
     [](const TTempDir& Dir) {
       Dir.Write("w", std::string(TextBound, 'e') + "\r\n");
       return Dir.File("w");
     },
     [] {
       return TExpected{std::vector<std::string>{std::string(TextBound, 'e')}, "", "", 0};
     }},
    {"OneByteOverTheBound",
     [](const TTempDir& Dir) {
       Dir.Write("w", std::string(TextBound - 1, 'e') + "\r\n\r\nee");
       return Dir.File("w");
     },
     [] {
       return TExpected{std::nullopt, TooMuchText, "", 0};
     }},
    {"NulBytesOverTheBound",
     [](const TTempDir& Dir) {
       Dir.Write("w", std::string(TextBound + 1, '\0'));
       return Dir.File("w");
     },
     [] {
       return TExpected{std::nullopt, TooMuchText, "", 0};
     }},
    {"TwoHundredLongLinesOverTheBound",
     [](const TTempDir& Dir) {
       Dir.Write("w", Repeat(std::string(TextBound / 200 + 1, 'e') + "\r\n", 200));
       return Dir.File("w");
     },
     [] {
       return TExpected{std::nullopt, TooMuchText, "", 0};
     }},
};

class Hostile : public ::testing::TestWithParam<THostileRow> {
 protected:
  TTempDir Dir;
  TRecordingHost Host;
  TFreshState Fresh{&Host};
};

TEST_P(Hostile, GivesItsDefinedResult) {
  const THostileRow& Row = GetParam();
  const std::string Name = Row.Make(Dir);
  const TExpected Expected = Row.Expect();
  bool Loaded = false;
  std::string Error;
  std::size_t BytesRead = 0;
  alarm(30);  // a reader that blocks fails the test instead of hanging it
  {
    TFileSeam Seam(Dir.Path().string());
    try {
      Loaded = LoadWordList(Name);
    } catch (const EFileError& Failure) {
      Error = Failure.what();
    }
    BytesRead = Seam.BytesRead();
    EXPECT_EQ(Seam.OpenDescriptors(), 0);
  }
  alarm(0);

  EXPECT_EQ(Error, Expected.Error);
  if (Expected.MaxBytesRead > 0) {
    EXPECT_LE(BytesRead, Expected.MaxBytesRead);
  }
  if (Expected.Entries) {
    ASSERT_TRUE(Loaded);
    EXPECT_TRUE(Host.Messages.empty());
    ASSERT_EQ(State.EntryCount, static_cast<int>(Expected.Entries->size()));
    for (int I = 1; I <= State.EntryCount; ++I)
      EXPECT_EQ(State.Entries[I], (*Expected.Entries)[static_cast<std::size_t>(I - 1)]) << I;
    // Every entry makes a card in every mode, as the model of the fields has it.
    for (int I = 1; I <= State.EntryCount; ++I) {
      for (std::uint8_t Mode = 1; Mode <= 2; ++Mode) {
        State.Mode = Mode;
        PrepareCard(State.Entries[I]);
        const TModelCard Card = ModelCard(State.Entries[I], Mode == 1);
        EXPECT_EQ(State.Question, Card.Question);
        EXPECT_EQ(State.Answer, Card.Answer);
        EXPECT_EQ(State.HintCount, Card.Hints.size());
      }
    }
  } else {
    EXPECT_FALSE(Loaded);
    EXPECT_EQ(Host.Messages, Expected.Message.empty() ? std::vector<std::string>{}
                                                      : std::vector<std::string>{Expected.Message});
    if (!Expected.Message.empty()) {
      EXPECT_EQ(State.EntryCount, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WordLists, Hostile, ::testing::ValuesIn(HostileRows),
                         [](const ::testing::TestParamInfo<THostileRow>& Info) {
                           return std::string(Info.param.Name);
                         });

// Read one byte at a time, a refusal stops on the first byte of line 201.
TEST(HostileRefusal, ReadsNoFurtherThanLine201) {
  TTempDir Dir;
  const std::string First200 = Repeat("w_v\r\n", 200);
  Dir.Write("w", First200 + Repeat("x_y\r\n", 1000));
  TRecordingHost Host;
  const TFreshState Fresh(&Host);
  TFileSeam Seam(Dir.Path().string());
  Seam.Fail(TFileOp::Read, 1, TFileSeam::ReadOneByte, /*Every=*/true);
  EXPECT_FALSE(LoadWordList(Dir.File("w")));
  EXPECT_EQ(Seam.BytesRead(), First200.size() + 1);
  EXPECT_EQ(Host.Messages, std::vector<std::string>{TooLarge});
}

// A FIFO with a writer that has already written and stays: still refused, at once.
TEST(HostileRefusal, FifoWithAWriterIsRefusedWithoutWaiting) {
  TTempDir Dir;
  ASSERT_EQ(mkfifo(Dir.File("w").c_str(), 0600), 0);
  const int Reader = open(Dir.File("w").c_str(), O_RDONLY | O_NONBLOCK);
  const int Writer = open(Dir.File("w").c_str(), O_WRONLY);
  ASSERT_GE(Writer, 0);
  ASSERT_EQ(write(Writer, "a_b\r\n", 5), 5);
  const TFreshState Fresh;
  alarm(30);
  EXPECT_FILE_ERROR(LoadWordList(Dir.File("w")), "File access denied");
  alarm(0);
  close(Writer);
  close(Reader);
}

// Peak memory of loading the worst inputs and preparing a card from every entry,
// measured in a child from a reset high-water mark. The text of one word list is
// capped at 1 MiB, so a load holds a few MiB whatever the file is (about 3.5 MiB
// here at worst; sanitizer builds keep freed blocks in quarantine and need about
// three times that). Without the cap the 100 MB file alone would take 100 MB.
TEST(HostileMemory, StaysWithinAFewMegabytes) {
  TTempDir Dir;
  struct TInput {
    const char* Name;
    std::string File;
  };
  WriteSparse(Dir, "hundred-mb", std::string(2 << 20, 'x'), 100 << 20);
  Dir.Write("one-entry", std::string(TextBound, 'e'));
  Dir.Write("wide", Repeat(std::string(TextBound / 200, 'e') + "\r\n", 200));
  Dir.Write("fields", Repeat(std::string(TextBound / 200 / 2, 'e') + "_" +
                                 std::string(TextBound / 200 / 2 - 1, 'r') + "\r\n",
                             200));
  const TInput Inputs[] = {{"100 MB without a line end", Dir.File("hundred-mb")},
                           {"one 1 MiB entry", Dir.File("one-entry")},
                           {"200 entries of 5 KB", Dir.File("wide")},
                           {"200 entries of two 2.6 KB fields", Dir.File("fields")},
                           {"/dev/zero", "/dev/zero"}};
  for (const TInput& Input : Inputs) {
    SCOPED_TRACE(Input.Name);
    const TChildResult Result = RunInChild(
        [&] {
          auto Status = [](const char* Key) {
            std::ifstream In("/proc/self/status");
            for (std::string Line; std::getline(In, Line);)
              if (Line.rfind(Key, 0) == 0) return std::stol(Line.substr(std::string(Key).size()));
            return -1L;
          };
          const long Before = Status("VmRSS:");
          std::ofstream("/proc/self/clear_refs") << "5";  // resets the high-water mark
          ResetState();
          try {
            if (LoadWordList(Input.File)) {
              for (int I = 1; I <= State.EntryCount; ++I) PrepareCard(State.Entries[I]);
            }
          } catch (const EFileError&) {
          }
          const long Growth = Status("VmHWM:") - Before;
          std::cout << "peak growth reading " << Input.Name << ": " << Growth << " KiB"
                    << std::endl;
          return Growth < 32 * 1024 ? 0 : 1;
        },
        TChildOptions().Timeout(60));
    EXPECT_TRUE(Result.Exited);
    EXPECT_EQ(Result.Code, 0) << "more than 32 MiB";
  }
}

}  // namespace
