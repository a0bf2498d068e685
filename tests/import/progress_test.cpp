// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The record of where the learner stands in each deck: its text, a deck gone
// through list by list, records that are not the program's, and its writing under
// every file fault of the fault table, a kill before each file call and a second
// window.
#include "import/progress.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/fileio.h"
#include "tests/support/child.h"
#include "tests/support/fault_errnos.h"
#include "tests/support/fileseam.h"
#include "tests/support/support.h"

namespace {

const std::vector<std::string> Deck = {"animals 1", "animals 2", "animals 3"};

// A folder as the menu's: the deck's lists, each in its folder, and the record.
void MakeLists(const TTempDir& Dir, const std::vector<std::string>& Lists = Deck) {
  for (const std::string& List : Lists) {
    std::filesystem::create_directory(Dir.Path() / List);
    Dir.Write(List + "/words.txt", "cat_кот\r\n");
  }
}

std::string Folder(const TTempDir& Dir) { return Dir.Path().string(); }

std::string RecordOf(const std::string& Last, const std::vector<std::string>& Done) {
  TProgress Progress{Last, {Deck}, Done};
  return FormatProgress(Progress);
}

TEST(ProgressText, ReadsBackWhatItWrites) {
  const TProgress Progress{"animals 2", {Deck, {"birds"}}, {"animals 1", "birds"}};
  const std::string Text = FormatProgress(Progress);
  EXPECT_EQ(Text,
            "wordstrip progress 1\nlast animals 2\ndeck animals 1/animals 2/animals 3\n"
            "deck birds\ndone animals 1\ndone birds\n");
  EXPECT_EQ(ParseProgress(Text), Progress);
  // The folder's own list: the second line is still "last".
  EXPECT_EQ(FormatProgress(TProgress{}), "wordstrip progress 1\nlast \n");
  EXPECT_EQ(ParseProgress("wordstrip progress 1\nlast \n"), TProgress{});
}

struct TTextRow {
  const char* Name;
  std::string Text;
  std::optional<TProgress> Read;
};

void PrintTo(const TTextRow& Row, std::ostream* Out) { *Out << Row.Name; }

class ProgressTextRows : public ::testing::TestWithParam<TTextRow> {};

TEST_P(ProgressTextRows, ReadsWhatMakesSenseAndRefusesOthersFiles) {
  EXPECT_EQ(ParseProgress(GetParam().Text), GetParam().Read);
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, ProgressTextRows,
    ::testing::Values(
        TTextRow{"Empty", "", TProgress{}},
        TTextRow{"FirstLineOnly", "wordstrip progress 1", TProgress{}},
        TTextRow{"SomebodysFile", "my progress\nlast animals 2\n", std::nullopt},
        TTextRow{"LaterVersion", "wordstrip progress 2\nlast animals 2\n", std::nullopt},
        TTextRow{"WindowsLineEnds", "wordstrip progress 1\r\nlast x\r\ndone x\r\n",
                 TProgress{"x", {}, {"x"}}},
        TTextRow{"CutShort", "wordstrip progress 1\nlast x\ndeck x/y\ndo",
                 TProgress{"x", {{"x", "y"}}, {}}},
        // Names no list can have: outside the folder, hidden, empty, with control characters.
        TTextRow{"NoListNames",
                 "wordstrip progress 1\nlast ../x\ndeck a//b\ndeck .hidden\ndone a/b\ndone ..\n"
                 "done \ndone a\tb\ndone ok\ndone ok\nunknown line\n",
                 TProgress{"", {}, {"ok"}}}),
    [](const ::testing::TestParamInfo<TTextRow>& Info) { return std::string(Info.param.Name); });

// A deck gone through from its first list to its last, then started over.
TEST(ProgressFlow, GoesThroughADeckListByList) {
  TTempDir Dir;
  MakeLists(Dir);
  TDeckPlace Place = OpenDeck(Folder(Dir), Deck);
  EXPECT_EQ(Place.Next, 0u);
  EXPECT_EQ(Place.Learned, 0u);
  EXPECT_EQ(Dir.Read(ProgressFileName), RecordOf("animals 1", {}));

  // Opened again before its work is over: the same list, nothing rewritten.
  const auto Inode = [&] {
    struct stat Info {};
    stat(Dir.File(ProgressFileName).c_str(), &Info);
    return Info.st_ino;
  };
  const ino_t Written = Inode();
  EXPECT_EQ(OpenDeck(Folder(Dir), Deck).Next, 0u);
  EXPECT_EQ(Inode(), Written);

  // A run on the list that ended while its profile is still there was not its end.
  Dir.Write("animals 1/vorn", "\x07");
  EXPECT_FALSE(FinishList(Folder(Dir), "animals 1"));
  EXPECT_EQ(Dir.Read(ProgressFileName), RecordOf("animals 1", {}));
  std::filesystem::remove(Dir.Path() / "animals 1/vorn");

  EXPECT_TRUE(FinishList(Folder(Dir), "animals 1"));
  EXPECT_EQ(Dir.Read(ProgressFileName), RecordOf("animals 2", {"animals 1"}));
  Place = OpenDeck(Folder(Dir), Deck);
  EXPECT_EQ(Place.Next, 1u);
  EXPECT_EQ(Place.Learned, 1u);

  // A profile that is a link stays one, leading nowhere once the work is over.
  std::filesystem::create_symlink("elsewhere/vorn", Dir.Path() / "animals 2/vorn");
  EXPECT_TRUE(FinishList(Folder(Dir), "animals 2"));
  EXPECT_TRUE(FinishList(Folder(Dir), "animals 3"));
  // Learned: a plain start goes to the folder's own list, an open starts nothing.
  EXPECT_EQ(Dir.Read(ProgressFileName), RecordOf("", {"animals 1", "animals 2", "animals 3"}));
  Place = OpenDeck(Folder(Dir), Deck);
  EXPECT_FALSE(Place.Next);
  EXPECT_EQ(Place.Learned, 3u);

  EXPECT_TRUE(StartDeckOver(Folder(Dir), Deck));
  EXPECT_EQ(Dir.Read(ProgressFileName), RecordOf("animals 1", {}));
  // Only the record was ever written: the lists are as they were.
  for (const std::string& List : Deck) EXPECT_EQ(Dir.Read(List + "/words.txt"), "cat_кот\r\n");
}

TEST(ProgressFlow, KeepsEachDeckApart) {
  TTempDir Dir;
  MakeLists(Dir);
  MakeLists(Dir, {"birds"});
  OpenDeck(Folder(Dir), Deck);
  OpenDeck(Folder(Dir), {"birds"});
  EXPECT_TRUE(FinishList(Folder(Dir), "birds"));
  // The single list of its deck is learned; the other deck is where it was.
  EXPECT_FALSE(OpenDeck(Folder(Dir), {"birds"}).Next);
  EXPECT_EQ(OpenDeck(Folder(Dir), Deck).Next, 0u);
  // The same deck split anew takes the old one's place.
  OpenDeck(Folder(Dir), {"animals 1", "animals 2"});
  EXPECT_EQ(ParseProgress(Dir.Read(ProgressFileName))->Decks,
            (std::vector<std::vector<std::string>>{{"birds"}, {"animals 1", "animals 2"}}));
}

// The launcher's word that a list's work is over, as it says it.
TEST(ProgressFlow, TheLauncherHasTheEndOfAListsWorkRecorded) {
  TTempDir Dir;
  MakeLists(Dir);
  OpenDeck(Folder(Dir), Deck);
  const auto Finished = [&](const std::string& List, const std::string& In) {
    QProcess Process;
    Process.start(
        QStringLiteral(IMPORT_PROGRAM),
        {QStringLiteral("--finished"), QString::fromStdString(List), QString::fromStdString(In)});
    Process.waitForFinished(30000);
    return Process.exitCode();
  };
  // Not a list of the folder: refused, nothing recorded.
  EXPECT_EQ(Finished(Folder(Dir) + "/animals 1/other.txt", Folder(Dir)), 2);
  EXPECT_EQ(Finished("/tmp/animals 1/words.txt", Folder(Dir)), 2);
  EXPECT_EQ(Dir.Read(ProgressFileName), RecordOf("animals 1", {}));
  EXPECT_EQ(Finished(Folder(Dir) + "/animals 1/words.txt", Folder(Dir) + "/"), 0);
  EXPECT_EQ(Dir.Read(ProgressFileName), RecordOf("animals 2", {"animals 1"}));
}

// Files that are not the program's record: never written, and the deck starts
// with its first list as before.
struct TForeignRow {
  const char* Name;
  void (*Make)(const TTempDir& Dir);
};

void PrintTo(const TForeignRow& Row, std::ostream* Out) { *Out << Row.Name; }

class ForeignRecord : public ::testing::TestWithParam<TForeignRow> {};

TEST_P(ForeignRecord, IsLeftAsItIs) {
  TTempDir Dir;
  MakeLists(Dir);
  Dir.Write("notes", RecordOf("animals 3", {"animals 1", "animals 2"}));
  GetParam().Make(Dir);
  const auto Before = Dir.Names();
  const auto Status = [&] {
    struct stat Info {};
    lstat(Dir.File(ProgressFileName).c_str(), &Info);
    return std::to_string(Info.st_mode) + " " + std::to_string(Info.st_ino);
  };
  const std::string Was = Status();
  const TDeckPlace Place = OpenDeck(Folder(Dir), Deck);
  EXPECT_EQ(Place.Next, 0u);
  EXPECT_EQ(Place.Learned, 0u);
  EXPECT_FALSE(FinishList(Folder(Dir), "animals 1"));
  EXPECT_FALSE(StartDeckOver(Folder(Dir), Deck));
  EXPECT_EQ(ReadProgress(Folder(Dir)), std::nullopt);
  EXPECT_EQ(Dir.Names(), Before);
  EXPECT_EQ(Status(), Was);
  EXPECT_EQ(Dir.Read("notes"), RecordOf("animals 3", {"animals 1", "animals 2"}));
}

INSTANTIATE_TEST_SUITE_P(
    NotTheProgramsOwn, ForeignRecord,
    ::testing::Values(
        TForeignRow{"SomebodysFile",
                    [](const TTempDir& Dir) { Dir.Write(ProgressFileName, "my progress\n"); }},
        TForeignRow{"Link",
                    [](const TTempDir& Dir) {
                      std::filesystem::create_symlink("notes", Dir.Path() / ProgressFileName);
                    }},
        TForeignRow{"Folder",
                    [](const TTempDir& Dir) {
                      std::filesystem::create_directory(Dir.Path() / ProgressFileName);
                    }},
        TForeignRow{"Fifo",
                    [](const TTempDir& Dir) {
                      ASSERT_EQ(mkfifo(Dir.File(ProgressFileName).c_str(), 0600), 0);
                    }},
        TForeignRow{"Huge",
                    [](const TTempDir& Dir) {
                      Dir.Write(ProgressFileName,
                                std::string(ProgressFirstLine) + "\n" + std::string(5 << 20, '\n'));
                    }}),
    [](const ::testing::TestParamInfo<TForeignRow>& Info) { return std::string(Info.param.Name); });

// --- every file call of each change of the record, made to fail in turn

struct TChange {
  const char* Name;
  std::optional<std::string> Before;  // the record before; none: there is none yet
  std::function<std::string(const std::string& Folder)> Run;  // a failure it did not throw
  std::string After;                                          // the record a clean run writes
};

// An open, which knows the deck's place once the record is read, even when the
// record cannot be written.
std::function<std::string(const std::string&)> OpenWherever(std::size_t Next) {
  return [Next](const std::string& F) {
    const TDeckPlace Place = OpenDeck(F, Deck);
    if (Place.Next != Next)
      return std::string("started list ") + std::to_string(Place.Next.value_or(99));
    return Place.NotWritten;
  };
}

const std::vector<TChange>& Changes() {
  static const std::vector<TChange> All = {
      {"OpenFirst", std::nullopt, OpenWherever(0), RecordOf("animals 1", {})},
      {"OpenLater", FormatProgress({"", {}, {"animals 1"}}), OpenWherever(1),
       RecordOf("animals 2", {"animals 1"})},
      {"Finish", RecordOf("animals 2", {"animals 1"}),
       [](const std::string& F) {
         FinishList(F, "animals 2");
         return std::string();
       },
       RecordOf("animals 3", {"animals 1", "animals 2"})},
      {"StartOver", RecordOf("", {"animals 1", "animals 2", "animals 3"}),
       [](const std::string& F) {
         StartDeckOver(F, Deck);
         return std::string();
       },
       RecordOf("animals 1", {})},
  };
  return All;
}

void Prepare(const TTempDir& Dir, const TChange& Change) {
  MakeLists(Dir);
  if (Change.Before) Dir.Write(ProgressFileName, *Change.Before);
}

struct TRun {
  std::string Error;
  std::vector<std::string> Trace;
  int OpenDescriptors = 0;
  bool Fired = false;
};

TRun RunChange(const TTempDir& Dir, const TChange& Change, int FailCall, int Errno) {
  TRun Result;
  TFileSeam Seam(Folder(Dir));
  if (FailCall > 0) Seam.FailCall(FailCall, Errno);
  try {
    Result.Error = Change.Run(Folder(Dir));
  } catch (const EFileError& Error) {
    Result.Error = Error.what();
  }
  Result.Trace = Seam.Trace();
  Result.OpenDescriptors = Seam.OpenDescriptors();
  Result.Fired = Seam.Fired();
  return Result;
}

std::vector<std::string> CleanTrace(const TChange& Change) {
  TTempDir Dir;
  Prepare(Dir, Change);
  return RunChange(Dir, Change, 0, 0).Trace;
}

TFileOp OpOf(const std::string& Line) {
  for (const TFileOp Op : AllFileOps)
    if (Line.rfind(std::string(FileOpName(Op)) + " ", 0) == 0) return Op;
  throw std::logic_error("not a file call: " + Line);
}

// The folder's entries besides the lists: the record alone, or nothing before the first.
std::vector<std::string> ExpectedNames(const std::optional<std::string>& Record) {
  std::vector<std::string> Names = {ProgressFileName, "animals 1", "animals 2", "animals 3"};
  if (!Record) Names.erase(Names.begin());
  return Names;
}

TEST(ProgressFaults, EveryCallOfEveryChangeUnderEveryErrno) {
  int Rows = 0;
  for (const TChange& Change : Changes()) {
    const std::vector<std::string> Trace = CleanTrace(Change);
    ASSERT_FALSE(Trace.empty()) << Change.Name;
    {
      TTempDir Dir;
      Prepare(Dir, Change);
      const TRun Clean = RunChange(Dir, Change, 0, 0);
      ASSERT_EQ(Clean.Error, "") << Change.Name;
      ASSERT_EQ(Dir.Read(ProgressFileName), Change.After) << Change.Name;
    }
    for (std::size_t Call = 1; Call <= Trace.size(); ++Call) {
      for (const int Errno : ErrnosFor(OpOf(Trace[Call - 1]))) {
        const std::string Row =
            std::string(Change.Name) + " at " + Trace[Call - 1] + " " + ErrnoName(Errno);
        TTempDir Dir;
        Prepare(Dir, Change);
        const TRun Faulty = RunChange(Dir, Change, static_cast<int>(Call), Errno);
        ++Rows;
        ASSERT_TRUE(Faulty.Fired) << Row;
        EXPECT_EQ(Faulty.OpenDescriptors, 0) << Row << ": a descriptor leaked";
        const std::optional<std::string> Left =
            Dir.Exists(ProgressFileName) ? std::optional(Dir.Read(ProgressFileName)) : std::nullopt;
        // Never half a record, and nothing of the write left behind.
        EXPECT_TRUE(Left == Change.Before || Left == Change.After)
            << Row << ": " << Left.value_or("(none)");
        EXPECT_EQ(Dir.Names(), ExpectedNames(Left)) << Row;
        if (Faulty.Error.empty())
          EXPECT_EQ(Left, Change.After) << Row << ": no error, but the change was not made";
        else
          EXPECT_EQ(Faulty.Error, TFileSeam::TextOf(Errno)) << Row;
        for (const std::string& List : Deck)
          EXPECT_EQ(Dir.Read(List + "/words.txt"), "cat_кот\r\n");
      }
    }
  }
  EXPECT_GT(Rows, 100);
}

// Killed just before each file call: the old record or the new one, and at most
// the one temporary file that a crash may leave.
TEST(ProgressFaults, KilledBeforeEveryCall) {
  for (const TChange& Change : Changes()) {
    const std::size_t Calls = CleanTrace(Change).size();
    for (std::size_t Call = 1; Call <= Calls + 1; ++Call) {
      const std::string Row =
          std::string(Change.Name) + " killed before call " + std::to_string(Call);
      TTempDir Dir;
      Prepare(Dir, Change);
      const TChildResult Result = RunInChild([&] {
        TFileSeam Seam(Folder(Dir));
        Seam.KillBefore(static_cast<int>(Call));
        Change.Run(Folder(Dir));
        return 0;
      });
      EXPECT_TRUE(Result.Signal != 0 || (Result.Exited && Result.Code == 0)) << Row;
      const std::optional<std::string> Left =
          Dir.Exists(ProgressFileName) ? std::optional(Dir.Read(ProgressFileName)) : std::nullopt;
      EXPECT_TRUE(Left == Change.Before || Left == Change.After) << Row;
      std::vector<std::string> Names = Dir.Names();
      std::erase_if(Names, [](const std::string& Name) { return Name.rfind(TempPrefix, 0) == 0; });
      EXPECT_EQ(Names, ExpectedNames(Left)) << Row;
      EXPECT_LE(Dir.Names().size(), Names.size() + 1) << Row;
    }
  }
}

// Windows at once: lists of one deck whose work ends in several processes at the
// same time are all recorded, none lost to another's write.
TEST(ProgressFaults, ListsFinishedAtOnceAreAllKept) {
  constexpr int Processes = 4;
  constexpr int ListsEach = 25;
  std::vector<std::string> Lists;
  for (int I = 0; I < Processes * ListsEach; ++I) Lists.push_back("words " + std::to_string(I));
  TTempDir Dir;
  MakeLists(Dir, Lists);
  OpenDeck(Folder(Dir), Lists);
  std::vector<std::unique_ptr<TChild>> Children;
  for (int P = 0; P < Processes; ++P) {
    Children.push_back(std::make_unique<TChild>([&Dir, &Lists, P] {
      for (int I = P; I < Processes * ListsEach; I += Processes)
        if (!FinishList(Folder(Dir), Lists[static_cast<std::size_t>(I)])) return 1;
      return 0;
    }));
  }
  for (auto& Child : Children) {
    const TChildResult Result = Child->Wait();
    EXPECT_TRUE(Result.Exited && Result.Code == 0);
  }
  const std::optional<TProgress> Progress = ReadProgress(Folder(Dir));
  ASSERT_TRUE(Progress);
  std::vector<std::string> Done = Progress->Done;
  std::sort(Done.begin(), Done.end());
  std::sort(Lists.begin(), Lists.end());
  EXPECT_EQ(Done, Lists);
  EXPECT_EQ(Progress->Last, "");
}

}  // namespace
