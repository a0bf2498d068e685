// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The user's files, as an ordinary user has them: each case runs the run command and
// (where it gets that far) Exit with Yes in a child that has dropped to uid and gid
// 65534, in a folder of its own, so that every refusal comes from the kernel. Each
// row checks the messages and error box, what the program does next, and every file
// of the folder: bytes, permission bits and owner, files it must not touch included.
// Two copies saving the same profile at once end as exactly one of them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/common.h"
#include "core/fileio.h"
#include "core/profile.h"
#include "core/selection.h"
#include "core/wordlist.h"
#include "tests/reliability/asuser.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string Words3 = "cat_кот\r\ndog_собака\r\nrun_бежать\r\n";

struct TCase {
  const char* Name;
  std::string WordList;  // the names as typed in the setup window
  std::string Profile;
  void (*Prepare)(const fs::path& Home);  // as root: the user's files
  // In the child, between the run command and Exit: the user's own doing meanwhile.
  void (*During)(const fs::path& Home);
  bool Exit;  // Exit with Yes after a run that shows the drill
  std::string Outcome;
  void (*Expect)(TSnapshot& Files);  // how the folder differs from before
};

void PrintTo(const TCase& Case, std::ostream* Out) { *Out << Case.Name; }

std::string RunAndExit(const TCase& Case) {
  return RunTheDrill(Case.WordList, Case.Profile, Case.During,
                     Case.Exit ? TAfterRun::ExitWithYes : TAfterRun::Nothing);
}

const std::string Twos3 = "\x02\x02\x02";
const std::string Sevens3 = "\x07\x07\x07";
const std::string Saved = "; exit: saved, the program ends";
const std::string Drill = "run: the drill shows";

const TCase Cases[] = {
    {"BackupNeverReplacesAnOlderFile", "words.txt", "notes.txt",
     [](const fs::path& Home) {
       Put(Home / "notes.txt", "\x01\x02");
       Put(Home / "notes.txt.bak", "an older file of the user's");
       Put(Home / "notes.txt.bak.1", "and another");
     },
     nullptr, true,
     "Corrupted profile; erasing. Making new | " + Drill + Saved +
         "; [Renameat2 EEXIST] [Renameat2 EEXIST]",
     [](TSnapshot& Files) {
       Files["notes.txt"] = "0644 65534 " + Twos3;
       Files["notes.txt.bak.2"] = "0644 65534 \x01\x02";
     }},
    {"ProfileIsTheWordList", "words.txt", "words.txt", nullptr, nullptr, true,
     "run: error box \"Profile is the database file.\", the setup window stays", [](TSnapshot&) {}},
    {"ProfileLinksToTheWordList", "words.txt", "vorn",
     [](const fs::path& Home) { Link("words.txt", Home / "vorn"); }, nullptr, true,
     "run: error box \"Profile is the database file.\", the setup window stays", [](TSnapshot&) {}},
    {"ProfileIsAHardLinkOfTheWordList", "words.txt", "vorn",
     [](const fs::path& Home) { fs::create_hard_link(Home / "words.txt", Home / "vorn"); }, nullptr,
     true, "run: error box \"Profile is the database file.\", the setup window stays",
     [](TSnapshot&) {}},
    {"UsersTmpFilesUntouched", "words.txt", "vorn",
     [](const fs::path& Home) {
       Put(Home / "vorn", "\x05\x05\x05");
       Put(Home / "vorn.tmp", "the user's own");
       Put(Home / ".tmp", "read-only, the user's", 0444);
     },
     nullptr, true, Drill + Saved, [](TSnapshot& Files) { Files["vorn"] = "0644 65534 " + Twos3; }},
    {"EmptyProfileNameLeavesDotTmp", "words.txt", "",
     [](const fs::path& Home) { Put(Home / ".tmp", "the user's"); }, nullptr, true,
     "Profile file not found; created new one.. | run: error box \"File not found.\", the setup "
     "window stays",
     [](TSnapshot&) {}},
    {"LongestProfileNameSaves", "words.txt", std::string(NAME_MAX, 'p'),
     [](const fs::path& Home) { Put(Home / std::string(NAME_MAX, 'p'), "\x05\x05\x05"); }, nullptr,
     true, Drill + Saved,
     [](TSnapshot& Files) { Files[std::string(NAME_MAX, 'p')] = "0644 65534 " + Twos3; }},
    {"FolderNotWritableProfileWritable", "shared/words.txt", "shared/vorn",
     [](const fs::path& Home) {
       Folder(Home / "shared", 0755, 0);  // someone else's folder
       Put(Home / "shared" / "words.txt", Words3, 0644, 0);
       Put(Home / "shared" / "vorn", "\x05\x05\x05", 0640);
     },
     [](const fs::path& Home) {
       // Grown meanwhile: the rewrite in place cuts it to its length.
       fs::resize_file(Home / "shared" / "vorn", 5);
     },
     true, Drill + Saved + "; [Openat EACCES]",
     [](TSnapshot& Files) { Files["shared/vorn"] = "0640 65534 " + Twos3; }},
    {"FolderNeitherReadableNorWritable", "locked/words.txt", "locked/vorn",
     [](const fs::path& Home) {
       Folder(Home / "locked", 0711, 0);  // the user may only pass through it
       Put(Home / "locked" / "words.txt", Words3, 0644, 0);
       Put(Home / "locked" / "vorn", "\x05\x05\x05", 0600);
     },
     nullptr, true, Drill + Saved + "; [Open EACCES]",
     [](TSnapshot& Files) { Files["locked/vorn"] = "0600 65534 " + Twos3; }},
    {"FolderNotWritableProfileOfTheWrongLength", "shared/words.txt", "shared/vorn",
     [](const fs::path& Home) {
       Folder(Home / "shared", 0755, 0);
       Put(Home / "shared" / "words.txt", Words3, 0644, 0);
       Put(Home / "shared" / "vorn", "\x05", 0644);
     },
     nullptr, true,
     "Corrupted profile; erasing. Making new | run: error box \"File access denied.\", the setup "
     "window stays; [Renameat2 EACCES]",
     [](TSnapshot&) {}},
    {"FolderAndProfileNotWritable", "shared/words.txt", "shared/vorn",
     [](const fs::path& Home) {
       Folder(Home / "shared", 0755, 0);
       Put(Home / "shared" / "words.txt", Words3, 0644, 0);
       Put(Home / "shared" / "vorn", "\x05\x05\x05", 0644, 0);
     },
     nullptr, true, "run: error box \"File access denied.\", the setup window stays; [Open EACCES]",
     [](TSnapshot&) {}},
    {"ModeIsKept", "words.txt", "vorn",
     [](const fs::path& Home) { Put(Home / "vorn", "\x05\x05\x05", 0600); }, nullptr, true,
     Drill + Saved, [](TSnapshot& Files) { Files["vorn"] = "0600 65534 " + Twos3; }},
    {"MadeReadOnlyDuringTheDrill", "words.txt", "vorn",
     [](const fs::path& Home) { Put(Home / "vorn", "\x05\x05\x05", 0644); },
     [](const fs::path& Home) { fs::permissions(Home / "vorn", fs::perms(0444)); }, true,
     Drill + "; exit: error box \"File access denied.\", the drill stays; [Openat EACCES]",
     [](TSnapshot& Files) { Files["vorn"] = "0444 65534 \x05\x05\x05"; }},
    {"ReadOnlyAtTheRun", "words.txt", "vorn",
     [](const fs::path& Home) { Put(Home / "vorn", "\x05\x05\x05", 0444); }, nullptr, true,
     "run: error box \"File access denied.\", the setup window stays; [Open EACCES]",
     [](TSnapshot&) {}},
    {"LinkIntoAnotherFolderStaysALink", "words.txt", "vorn",
     [](const fs::path& Home) {
       Folder(Home / "synced", 0700);
       Put(Home / "synced" / "vorn", "\x05\x05\x05", 0600);
       Link("synced/vorn", Home / "vorn");
     },
     nullptr, true, Drill + Saved,
     [](TSnapshot& Files) { Files["synced/vorn"] = "0600 65534 " + Twos3; }},
    {"LinkedProfileOfTheWrongLength", "words.txt", "vorn",
     [](const fs::path& Home) {
       Folder(Home / "synced", 0700);
       Put(Home / "synced" / "vorn", "\x05", 0600);
       Link("synced/vorn", Home / "vorn");
     },
     nullptr, true, "Corrupted profile; erasing. Making new | " + Drill + Saved,
     [](TSnapshot& Files) {
       Files["synced/vorn"] = "0644 65534 " + Twos3;
       Files["synced/vorn.bak"] = "0600 65534 \x05";
     }},
    {"TextOverOneMebibyte", "big.txt", "vorn",
     [](const fs::path& Home) { Put(Home / "big.txt", std::string((1 << 20) + 1, 'e')); }, nullptr,
     true, "Database too large: more than 1 MiB of text. | run: the program ends",
     [](TSnapshot&) {}},
    {"Line201", "long.txt", "vorn",
     [](const fs::path& Home) {
       std::string Text;
       for (int I = 0; I < 201; ++I) Text += "a_b\r\n";
       Put(Home / "long.txt", Text);
     },
     nullptr, true, "Database too large: more than 200 entries. | run: the program ends",
     [](TSnapshot&) {}},
};

class UserFiles : public ::testing::TestWithParam<TCase> {};

TEST_P(UserFiles, AreKeptAsTheUserHasThem) {
  const TCase& Case = GetParam();
  TTempDir Dir;
  const fs::path Home = MakeHome(Dir.Path());
  Put(Home / "words.txt", Words3);
  if (Case.Prepare != nullptr) Case.Prepare(Home);
  TSnapshot Expected = Snapshot(Home);
  Case.Expect(Expected);

  const std::string Outcome = AsNobody([&] {
    fs::current_path(Home);  // the names are typed relative, as in the setup window
    return RunAndExit(Case);
  });

  EXPECT_EQ(Outcome, Case.Outcome);
  EXPECT_EQ(Snapshot(Home), Expected);
}

INSTANTIATE_TEST_SUITE_P(IssueCases, UserFiles, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TCase>& Info) {
                           return std::string(Info.param.Name);
                         });

// Two copies of the program, one with a word list of 3 entries and one of 4, save
// the same profile over and over; a reader checks it all the while. Every read sees
// exactly the bytes of one save, neither copy ever reports an error, and no
// temporary file stays behind.
TEST(TwoCopies, SavingAtOnceLeaveExactlyOneOfTheirProfiles) {
  TTempDir Dir;
  Dir.Write("three.txt", Words3);
  Dir.Write("four.txt", Words3 + "go_идти\r\n");
  Dir.Write("vorn", "\x07\x07\x07");
  const std::string Profile = Dir.File("vorn");
  constexpr int Rounds = 400;
  const auto Copy = [&](const std::string& WordList, int Score) {
    return [&, WordList, Score] {
      TRecordingHost Host;
      const TFreshState Fresh(&Host);
      if (!LoadWordList(Dir.File(WordList))) return 1;
      State.ProfileName = Profile;  // as if each had loaded it when it matched
      for (int I = 1; I <= State.EntryCount; ++I)
        State.Items[I] = TItem{7, static_cast<std::uint8_t>(I)};
      for (int Round = 0; Round < Rounds; ++Round) {
        for (int I = 1; I <= State.EntryCount; ++I)
          State.Items[I].Score = static_cast<std::uint8_t>(Score);
        try {
          SaveProfile(true);
        } catch (const EFileError&) {
          return 2;
        }
      }
      return 0;
    };
  };
  const std::string Three(3, '\x01');
  const std::string Four(4, '\x02');
  const std::set<std::string> Allowed = {"\x07\x07\x07", Three, Four};

  TChild CopyOfThree(Copy("three.txt", 1), TChildOptions().Timeout(120));
  TChild CopyOfFour(Copy("four.txt", 2), TChildOptions().Timeout(120));
  int Reads = 0;
  int Mixed = 0;
  std::set<std::string> Seen;
  for (bool Running = true; Running;) {
    Running = CopyOfThree.Running() | CopyOfFour.Running();  // both, without a shortcut
    const std::string Bytes = FileBytes(Profile);
    ++Reads;
    Seen.insert(Bytes);
    if (Allowed.count(Bytes) == 0) ++Mixed;
  }
  for (TChild* Child : {&CopyOfThree, &CopyOfFour}) {
    const TChildResult Result = Child->Wait();
    EXPECT_TRUE(Result.Exited && Result.Code == 0) << "a copy failed a save";
  }
  EXPECT_EQ(Mixed, 0) << "of " << Reads << " reads";
  const std::string Last = Dir.Read("vorn");
  EXPECT_TRUE(Last == Three || Last == Four);
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"four.txt", "three.txt", "vorn"}));
  std::cout << Reads << " reads while two copies saved " << Rounds
            << " times each; distinct contents seen: " << Seen.size() << "\n";
}

}  // namespace
