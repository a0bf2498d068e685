// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// File errors that come from the kernel itself, without the seam: the errno mapping
// and the keep-the-old-profile rule hold for the real thing too.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/common.h"
#include "core/fileio.h"
#include "core/profile.h"
#include "core/selection.h"
#include "core/wordlist.h"
#include "tests/reliability/folder.h"
#include "tests/support/file_error.h"
#include "tests/support/support.h"

namespace {

using namespace std::string_literals;

const std::string Words = "cat_кот\r\ndog_собака\r\nrun_бежать_irregular_ran_run\r\n";

class KernelErrors : public ::testing::Test {
 protected:
  KernelErrors() { Dir.Write("words.txt", Words); }

  void LoadWords() { ASSERT_TRUE(LoadWordList(Dir.File("words.txt"))); }

  TTempDir Dir;
  TRecordingHost Host;
  TFreshState Fresh{&Host};
};

TEST_F(KernelErrors, FolderInPlaceOfAFile) {
  std::filesystem::create_directory(Dir.Path() / "folder");
  std::filesystem::create_directory(Dir.Path() / "folder" / "inside");
  EXPECT_FILE_ERROR(LoadWordList(Dir.File("folder")), "File access denied");
  LoadWords();
  EXPECT_FILE_ERROR(LoadProfile(TModeButton::RadioButton1, Dir.File("folder")),
                    "File access denied");
  EXPECT_TRUE(Host.Messages.empty());
  // The backup name taken by a folder: the backup takes the next name, and the
  // folder stays as it was.
  Dir.Write("vorn", "\x01"s);
  std::filesystem::create_directory(Dir.Path() / "vorn.bak");
  Dir.Write("vorn.bak/older", "x");
  EXPECT_NO_THROW(LoadProfile(TModeButton::RadioButton1, Dir.File("vorn")));
  EXPECT_EQ(Host.Messages, std::vector<std::string>{"Corrupted profile; erasing. Making new"});
  EXPECT_EQ(Dir.Read("vorn"), "\x07\x07\x07"s);
  EXPECT_EQ(Dir.Read("vorn.bak.1"), "\x01"s);
  EXPECT_EQ(Dir.Read("vorn.bak/older"), "x");
  // A folder named like the old temporary file is no concern of a save.
  std::filesystem::create_directory(Dir.Path() / "kept.tmp");
  Dir.Write("kept", "\x05\x05\x05"s);
  EXPECT_NO_THROW(CreateProfile(Dir.File("kept")));
  EXPECT_EQ(Dir.Read("kept"), "\x07\x07\x07"s);
  EXPECT_TRUE(std::filesystem::is_directory(Dir.Path() / "kept.tmp"));
}

TEST_F(KernelErrors, NamesLongerThanTheSystemAllows) {
  const std::string TooLong = Dir.File(std::string(NAME_MAX + 1, 'n'));
  EXPECT_FILE_ERROR(LoadWordList(TooLong), "Invalid filename");
  LoadWords();
  EXPECT_FILE_ERROR(LoadProfile(TModeButton::RadioButton1, TooLong), "Invalid filename");
  EXPECT_FILE_ERROR(CreateProfile(TooLong), "Invalid filename");
  // A profile of the longest name the system allows loads and saves: the temporary
  // name does not grow with it.
  const std::string Longest(NAME_MAX, 'p');
  Dir.Write(Longest, "\x04\x05\x06"s);
  ASSERT_TRUE(LoadProfile(TModeButton::RadioButton1, Dir.File(Longest)));
  State.Items[1].Score = 1;
  EXPECT_NO_THROW(SaveProfile(true));
  EXPECT_EQ(Dir.Read(Longest), "\x01\x05\x06"s);
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{Longest, "words.txt"}));
}

TEST_F(KernelErrors, LinksThatLeadNowhere) {
  // A loop of links is there for the existence test, and the open fails on it.
  ASSERT_EQ(symlink("loop", Dir.File("loop").c_str()), 0);
  EXPECT_FILE_ERROR(LoadWordList(Dir.File("loop")), "I/O error " + std::to_string(ELOOP));
  // A name below a file is no name at all.
  EXPECT_FALSE(LoadWordList(Dir.File("words.txt/inner")));
  EXPECT_EQ(Host.Messages, std::vector<std::string>{"Database file not found. System halted."});
}

TEST_F(KernelErrors, TooManyOpenFiles) {
  LoadWords();
  Dir.Write("vorn", "\x01\x02\x03"s);
  // The undefined-behaviour sanitizer checks an object's type through a pipe the
  // first time it meets that type; with no descriptor left that check itself
  // fails. Meet the error type once while descriptors are free.
  EXPECT_STREQ(EFileError(EMFILE).what(), "Too many open files");
  // The soft limit set to the lowest free descriptor: the next open is refused.
  rlimit Saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &Saved), 0);
  const int Lowest = dup(0);
  ASSERT_GE(Lowest, 0);
  close(Lowest);
  rlimit Tight = Saved;
  Tight.rlim_cur = static_cast<rlim_t>(Lowest);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &Tight), 0);
  // Asserted once the limit is back.
  const std::string ForList = FileErrorOf([&] { LoadWordList(Dir.File("words.txt")); });
  const std::string ForProfile =
      FileErrorOf([&] { LoadProfile(TModeButton::RadioButton1, Dir.File("vorn")); });
  const std::string ForSave = FileErrorOf([] { CreateProfile(State.ProfileName); });
  setrlimit(RLIMIT_NOFILE, &Saved);
  EXPECT_EQ(ForList, "Too many open files");
  EXPECT_EQ(ForProfile, "Too many open files");
  EXPECT_EQ(ForSave, "Too many open files");
  EXPECT_EQ(Dir.Read("vorn"), "\x01\x02\x03"s);
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"vorn", "words.txt"}));
}

// A tmpfs of one page, mounted for the test: a real full disk, then a real
// read-only filesystem. Needs the right to mount; skipped with the reason otherwise.
class TinyFilesystem : public KernelErrors {
 protected:
  void SetUp() override {
    Mount = (Dir.Path() / "tiny").string();
    std::filesystem::create_directory(Mount);
    if (mount("wordstrip-test", Mount.c_str(), "tmpfs", 0, "size=4k,mode=0700") != 0) {
      const int Err = errno;
      Mounted = false;
      GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(Err)
                   << "); the seam covers these errors";
    }
    Mounted = true;
  }
  void TearDown() override {
    if (Mounted) umount2(Mount.c_str(), MNT_DETACH);
  }

  std::string Profile() const { return Mount + "/vorn"; }

  std::string Mount;
  bool Mounted = false;
};

TEST_F(TinyFilesystem, FullDiskKeepsTheProfile) {
  LoadWords();
  ASSERT_TRUE(LoadProfile(TModeButton::RadioButton1, Profile()));  // takes the one page
  State.Items[2].Score = 3;
  EXPECT_FILE_ERROR(SaveProfile(true), "Disk full");
  std::string Bytes;
  { Bytes = FileBytes(Profile()); }
  EXPECT_EQ(Bytes, "\x07\x07\x07"s);
  for (const auto& Entry : std::filesystem::directory_iterator(Mount))
    EXPECT_EQ(Entry.path().filename(), "vorn");
}

TEST_F(TinyFilesystem, ReadOnlyFilesystemIsAccessDenied) {
  LoadWords();
  ASSERT_TRUE(LoadProfile(TModeButton::RadioButton1, Profile()));
  ReleaseProfile();  // a filesystem with a file open for writing stays writable
  ASSERT_EQ(mount(nullptr, Mount.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  EXPECT_FILE_ERROR(LoadProfile(TModeButton::RadioButton1, Profile()), "File access denied");
  EXPECT_FILE_ERROR(SaveProfile(true), "File access denied");
  // The end of the work cannot delete the profile: the error, and the program goes on.
  for (int I = 1; I <= State.EntryCount; ++I) State.Items[I].Score = 0;
  EXPECT_FILE_ERROR(PickNextItem(), "File access denied");
  EXPECT_EQ(Host.EndRequests, 0);
  EXPECT_TRUE(std::filesystem::exists(Profile()));
}

}  // namespace
