// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The user's files where ordinary users keep them besides an ext4 home folder: a USB
// stick (exFAT and FAT, through FUSE as many desktops mount them), a system without
// /proc, a shared folder of sticky bits, a folder path near PATH_MAX, word lists saved
// by Windows editors, the end of the work where the profile cannot simply be deleted,
// and two windows on one profile. Every run is the child of the test as uid and gid
// 65534, so that each refusal comes from the kernel or the filesystem itself.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/common.h"
#include "core/fileio.h"
#include "core/profile.h"
#include "core/wordlist.h"
#include "tests/reliability/asuser.h"
#include "tests/support/file_error.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string Words3 = "cat_кот\r\ndog_собака\r\nrun_бежать\r\n";
const std::string Fives3 = "\x05\x05\x05";
const std::string Twos3 = "\x02\x02\x02";
const std::string Sevens3 = "\x07\x07\x07";
const std::string Zeros3 = "\x00\x00\x00"s;
const std::string Drill = "run: the drill shows";
const std::string Saved = "; exit: saved, the program ends";
const std::string WorkOver = "work's over. erasing profile | ";

// UTF-8 text (of the Basic Multilingual Plane) as UTF-16 with its byte order mark.
std::string Utf16(const std::string& Text, bool BigEndian) {
  std::string Out = BigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (std::size_t I = 0; I < Text.size();) {
    const auto Lead = static_cast<unsigned char>(Text[I]);
    unsigned Code = Lead;
    if (Lead >= 0xE0) {
      Code = (Lead & 0x0Fu) << 12 | (static_cast<unsigned char>(Text[I + 1]) & 0x3Fu) << 6 |
             (static_cast<unsigned char>(Text[I + 2]) & 0x3Fu);
      I += 3;
    } else if (Lead >= 0xC0) {
      Code = (Lead & 0x1Fu) << 6 | (static_cast<unsigned char>(Text[I + 1]) & 0x3Fu);
      I += 2;
    } else {
      I += 1;
    }
    const char High = static_cast<char>(Code >> 8);
    const char Low = static_cast<char>(Code & 0xFF);
    Out += BigEndian ? std::string{High, Low} : std::string{Low, High};
  }
  return Out;
}

// Where the user's folder is.
enum class TPlace {
  Disk,    // the test's own folder on the machine's disk
  NoProc,  // the same, run in a mount namespace whose /proc is empty
  ExFat,   // an exFAT image through exfat-fuse
  Fat,     // a FAT image through fusefat
};

// Runs Command through the shell; the empty string, or what went wrong.
std::string Shell(const std::string& Command) {
  const int Status = std::system((Command + " >/dev/null 2>&1").c_str());
  return Status == 0 ? "" : "\"" + Command + "\" failed with status " + std::to_string(Status);
}

// A small image of a USB stick's filesystem, made and mounted through FUSE for the
// test, readable and writable by uid 65534; unmounted when it goes.
class TStick {
 public:
  TStick(TPlace Kind, const fs::path& Image, const fs::path& MountPoint) : Mount(MountPoint) {
    Problem = Shell("truncate -s 8M " + Image.string());
    if (Problem.empty() && Kind == TPlace::ExFat) {
      Problem = Shell("mkfs.exfat " + Image.string());
      // exfat-fuse run by root asks for a block device: a loop device over the image.
      char Name[64] = {};
      FILE* Out = popen(("losetup -f --show " + Image.string()).c_str(), "r");
      if (Out != nullptr && std::fgets(Name, sizeof Name, Out) != nullptr)
        Loop = std::string(Name, std::strlen(Name) - 1);
      if (Out != nullptr) pclose(Out);
      if (Loop.empty()) Problem = "no loop device for the exFAT image";
      if (Problem.empty())
        Problem = Shell("mount.exfat-fuse -o allow_other,uid=65534,gid=65534 " + Loop + " " +
                        Mount.string());
    } else if (Problem.empty()) {
      Problem = Shell("mkfs.vfat " + Image.string());
      if (Problem.empty())
        Problem = Shell("fusefat -o rw+,allow_other " + Image.string() + " " + Mount.string());
    }
    Mounted = Problem.empty();
  }
  ~TStick() {
    if (Mounted && umount2(Mount.c_str(), 0) != 0) umount2(Mount.c_str(), MNT_DETACH);
    if (!Loop.empty()) Shell("losetup -d " + Loop);
  }
  TStick(const TStick&) = delete;
  TStick& operator=(const TStick&) = delete;

  std::string Problem;  // why the image could not be mounted

 private:
  fs::path Mount;
  std::string Loop;
  bool Mounted = false;
};

// A file as the user's own: on a stick, whose filesystem keeps no owner or mode, the
// bytes alone.
void Own(TPlace Place, const fs::path& Path, const std::string& Bytes) {
  if (Place == TPlace::ExFat || Place == TPlace::Fat) {
    std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
  } else {
    Put(Path, Bytes);
  }
}

// The bytes of an entry of the snapshot changed, its mode and owner kept; a new
// entry takes the mode and owner of Like.
void SetBytes(TSnapshot& Files, const std::string& Name, const std::string& Bytes,
              const std::string& Like = "") {
  const std::string& Old = Files.count(Name) != 0 ? Files[Name] : Files[Like];
  const auto Start = Old.find(' ', Old.find(' ') + 1) + 1;  // after "0644 65534 "
  Files[Name] = Old.substr(0, Start) + Bytes;
}

struct TCase {
  const char* Name;
  TPlace Place;
  std::string WordList;  // the names as typed in the setup window
  std::string Profile;
  void (*Prepare)(TPlace Place, const fs::path& Home);  // as root
  void (*During)(const fs::path& Home);                 // in the child, once the drill shows
  TAfterRun After;
  std::string Outcome;
  void (*Expect)(TSnapshot& Files);  // how the folder differs from before
};

void PrintTo(const TCase& Case, std::ostream* Out) { *Out << Case.Name; }

void Profile(TPlace Place, const fs::path& Home, const std::string& Bytes) {
  Own(Place, Home / "vorn", Bytes);
}

const TCase Cases[] = {
    // USB sticks: no RENAME_NOREPLACE, no hard links, no O_TMPFILE; FAT has no owners
    // and no modes either.
    {"ExFatSaves", TPlace::ExFat, "words.txt", "vorn",
     [](TPlace Place, const fs::path& Home) { Profile(Place, Home, Fives3); }, nullptr,
     TAfterRun::ExitWithYes, Drill + Saved + "; [Openat EOPNOTSUPP]",
     [](TSnapshot& Files) { SetBytes(Files, "vorn", Twos3); }},
    {"ExFatGrownListKeepsTheOldScores", TPlace::ExFat, "words.txt", "vorn",
     [](TPlace Place, const fs::path& Home) {
       Profile(Place, Home, "\x04\x05");
       Own(Place, Home / "vorn.bak", "older");
     },
     nullptr, TAfterRun::ExitWithYes,
     "Corrupted profile; erasing. Making new | " + Drill + Saved +
         "; [Renameat2 EEXIST] [Renameat2 EINVAL] [Openat EOPNOTSUPP] [Openat EOPNOTSUPP]",
     [](TSnapshot& Files) {
       SetBytes(Files, "vorn.bak.1", "\x04\x05", "vorn");
       SetBytes(Files, "vorn", Twos3);
     }},
    {"FatSaves", TPlace::Fat, "words.txt", "vorn",
     [](TPlace Place, const fs::path& Home) { Profile(Place, Home, Fives3); }, nullptr,
     TAfterRun::ExitWithYes, Drill + Saved + "; [Openat EOPNOTSUPP]",
     [](TSnapshot& Files) { SetBytes(Files, "vorn", Twos3); }},
    {"FatGrownListKeepsTheOldScores", TPlace::Fat, "words.txt", "vorn",
     [](TPlace Place, const fs::path& Home) { Profile(Place, Home, "\x04\x05"); }, nullptr,
     TAfterRun::ExitWithYes,
     "Corrupted profile; erasing. Making new | " + Drill + Saved +
         "; [Renameat2 EINVAL] [Openat EOPNOTSUPP] [Openat EOPNOTSUPP]",
     [](TSnapshot& Files) {
       SetBytes(Files, "vorn.bak", "\x04\x05", "vorn");
       SetBytes(Files, "vorn", Twos3);
     }},
    {"FatNewProfile", TPlace::Fat, "words.txt", "vorn", nullptr, nullptr, TAfterRun::ExitWithYes,
     "Profile file not found; created new one.. | " + Drill + Saved +
         "; [Openat EOPNOTSUPP] [Openat EOPNOTSUPP]",
     [](TSnapshot& Files) { SetBytes(Files, "vorn", Twos3, "words.txt"); }},
    // No /proc: the unnamed temporary file cannot be named through /proc/self/fd.
    {"NoProcSaves", TPlace::NoProc, "words.txt", "vorn",
     [](TPlace Place, const fs::path& Home) { Profile(Place, Home, Fives3); }, nullptr,
     TAfterRun::ExitWithYes, Drill + Saved,
     [](TSnapshot& Files) { SetBytes(Files, "vorn", Twos3); }},
    {"NoProcNewProfile", TPlace::NoProc, "words.txt", "vorn", nullptr, nullptr,
     TAfterRun::ExitWithYes, "Profile file not found; created new one.. | " + Drill + Saved,
     [](TSnapshot& Files) { SetBytes(Files, "vorn", Twos3, "words.txt"); }},
    // A shared folder like /tmp: anyone may add files, only their owner may replace
    // or remove them. Another user's profile that this user may write.
    {"StickyFolderAnotherUsersProfile", TPlace::Disk, "words.txt", "tmp/vorn",
     [](TPlace, const fs::path& Home) {
       Folder(Home / "tmp", 01777, 0);
       Put(Home / "tmp" / "vorn", Fives3, 0666, 1000);
     },
     nullptr, TAfterRun::ExitWithYes, Drill + Saved,
     [](TSnapshot& Files) { SetBytes(Files, "tmp/vorn", Twos3); }},
    // The end of the work.
    {"EndInAFolderTheUserCannotWrite", TPlace::Disk, "shared/words.txt", "shared/vorn",
     [](TPlace, const fs::path& Home) {
       Folder(Home / "shared", 0755, 0);
       Put(Home / "shared" / "words.txt", Words3, 0644, 0);
       Put(Home / "shared" / "vorn", Zeros3, 0640);
     },
     nullptr, TAfterRun::Nothing, WorkOver + "run: the program ends",
     [](TSnapshot& Files) { SetBytes(Files, "shared/vorn", Sevens3); }},
    {"EndWhenTheProfileIsGone", TPlace::Disk, "words.txt", "vorn",
     [](TPlace Place, const fs::path& Home) { Profile(Place, Home, Fives3); },
     [](const fs::path& Home) { fs::remove(Home / "vorn"); }, TAfterRun::LearnEverything,
     WorkOver + Drill + "; last card: the program ends",
     [](TSnapshot& Files) { Files.erase("vorn"); }},
    {"EndErasesThroughTheLink", TPlace::Disk, "words.txt", "vorn",
     [](TPlace, const fs::path& Home) {
       Folder(Home / "synced", 0700);
       Put(Home / "synced" / "vorn", Zeros3, 0600);
       Link("synced/vorn", Home / "vorn");
     },
     nullptr, TAfterRun::Nothing, WorkOver + "run: the program ends",
     [](TSnapshot& Files) { Files.erase("synced/vorn"); }},
    {"LinkLeadingNowhereGetsItsFile", TPlace::Disk, "words.txt", "vorn",
     [](TPlace, const fs::path& Home) {
       Folder(Home / "synced", 0700);
       Link("synced/vorn", Home / "vorn");
     },
     nullptr, TAfterRun::ExitWithYes,
     "Profile file not found; created new one.. | " + Drill + Saved,
     [](TSnapshot& Files) { SetBytes(Files, "synced/vorn", Twos3, "words.txt"); }},
    {"EndCanNeitherEraseNorReset", TPlace::Disk, "shared/words.txt", "shared/vorn",
     [](TPlace, const fs::path& Home) {
       Folder(Home / "shared", 0755, 0);
       Put(Home / "shared" / "words.txt", Words3, 0644, 0);
       Put(Home / "shared" / "vorn", Fives3, 0644);
     },
     [](const fs::path& Home) { fs::permissions(Home / "shared" / "vorn", fs::perms(0444)); },
     TAfterRun::LearnEverything,
     WorkOver + Drill +
         "; last card: error box \"File access denied.\", the program ends; [Openat EACCES]",
     [](TSnapshot& Files) { Files["shared/vorn"] = "0444 65534 " + Fives3; }},
    // Word lists saved by Windows editors.
    {"Utf16LittleEndianList", TPlace::Disk, "words.txt", "vorn",
     [](TPlace Place, const fs::path& Home) {
       Put(Home / "words.txt", Utf16(Words3, false));
       Profile(Place, Home, Fives3);
     },
     nullptr, TAfterRun::ExitWithYes, Drill + Saved,
     [](TSnapshot& Files) { SetBytes(Files, "vorn", Twos3); }},
    {"Utf16BigEndianList", TPlace::Disk, "words.txt", "vorn",
     [](TPlace Place, const fs::path& Home) {
       Put(Home / "words.txt", Utf16(Words3, true));
       Profile(Place, Home, Fives3);
     },
     nullptr, TAfterRun::ExitWithYes, Drill + Saved,
     [](TSnapshot& Files) { SetBytes(Files, "vorn", Twos3); }},
    {"ListOfUnknownEncodingLeavesTheProfile", TPlace::Disk, "words.txt", "vorn",
     [](TPlace Place, const fs::path& Home) {
       Put(Home / "words.txt", "c\0a\0t\0_\0"s);  // UTF-16 without its byte order mark
       Profile(Place, Home, Fives3);
     },
     nullptr, TAfterRun::ExitWithYes,
     "Database encoding not recognised: save it as UTF-8. | run: the program ends",
     [](TSnapshot&) {}},
};

class Places : public ::testing::TestWithParam<TCase> {};

TEST_P(Places, KeepTheUsersFiles) {
  const TCase& Case = GetParam();
  TTempDir Dir;
  const fs::path Home = MakeHome(Dir.Path());
  std::optional<TStick> Stick;
  if (Case.Place == TPlace::ExFat || Case.Place == TPlace::Fat) {
    Stick.emplace(Case.Place, Dir.Path() / "stick.img", Home);
    ASSERT_EQ(Stick->Problem, "") << "FUSE needs root and /dev/fuse";
  }
  Own(Case.Place, Home / "words.txt", Words3);
  if (Case.Prepare != nullptr) Case.Prepare(Case.Place, Home);
  TSnapshot Expected = Snapshot(Home);
  Case.Expect(Expected);

  TChildOptions Options;
  if (Case.Place == TPlace::NoProc) Options.WithoutProc();
  const std::string Outcome = AsNobody(
      [&] {
        fs::current_path(Home);
        return RunTheDrill(Case.WordList, Case.Profile, Case.During, Case.After);
      },
      Options);

  EXPECT_EQ(Outcome, Case.Outcome);
  EXPECT_EQ(Snapshot(Home), Expected);
}

INSTANTIATE_TEST_SUITE_P(IssueCases, Places, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TCase>& Info) {
                           return std::string(Info.param.Name);
                         });

// A profile whose path is just short of PATH_MAX: the save's temporary name beside
// it would be too long as a path, so every call must work from the folder.
TEST(DeepFolder, ProfileNearPathMaxSaves) {
  TTempDir Dir;
  const fs::path Home = MakeHome(Dir.Path());
  Put(Home / "words.txt", Words3);
  // Folders of 200 characters, then one that brings the folder's path to 4085.
  std::string Path;
  int DirFd = open(Home.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(DirFd, 0);
  while (Path.size() < 4085) {
    const std::string Part(std::min<std::size_t>(200, 4085 - Path.size() - 1), 'd');
    ASSERT_EQ(mkdirat(DirFd, Part.c_str(), 0755), 0);
    ASSERT_EQ(fchownat(DirFd, Part.c_str(), Nobody, Nobody, 0), 0);
    const int Inner = openat(DirFd, Part.c_str(), O_RDONLY | O_DIRECTORY);
    close(DirFd);
    DirFd = Inner;
    ASSERT_GE(DirFd, 0);
    Path += Part + "/";
  }
  const auto PutDeep = [&](const std::string& Bytes) {
    const int Fd = openat(DirFd, "vorn", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(Fd, 0);
    ASSERT_EQ(write(Fd, Bytes.data(), Bytes.size()), static_cast<ssize_t>(Bytes.size()));
    ASSERT_EQ(fchown(Fd, Nobody, Nobody), 0);
    close(Fd);
  };
  const auto Deep = [&] {  // the deepest folder: every name, with the profile's bytes
    std::vector<std::string> Names;
    const int Copy = dup(DirFd);
    lseek(Copy, 0, SEEK_SET);
    DIR* Folder = fdopendir(Copy);
    for (dirent* Entry = readdir(Folder); Entry != nullptr; Entry = readdir(Folder)) {
      const std::string Name = Entry->d_name;
      if (Name != "." && Name != "..") Names.push_back(Name);
    }
    closedir(Folder);
    std::sort(Names.begin(), Names.end());
    std::string Listed;
    for (const std::string& Name : Names) Listed += Name + " ";
    char Bytes[16] = {};
    const int Fd = openat(DirFd, "vorn", O_RDONLY);
    const ssize_t Got = Fd < 0 ? -1 : read(Fd, Bytes, sizeof Bytes);
    if (Fd >= 0) close(Fd);
    return Listed + std::string(Bytes, static_cast<std::size_t>(std::max<ssize_t>(Got, 0)));
  };
  const std::string Profile = Path + "vorn";
  ASSERT_EQ(Profile.size(), 4089u);
  for (const TAfterRun After : {TAfterRun::ExitWithYes, TAfterRun::Nothing}) {
    PutDeep(After == TAfterRun::Nothing ? "\x05\x05" : Fives3);  // of the wrong length: a backup
    const std::string Outcome = AsNobody([&] {
      fs::current_path(Home);
      return RunTheDrill("words.txt", Profile, nullptr, After);
    });
    if (After == TAfterRun::ExitWithYes) {
      EXPECT_EQ(Outcome, Drill + Saved);
      EXPECT_EQ(Deep(), "vorn " + Twos3);
    } else {
      EXPECT_EQ(Outcome, "Corrupted profile; erasing. Making new | " + Drill);
      EXPECT_EQ(Deep(), "vorn vorn.bak " + Sevens3);
    }
  }
  close(DirFd);
}

// The first window's side of the two-window test: pipes to the test, inherited by
// its child; it says when its drill shows and waits for the word to go on.
int LoadedPipe[2] = {-1, -1};
int GoPipe[2] = {-1, -1};

void SayLoaded() {
  const char Byte = 'l';
  if (write(LoadedPipe[1], &Byte, 1) != 1) _exit(96);
}

void SayLoadedAndWait(const fs::path&) {
  SayLoaded();
  char Byte = 0;
  if (read(GoPipe[0], &Byte, 1) != 1) _exit(96);
}

void SayLoadedAndDie(const fs::path&) {
  SayLoaded();
  _exit(9);
}

// Two windows on one profile, with word lists of 3 and 4 entries. While the first
// has it open, the second is refused and its setup window stays; once the first has
// saved and ended, the second starts on the first one's save, which it keeps as a
// backup since the lengths differ. Neither session is lost and each window said
// what happened. A window that dies keeps nothing locked.
TEST(TwoWindows, NeverLoseEachOthersSession) {
  TTempDir Dir;
  const fs::path Home = MakeHome(Dir.Path());
  Put(Home / "three.txt", Words3);
  Put(Home / "four.txt", Words3 + "go_идти\r\n");
  Put(Home / "vorn", Fives3);
  ASSERT_EQ(pipe(LoadedPipe), 0);
  ASSERT_EQ(pipe(GoPipe), 0);
  const auto FirstWindow = [&](void (*During)(const fs::path&)) {
    return [&Home, During] {
      fs::current_path(Home);
      ReportToParent(RunTheDrill("three.txt", "vorn", During, TAfterRun::ExitWithYes));
      return 0;
    };
  };
  const auto SecondWindow = [&] {
    fs::current_path(Home);
    return RunTheDrill("four.txt", "vorn", nullptr, TAfterRun::ExitWithYes);
  };
  const auto WaitUntilLoaded = [] {
    pollfd Wanted{LoadedPipe[0], POLLIN, 0};
    ASSERT_EQ(poll(&Wanted, 1, 20000), 1) << "the first window never showed its drill";
    char Byte = 0;
    ASSERT_EQ(read(LoadedPipe[0], &Byte, 1), 1);
  };

  {
    TChild Window(FirstWindow(SayLoadedAndWait), TChildOptions().AsNobody().Timeout(60));
    WaitUntilLoaded();
    EXPECT_EQ(AsNobody(SecondWindow),
              "run: error box \"Profile is open in another window.\", the setup window stays");
    const char Go = 'g';
    ASSERT_EQ(write(GoPipe[1], &Go, 1), 1);
    EXPECT_EQ(Window.Wait().Report, Drill + Saved);
  }
  EXPECT_EQ(AsNobody(SecondWindow), "Corrupted profile; erasing. Making new | " + Drill + Saved);
  TSnapshot Files = Snapshot(Home);
  EXPECT_EQ(Files["vorn"], "0644 65534 \x02\x02\x02\x02");
  EXPECT_EQ(Files["vorn.bak"], "0644 65534 " + Twos3);  // the first window's session

  Put(Home / "vorn", Fives3);
  {
    TChild Window(FirstWindow(SayLoadedAndDie), TChildOptions().AsNobody().Timeout(60));
    WaitUntilLoaded();
    Window.Wait();
  }
  Put(Home / "vorn", "\x03\x03\x03\x03");
  EXPECT_EQ(AsNobody(SecondWindow), Drill + Saved);
  for (int* Pipe : {LoadedPipe, GoPipe}) {
    close(Pipe[0]);
    close(Pipe[1]);
  }
}

}  // namespace
