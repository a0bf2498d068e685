// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Every file operation of every command that touches the disk, made to fail in turn
// through the FileOps seam. Each row checks the error box text, that the command did
// nothing after the failed call but release what it held, and that the folder holds
// exactly what the calls made before the failure left: the old profile byte for
// byte, or the new one where the failure came after the rename.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/common.h"
#include "core/fileio.h"
#include "core/profile.h"
#include "core/selection.h"
#include "core/wordlist.h"
#include "tests/reliability/folder.h"
#include "tests/support/fault_errnos.h"
#include "tests/support/file_error.h"
#include "tests/support/fileseam.h"
#include "tests/support/save_steps.h"
#include "tests/support/support.h"

namespace {

using namespace std::string_literals;

const std::string Words = "cat_кот\r\ndog_собака\r\nrun_бежать_irregular_ran_run\r\n";
const std::string OldScores = "\x03\x00\x07"s;
const std::string Sevens = "\x07\x07\x07"s;
const std::string SavedScores = "\x02\x00\x06"s;

std::vector<std::string> Join(std::vector<std::string> Head, const std::vector<std::string>& Tail) {
  Head.insert(Head.end(), Tail.begin(), Tail.end());
  return Head;
}

// The steps of writing a profile where there is none, all in the profile's folder:
// an unnamed temporary file written, synced, given a fresh name, renamed over the
// profile, then the folder synced so that the rename itself is durable.
const std::vector<std::string> NewFileSteps = {
    "Lstat vorn",           "Open .",       "Openat <temp>",        "Write <temp>", "Fsync <temp>",
    "Linkat <temp> <temp>", "Close <temp>", "Renameat <temp> vorn", "Fsync .",      "Close .",
};
// Replacing a profile: first whether the user may write it, and the new file takes
// its owner and permission bits.
const std::vector<std::string> ReplaceSteps = {
    "Lstat vorn",           "Open .",       "Openat vorn",          "Fstat vorn",    "Close vorn",
    "Openat <temp>",        "Write <temp>", "Fchown <temp>",        "Fchmod <temp>", "Fsync <temp>",
    "Linkat <temp> <temp>", "Close <temp>", "Renameat <temp> vorn", "Fsync .",       "Close .",
};
// Opening the profile for the run: locked against other runs, and checked to be
// the file the name still leads to once the lock is held. It stays open.
const std::vector<std::string> LockSteps = {
    "Open vorn", "Fstat vorn", "Flock vorn", "Fstat vorn", "Stat vorn",
};
// Reading a profile that is there: first whether it is a link that leads nowhere
// and whether it is the word list itself.
const std::vector<std::string> ReadSteps =
    Join(Join({"Lstat vorn", "Lstat vorn", "Stat vorn", "Stat words.txt"}, LockSteps),
         {"Read vorn", "Read vorn"});

std::string WordsPath(const TTempDir& Dir) { return Dir.File("words.txt"); }
std::string ProfilePath(const TTempDir& Dir) { return Dir.File("vorn"); }

void LoadWords(const TTempDir& Dir) {
  if (!LoadWordList(WordsPath(Dir))) throw std::runtime_error("word list not loaded");
}

void LoadWordsAndProfile(const TTempDir& Dir) {
  LoadWords(Dir);
  if (!LoadProfile(TModeButton::RadioButton1, ProfilePath(Dir)))
    throw std::runtime_error("profile not loaded");
}

struct TScenario {
  const char* Name;
  TFolder Before;                                // the folder before the command
  void (*Prepare)(const TTempDir&);              // runs before the seam goes in
  void (*Command)(const TTempDir&);              // the command under test
  std::vector<std::string> Trace;                // what a run without faults does, in order
  std::string NewProfile;                        // what the temporary file holds
  std::optional<TSaveKind> Save = std::nullopt;  // how it writes the profile, where it does
};

const std::vector<TScenario>& Scenarios() {
  static const std::vector<TScenario> All = {
      {"LoadWordList",
       {{"words.txt", Words}, {"vorn", OldScores}},
       [](const TTempDir&) {},
       [](const TTempDir& Dir) { LoadWords(Dir); },
       {"Lstat words.txt", "Open words.txt", "Fstat words.txt", "Read words.txt", "Read words.txt",
        "Close words.txt"},
       ""},
      {"LoadProfile",
       {{"words.txt", Words}, {"vorn", OldScores}},
       LoadWords,
       [](const TTempDir& Dir) { LoadProfile(TModeButton::RadioButton1, ProfilePath(Dir)); },
       ReadSteps,
       ""},
      {"LoadProfileMissing",
       {{"words.txt", Words}},
       LoadWords,
       [](const TTempDir& Dir) { LoadProfile(TModeButton::RadioButton2, ProfilePath(Dir)); },
       Join(Join({"Lstat vorn", "Message Profile file not found; created new one.."}, NewFileSteps),
            LockSteps),
       Sevens,
       TSaveKind::New},
      {"LoadProfileWrongLength",
       {{"words.txt", Words}, {"vorn", "\x03\x00"s}},
       LoadWords,
       [](const TTempDir& Dir) { LoadProfile(TModeButton::RadioButton3, ProfilePath(Dir)); },
       Join(Join(Join(ReadSteps, {"Message Corrupted profile; erasing. Making new", "Lstat vorn",
                                  "Open .", "Renameat2 vorn vorn.bak", "Close ."}),
                 Join(NewFileSteps, LockSteps)),
            {"Close vorn"}),
       Sevens,
       TSaveKind::SetAsideFirst},
      {"CreateProfile",
       {{"words.txt", Words}, {"vorn", OldScores}},
       LoadWords,
       [](const TTempDir& Dir) { CreateProfile(ProfilePath(Dir)); },
       ReplaceSteps,
       Sevens,
       TSaveKind::Replace},
      {"SaveProfile",
       {{"words.txt", Words}, {"vorn", OldScores}},
       [](const TTempDir& Dir) {
         LoadWordsAndProfile(Dir);
         // Ranked order, scores changed by the drill: saved back in entry order.
         State.Items[1] = TItem{6, 3};
         State.Items[2] = TItem{2, 1};
         State.Items[3] = TItem{0, 2};
       },
       [](const TTempDir&) { SaveProfile(true); },
       ReplaceSteps,
       SavedScores,
       TSaveKind::Replace},
      {"EndOfWork",
       {{"words.txt", Words}, {"vorn", "\x00\x00\x00"s}},
       LoadWordsAndProfile,
       [](const TTempDir&) { PickNextItem(); },
       {"Message work's over. erasing profile", "Lstat vorn", "Open .", "Unlinkat vorn", "Fsync .",
        "Close .", "EndProgram"},
       ""},
  };
  return All;
}

struct TRow {
  int Scenario;
  TFileOp Op;
  int Nth;
  int Errno;
  std::size_t Line;  // where in the clean trace the failing call stands
};

// The end of the work in a folder that keeps its names: the profile is reset to a
// fresh start in place instead of deleted.
bool IsResetInstead(const TScenario& Scenario, const TRow& Row) {
  const std::string& Line = Scenario.Trace[Row.Line];
  return std::string(Scenario.Name) == "EndOfWork" && Row.Errno == EACCES &&
         (Line == "Unlinkat vorn" || Line == "Open .");
}

// Faults the command rides over, ending as if nothing had happened: an interrupted
// call is retried, a read that delivers less is read on, a name taken meanwhile is
// replaced by another, a filesystem without unnamed files, without a way to name
// them (no /proc), without the no-replace rename or without locks gets the other
// way, an owner or mode that cannot be kept is left, and a folder that refuses to be
// opened, to take the temporary file or to let it replace the profile gets the
// profile rewritten in place where there is one.
bool IsHarmless(const TScenario& Scenario, const TRow& Row) {
  const TFileOp Op = Row.Op;
  const int Errno = Row.Errno;
  const std::string& Line = Scenario.Trace[Row.Line];
  const bool OpensTheFolder = Line == "Open ." || Line == "Openat <temp>";
  const bool Replaces = Scenario.Save == TSaveKind::Replace;
  return (Errno == EINTR && (Op == TFileOp::Open || Op == TFileOp::Openat || Op == TFileOp::Read ||
                             Op == TFileOp::Write || Op == TFileOp::Flock)) ||
         (Errno == TFileSeam::ReadOneByte && Op == TFileOp::Read) ||
         (Op == TFileOp::Linkat && (Errno == EEXIST || Errno == ENOENT || Errno == EPERM)) ||
         (Errno == EOPNOTSUPP && Line == "Openat <temp>") ||
         (Errno == EINVAL && Op == TFileOp::Renameat2) ||
         ((Errno == EPERM || Errno == ENOSYS) &&
          (Op == TFileOp::Fchown || Op == TFileOp::Fchmod)) ||
         (Errno == ENOLCK && Op == TFileOp::Flock) ||
         (Errno == EACCES && OpensTheFolder && Replaces) ||
         (Errno == EPERM && Op == TFileOp::Renameat && Replaces) || IsResetInstead(Scenario, Row);
}

TFileOp OpOf(const std::string& Line) {
  for (const TFileOp Op : AllFileOps) {
    if (Line.rfind(std::string(FileOpName(Op)) + " ", 0) == 0) return Op;
  }
  throw std::logic_error("not a file call: " + Line);
}

bool IsFileCall(const std::string& Line) {
  return Line.rfind("Message ", 0) != 0 && Line != "EndProgram";
}

std::vector<std::string> SplitWords(const std::string& Line) {
  std::istringstream In(Line);
  std::vector<std::string> Result;
  for (std::string Word; In >> Word;) Result.push_back(Word);
  return Result;
}

// The folder after the first Done lines of a scenario's trace: only renames and
// deletions change it for good; a temporary file never outlives a command that ends,
// even by an error.
TFolder FolderAfter(const TScenario& Scenario, std::size_t Done) {
  TFolder Files = Scenario.Before;
  for (std::size_t I = 0; I < Done; ++I) {
    const std::vector<std::string> Part = SplitWords(Scenario.Trace[I]);
    if (Part[0] == "Renameat" || Part[0] == "Renameat2") {
      Files[Part[2]] = Part[1] == "<temp>" ? Scenario.NewProfile : Files[Part[1]];
      Files.erase(Part[1]);
    } else if (Part[0] == "Unlinkat") {
      Files.erase(Part[1]);
    }
  }
  return Files;
}

std::optional<std::string> Lookup(const TFolder& Files, const std::string& Name) {
  const auto It = Files.find(Name);
  return It == Files.end() ? std::nullopt : std::optional<std::string>(It->second);
}

TDiskState DiskOf(const TFolder& Files) {
  return {Lookup(Files, "vorn"), Lookup(Files, "vorn.bak")};
}

// The states a write of the scenario's kind may leave, from the folder before it.
std::vector<TDiskState> AllowedStates(const TScenario& Scenario) {
  return SaveSteps(*Scenario.Save, Lookup(Scenario.Before, "vorn").value_or(""),
                   Scenario.NewProfile);
}

std::string Snapshot() {
  std::ostringstream Out;
  Out << "mode " << int{State.Mode} << " entries " << State.EntryCount << ":";
  for (int I = 1; I <= State.EntryCount; ++I) {
    Out << " [" << State.Entries[I] << " " << int{State.Scores[I]} << " "
        << int{State.Items[I].Score} << "/" << int{State.Items[I].EntryNo} << "]";
  }
  return Out.str();
}

std::string RowName(const TRow& Row) {
  return std::string(Scenarios()[static_cast<std::size_t>(Row.Scenario)].Name) + "_" +
         FileOpName(Row.Op) + std::to_string(Row.Nth) + "_" + ErrnoName(Row.Errno);
}

void PrintTo(const TRow& Row, std::ostream* Out) { *Out << RowName(Row); }

// One row per file call of each clean trace and errno that call can meet.
std::vector<TRow> AllRows() {
  std::vector<TRow> Rows;
  for (std::size_t S = 0; S < Scenarios().size(); ++S) {
    const TScenario& Scenario = Scenarios()[S];
    std::map<TFileOp, int> Seen;
    for (std::size_t Line = 0; Line < Scenario.Trace.size(); ++Line) {
      if (!IsFileCall(Scenario.Trace[Line])) continue;
      const TFileOp Op = OpOf(Scenario.Trace[Line]);
      const int Nth = ++Seen[Op];
      for (const int Errno : ErrnosFor(Op))
        Rows.push_back({static_cast<int>(S), Op, Nth, Errno, Line});
    }
  }
  return Rows;
}

// Runs a scenario in a fresh folder; returns the error text ("" when none).
struct TOutcome {
  std::string Error;
  std::vector<std::string> Trace;
  int OpenDescriptors = 0;
  bool Fired = false;
  TFolder After;
  std::string State;
};

TOutcome RunScenario(const TScenario& Scenario, const TRow* Fault) {
  TTempDir Dir;
  WriteFolder(Dir, Scenario.Before);
  TRecordingHost Quiet;
  const TFreshState Fresh(&Quiet, 7);
  Scenario.Prepare(Dir);
  TOutcome Outcome;
  {
    TFileSeam Seam(Dir.Path().string());
    TTraceHost Host(Seam);
    SetHost(&Host);
    if (Fault != nullptr) Seam.Fail(Fault->Op, Fault->Nth, Fault->Errno);
    try {
      Scenario.Command(Dir);
    } catch (const EFileError& Error) {
      Outcome.Error = Error.what();
    }
    SetHost(nullptr);
    Outcome.Trace = Seam.Trace();
    ReleaseProfile();  // the lock a loaded profile keeps is no leak
    Outcome.OpenDescriptors = Seam.OpenDescriptors();
    Outcome.Fired = Seam.Fired();
  }
  Outcome.After = ReadFolder(Dir);
  Outcome.State = Snapshot();
  return Outcome;
}

void PrintTo(const TScenario& Scenario, std::ostream* Out) { *Out << Scenario.Name; }

class CleanRun : public ::testing::TestWithParam<TScenario> {};

TEST_P(CleanRun, FollowsTheWriteProtocol) {
  const TScenario& Scenario = GetParam();
  const TOutcome Outcome = RunScenario(Scenario, nullptr);
  EXPECT_EQ(Outcome.Error, "");
  EXPECT_EQ(Outcome.Trace, Scenario.Trace);
  EXPECT_EQ(Outcome.OpenDescriptors, 0);
  EXPECT_EQ(Outcome.After, FolderAfter(Scenario, Scenario.Trace.size()));
  if (!Scenario.Save) return;
  // The renames of the trace make exactly the states a write of its kind passes.
  std::vector<TDiskState> Passed;
  for (std::size_t Done = 0; Done <= Scenario.Trace.size(); ++Done) {
    const TDiskState Now = DiskOf(FolderAfter(Scenario, Done));
    if (Passed.empty() || Passed.back() != Now) Passed.push_back(Now);
  }
  EXPECT_EQ(Passed, AllowedStates(Scenario));
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CleanRun, ::testing::ValuesIn(Scenarios()),
                         [](const ::testing::TestParamInfo<TScenario>& Info) {
                           return std::string(Info.param.Name);
                         });

class FaultTable : public ::testing::TestWithParam<TRow> {};

TEST_P(FaultTable, StopsWhereItFailedAndKeepsTheProfile) {
  const TRow& Row = GetParam();
  const TScenario& Scenario = Scenarios()[static_cast<std::size_t>(Row.Scenario)];
  const TOutcome Outcome = RunScenario(Scenario, &Row);
  ASSERT_TRUE(Outcome.Fired);
  EXPECT_EQ(Outcome.OpenDescriptors, 0) << "a descriptor leaked";

  if (IsHarmless(Scenario, Row)) {
    EXPECT_EQ(Outcome.Error, "");
    TFolder Expected = FolderAfter(Scenario, Scenario.Trace.size());
    if (IsResetInstead(Scenario, Row)) Expected["vorn"] = Sevens;
    EXPECT_EQ(Outcome.After, Expected);
    EXPECT_EQ(Outcome.State, RunScenario(Scenario, nullptr).State);
    return;
  }

  EXPECT_EQ(Outcome.Error, TFileSeam::TextOf(Row.Errno));
  // Up to the failed call the command did what a clean run does ...
  ASSERT_GT(Outcome.Trace.size(), Row.Line);
  for (std::size_t I = 0; I < Row.Line; ++I) EXPECT_EQ(Outcome.Trace[I], Scenario.Trace[I]);
  EXPECT_EQ(Outcome.Trace[Row.Line], Scenario.Trace[Row.Line] + " [fault]");
  // ... and afterwards only released its descriptors and removed its temporary file:
  // no message, no further step, no end of the program.
  for (std::size_t I = Row.Line + 1; I < Outcome.Trace.size(); ++I) {
    const std::string& Line = Outcome.Trace[I];
    EXPECT_TRUE(Line.rfind("Close ", 0) == 0 || Line == "Unlinkat <temp>") << Line;
  }
  EXPECT_EQ(Outcome.After, FolderAfter(Scenario, Row.Line));
  if (Scenario.Save) {
    const std::vector<TDiskState> Allowed = AllowedStates(Scenario);
    EXPECT_NE(std::find(Allowed.begin(), Allowed.end(), DiskOf(Outcome.After)), Allowed.end())
        << "neither the old profile, the new one nor a step between that keeps it";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCallAndErrno, FaultTable, ::testing::ValuesIn(AllRows()),
                         [](const ::testing::TestParamInfo<TRow>& Info) {
                           return RowName(Info.param);
                         });

// A fault can wait for a later call: here the write of the second save fails, and
// the first save's result stays.
TEST(FaultTableCounting, FailsTheSecondWriteOnly) {
  TTempDir Dir;
  WriteFolder(Dir, {{"words.txt", Words}, {"vorn", OldScores}});
  TRecordingHost Quiet;
  const TFreshState Fresh(&Quiet);
  LoadWordsAndProfile(Dir);
  TFileSeam Seam(Dir.Path().string());
  Seam.Fail(TFileOp::Write, 2, ENOSPC);
  State.Items[1].Score = 1;
  SaveProfile(true);
  EXPECT_EQ(Dir.Read("vorn"), "\x01\x00\x07"s);
  State.Items[1].Score = 0;
  EXPECT_FILE_ERROR(SaveProfile(true), "Disk full");
  EXPECT_EQ(Dir.Read("vorn"), "\x01\x00\x07"s);
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"vorn", "words.txt"}));
}

}  // namespace
