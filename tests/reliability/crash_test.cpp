// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Crash consistency of the profile. A child process writes a 200-entry profile and
// is killed with SIGKILL: just before each of its file calls in turn, and at random
// moments. Whenever it dies, the folder must hold the profile exactly as it was
// before or exactly as the command makes it (for the replacement of a corrupted
// profile: its steps in order, the old bytes always kept), the user's other files
// must be untouched, at most one stray temporary file may be left, and a later run
// must load what is there and save it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/common.h"
#include "core/fileio.h"
#include "core/profile.h"
#include "core/wordlist.h"
#include "tests/reliability/folder.h"
#include "tests/support/fileseam.h"
#include "tests/support/save_steps.h"
#include "tests/support/support.h"

namespace {

std::string WordList() {
  std::string Text;
  for (int I = 1; I <= MaxEntries; ++I)
    Text += "w" + std::to_string(I) + "_v" + std::to_string(I) + "\r\n";
  return Text;
}

std::string OldScores() {
  std::string Bytes;
  for (int I = 1; I <= MaxEntries; ++I) Bytes += static_cast<char>((I * 5) % 8);
  return Bytes;
}

std::string Sevens() { return std::string(MaxEntries, '\x07'); }

// What SaveScenario's drill did to the scores, in entry order.
std::string DrilledScores() {
  std::string Bytes = OldScores();
  for (char& Score : Bytes) Score = static_cast<char>((Score + 3) % 8);
  return Bytes;
}

struct TCrashScenario {
  const char* Name;
  TFolder Before;
  void (*Prepare)(const std::string& Folder);  // before the seam: the run so far
  void (*Command)(const std::string& Folder);  // what is killed
  std::vector<TDiskState> Steps;               // the states it passes, in order
};

void LoadWords(const std::string& Folder) {
  if (!LoadWordList(Folder + "/words.txt")) throw std::runtime_error("no word list");
}

const std::vector<TCrashScenario>& CrashScenarios() {
  static const std::vector<TCrashScenario> All = {
      {"Save",
       {{"words.txt", WordList()}, {"vorn", OldScores()}},
       [](const std::string& Folder) {
         LoadWords(Folder);
         if (!LoadProfile(TModeButton::RadioButton1, Folder + "/vorn"))
           throw std::runtime_error("no profile");
         // A drill: every score changed, the items in reverse order.
         for (int I = 1; I <= MaxEntries / 2; ++I)
           std::swap(State.Items[I], State.Items[MaxEntries + 1 - I]);
         for (int I = 1; I <= MaxEntries; ++I)
           State.Items[I].Score = static_cast<std::uint8_t>((State.Items[I].Score + 3) % 8);
       },
       [](const std::string&) { SaveProfile(true); },
       SaveSteps(TSaveKind::Replace, OldScores(), DrilledScores())},
      {"SaveBesideUserFiles",  // named as the temporary files of older versions were
       {{"words.txt", WordList()},
        {"vorn", OldScores()},
        {"vorn.tmp", std::string(999, 'x')},
        {".tmp", "the user's"}},
       [](const std::string& Folder) {
         LoadWords(Folder);
         if (!LoadProfile(TModeButton::RadioButton1, Folder + "/vorn"))
           throw std::runtime_error("no profile");
         for (int I = 1; I <= MaxEntries; ++I) State.Items[I].Score = 0;
       },
       [](const std::string&) { SaveProfile(true); },
       SaveSteps(TSaveKind::Replace, OldScores(), std::string(MaxEntries, '\0'))},
      {"Create",
       {{"words.txt", WordList()}, {"vorn", OldScores()}},
       LoadWords,
       [](const std::string& Folder) { CreateProfile(Folder + "/vorn"); },
       SaveSteps(TSaveKind::Replace, OldScores(), Sevens())},
      {"CreateMissing",
       {{"words.txt", WordList()}},
       LoadWords,
       [](const std::string& Folder) { LoadProfile(TModeButton::RadioButton2, Folder + "/vorn"); },
       SaveSteps(TSaveKind::New, "", Sevens())},
      {"ReplaceCorrupted",
       {{"words.txt", WordList()}, {"vorn", OldScores().substr(0, 150)}},
       LoadWords,
       [](const std::string& Folder) { LoadProfile(TModeButton::RadioButton3, Folder + "/vorn"); },
       SaveSteps(TSaveKind::SetAsideFirst, OldScores().substr(0, 150), Sevens())},
  };
  return All;
}

void PrintTo(const TCrashScenario& Scenario, std::ostream* Out) { *Out << Scenario.Name; }

// Which of the scenario's states the folder is in; -1 for none. Besides the
// profile and its backup, every other file of the user's is there as it was, and at
// most one stray temporary file of this program.
int StateOf(const TCrashScenario& Scenario, const TTempDir& Dir) {
  TDiskState Now;
  int Strays = 0;
  const TFolder Files = ReadFolder(Dir);
  for (const auto& [Name, Bytes] : Files) {
    if (Name == "vorn") {
      Now.Profile = Bytes;
    } else if (Name == "vorn.bak") {
      Now.Backup = Bytes;
    } else if (Name.rfind(TempPrefix, 0) == 0 && Name.size() == TempPrefix.size() + 6) {
      ++Strays;
    } else {
      const auto Before = Scenario.Before.find(Name);
      if (Before == Scenario.Before.end() || Before->second != Bytes) return -1;
    }
  }
  if (Strays > 1) return -1;
  for (const auto& [Name, Bytes] : Scenario.Before) {
    if (Name != "vorn" && Files.count(Name) == 0) return -1;
  }
  for (std::size_t I = 0; I < Scenario.Steps.size(); ++I) {
    if (Scenario.Steps[I] == Now) return static_cast<int>(I);
  }
  return -1;
}

// A later run on what the crash left: the profile loads (a missing or corrupted one
// is made anew), a save writes exactly the loaded scores, and the folder is still
// one of the scenario's states (a stray temporary file stays: the program never
// removes a file it did not make in the same save).
void ExpectLaterRunRecovers(const TCrashScenario& Scenario, const TTempDir& Dir) {
  TRecordingHost Host;
  const TFreshState Fresh(&Host);
  ASSERT_TRUE(LoadWordList(Dir.File("words.txt")));
  ASSERT_TRUE(LoadProfile(TModeButton::RadioButton1, Dir.File("vorn")));
  std::string Loaded;
  for (int I = 1; I <= State.EntryCount; ++I) Loaded += static_cast<char>(State.Scores[I]);
  SaveProfile(true);
  EXPECT_EQ(Dir.Read("vorn"), Loaded);
  TFolder Expected = Scenario.Before;
  Expected["vorn"] = Loaded;
  TFolder Files = ReadFolder(Dir);
  Files.erase("vorn.bak");
  int Strays = 0;
  for (auto It = Files.begin(); It != Files.end();) {
    if (It->first.rfind(TempPrefix, 0) == 0) {
      ++Strays;
      It = Files.erase(It);
    } else {
      ++It;
    }
  }
  EXPECT_LE(Strays, 1);
  EXPECT_EQ(Files, Expected);
}

// Runs the scenario's command in a child. With KillAt > 0 the seam kills it just
// before that file call; with Delay set the parent kills it that long after the
// child says it is about to start.
TChildResult RunChild(const TCrashScenario& Scenario, const TTempDir& Dir, int KillAt,
                      std::optional<std::chrono::microseconds> Delay) {
  return RunInChild(
      [&] {
        const TFreshState Fresh;
        const std::string Folder = Dir.Path().string();
        Scenario.Prepare(Folder);
        std::optional<TFileSeam> Seam;
        if (KillAt > 0) Seam.emplace(Folder).KillBefore(KillAt);
        ReportToParent("g");
        Scenario.Command(Folder);
        return 0;
      },
      TChildOptions().KillAfterFirstReport(Delay));
}

// File calls of a clean run of the command, and which of them are renames.
std::vector<std::string> CleanTrace(const TCrashScenario& Scenario) {
  TTempDir Dir;
  WriteFolder(Dir, Scenario.Before);
  const TFreshState Fresh;
  Scenario.Prepare(Dir.Path().string());
  TFileSeam Seam(Dir.Path().string());
  Scenario.Command(Dir.Path().string());
  return Seam.Trace();
}

class Crash : public ::testing::TestWithParam<TCrashScenario> {};

int KillPoints = 0;

TEST_P(Crash, KilledBeforeEachFileCall) {
  const TCrashScenario& Scenario = GetParam();
  const std::vector<std::string> Trace = CleanTrace(Scenario);
  ASSERT_GE(Trace.size(), 8u);
  int Renamed = 0;  // renames done before the call about to be killed
  for (std::size_t K = 1; K <= Trace.size() + 1; ++K) {
    SCOPED_TRACE("killed before call " + std::to_string(K) +
                 (K <= Trace.size() ? ": " + Trace[K - 1] : " (none: the command ends)"));
    TTempDir Dir;
    WriteFolder(Dir, Scenario.Before);
    const TChildResult Run = RunChild(Scenario, Dir, static_cast<int>(K), std::nullopt);
    if (K <= Trace.size()) {
      ASSERT_EQ(Run.Signal, SIGKILL);
      ++KillPoints;
    } else {
      ASSERT_TRUE(Run.Exited && Run.Code == 0);
      EXPECT_EQ(Renamed, static_cast<int>(Scenario.Steps.size()) - 1);
    }
    // Exactly the state that the renames done so far make.
    EXPECT_EQ(StateOf(Scenario, Dir), Renamed);
    ExpectLaterRunRecovers(Scenario, Dir);
    // Rename or Renameat2: the calls that change what the folder holds for good.
    if (K <= Trace.size() && Trace[K - 1].rfind("Rename", 0) == 0) ++Renamed;
  }
}

TEST_P(Crash, KilledAtRandomMoments) {
  const TCrashScenario& Scenario = GetParam();
  // How long the command takes here, so that the kills spread over all of it.
  auto Longest = std::chrono::microseconds(0);
  for (int Run = 0; Run < 3; ++Run) {
    TTempDir Dir;
    WriteFolder(Dir, Scenario.Before);
    const TChildResult Clean = RunChild(Scenario, Dir, 0, std::nullopt);
    ASSERT_TRUE(Clean.Exited && Clean.Code == 0);
    Longest = std::max(Longest, Clean.Ran);
  }
  std::mt19937 Draw(20240601);
  std::uniform_int_distribution<long> Delay(0, Longest.count());
  std::vector<int> Seen(Scenario.Steps.size());
  constexpr int Kills = 40;
  for (int Run = 0; Run < Kills; ++Run) {
    TTempDir Dir;
    WriteFolder(Dir, Scenario.Before);
    const auto Wait = std::chrono::microseconds(Delay(Draw));
    SCOPED_TRACE("killed " + std::to_string(Wait.count()) + " us after the start");
    RunChild(Scenario, Dir, 0, Wait);
    ++KillPoints;
    const int Step = StateOf(Scenario, Dir);
    ASSERT_GE(Step, 0) << "neither the old nor the new profile";
    ++Seen[static_cast<std::size_t>(Step)];
    ExpectLaterRunRecovers(Scenario, Dir);
  }
  std::cout << Scenario.Name << ": " << Kills << " random kills within " << Longest.count()
            << " us; states seen:";
  for (const int Count : Seen) std::cout << " " << Count;
  std::cout << "\n";
}

INSTANTIATE_TEST_SUITE_P(EveryWrite, Crash, ::testing::ValuesIn(CrashScenarios()),
                         [](const ::testing::TestParamInfo<TCrashScenario>& Info) {
                           return std::string(Info.param.Name);
                         });

// Files of the user's under names that older versions used for their temporary
// file, and a stray one of this program's: saves go through and touch none of them,
// a FIFO among them included (opening it would hang).
TEST(UserFiles, SavesNeverTouchThem) {
  TTempDir Dir;
  WriteFolder(Dir, {{"words.txt", WordList()},
                    {"vorn", OldScores()},
                    {"elsewhere", "keep"},
                    {".tmp", "mine"},
                    {".wordstrip-Xy12Zw", "left by a crash"}});
  ASSERT_EQ(symlink("elsewhere", Dir.File("vorn.tmp").c_str()), 0);
  ASSERT_EQ(mkfifo(Dir.File("vorn.tmp2").c_str(), 0600), 0);
  const TFolder Before = ReadFolder(Dir);
  const TChildResult Result = RunInChild(
      [&] {
        TRecordingHost Host;
        const TFreshState Fresh(&Host);
        LoadWords(Dir.Path().string());
        if (!LoadProfile(TModeButton::RadioButton1, Dir.File("vorn"))) return 1;
        for (int Round = 1; Round <= 2; ++Round) {
          for (int I = 1; I <= MaxEntries; ++I)
            State.Items[I].Score = static_cast<std::uint8_t>(Round);
          SaveProfile(true);
        }
        return Dir.Read("vorn") == std::string(MaxEntries, '\x02') ? 0 : 2;
      },
      TChildOptions().Timeout(10));
  EXPECT_FALSE(Result.TimedOut) << "the save hung";
  EXPECT_TRUE(Result.Exited);
  EXPECT_EQ(Result.Code, 0);
  TFolder After = ReadFolder(Dir);
  EXPECT_EQ(After["vorn"], std::string(MaxEntries, '\x02'));
  After["vorn"] = OldScores();
  EXPECT_EQ(After, Before);
  EXPECT_TRUE(std::filesystem::is_symlink(Dir.Path() / "vorn.tmp"));
}

}  // namespace

// Reported at the end of the run, for the figures.
class TKillPointReport : public ::testing::Environment {
 public:
  void TearDown() override {
    if (KillPoints > 0) std::cout << "crash test: " << KillPoints << " kill points in all\n";
  }
};
const auto* const KillPointReport = ::testing::AddGlobalTestEnvironment(new TKillPointReport);
