// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/common.h"
#include "core/fileio.h"
#include "core/selection.h"
#include "core/wordlist.h"
#include "tests/support/file_error.h"
#include "tests/support/support.h"

namespace {

// Exercises a profile, a file holding one score byte for each word list entry, through loading,
// creation, backup and saving. F.Load puts the given word list and profile bytes in a temporary
// folder and loads them; std::nullopt leaves the profile unwritten. Other tests write the files
// themselves and call LoadWordList before LoadProfile, because the entry count decides which
// profile length is right, and they set up a TFileSeam only after the list is read, so that its
// faults meet the profile's calls alone. Results are read from the global State, the host's
// messages, and the names and bytes left in the folder.
const std::string ThreeEntries = "cat_кот\r\ndog_собака\r\nrun_бежать_irregular_ran_run\r\n";
// What a new profile for ThreeEntries must contain: score 7 for each of its three entries.
const std::string Sevens3 = "\x07\x07\x07";

using TItems = std::vector<std::pair<int, int>>;  // (Score, EntryNo) by position

// Positions start at 1, so Items[0] is left out. Right after a load the position equals EntryNo;
// after RankItems the pairs come in ranking order instead.
TItems LoadedItems() {
  TItems Result;
  for (int I = 1; I <= State.EntryCount; ++I)
    Result.emplace_back(State.Items[I].Score, State.Items[I].EntryNo);
  return Result;
}

// State.Scores is indexed by entry number, so unlike LoadedItems this result does not change its
// order when the items are ranked.
std::vector<int> LoadedScores() {
  std::vector<int> Result;
  for (int I = 1; I <= State.EntryCount; ++I) Result.push_back(State.Scores[I]);
  return Result;
}

class ProfileTest : public ::testing::Test {
 protected:
  // Googletest builds a new fixture object for each test, so no test sees the folder or the
  // messages of another.
  TTrainingFixture F;
};

struct TModeRow {
  const char* Name;
  TModeButton Button;
  int Mode;
};

// Googletest finds this by argument-dependent lookup and prints the row's name in a failure;
// without it the struct would be shown as raw bytes.
void PrintTo(const TModeRow& Row, std::ostream* Out) { *Out << Row.Name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from ProfileTest.
class ProfileMode : public ProfileTest, public ::testing::WithParamInterface<TModeRow> {};

TEST_P(ProfileMode, ComesFromTheCheckedButton) {
  ASSERT_TRUE(F.Load(ThreeEntries, Sevens3, GetParam().Button));
  EXPECT_EQ(State.Mode, GetParam().Mode);
  EXPECT_EQ(State.ProfileName, F.ProfilePath());
  EXPECT_TRUE(F.Host.Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, ProfileMode,
                         ::testing::Values(TModeRow{"EngRus", TModeButton::RadioButton1, 1},
                                           TModeRow{"RusEng", TModeButton::RadioButton2, 2},
                                           TModeRow{"Duplex", TModeButton::RadioButton3, 3}),
                         [](const ::testing::TestParamInfo<TModeRow>& Info) {
                           // The returned text becomes part of the test's name, so the row names
                           // have to be unique and free of spaces and punctuation.
                           return Info.param.Name;
                         });

TEST_F(ProfileTest, NoModeIsReportedAndNothingIsTouched) {
  // No profile file is written here, so a load that looked at the file before the mode would
  // create one and report it. The single message and the lone words.txt below show that the mode
  // is tested first.
  EXPECT_FALSE(F.Load(ThreeEntries, std::nullopt, TModeButton::None));
  EXPECT_EQ(F.Host.Messages, std::vector<std::string>{"Mode not set. System halted."});
  EXPECT_EQ(F.Host.EndRequests, 0);  // ending the program is the caller's step
  EXPECT_EQ(State.Mode, 0);
  EXPECT_EQ(State.ProfileName, "");
  EXPECT_EQ(F.Dir.Names(), std::vector<std::string>{"words.txt"});
}

TEST_F(ProfileTest, MissingProfileIsCreatedWithSevens) {
  ASSERT_TRUE(F.Load(ThreeEntries, std::nullopt));
  EXPECT_EQ(F.Host.Messages, std::vector<std::string>{"Profile file not found; created new one.."});
  EXPECT_EQ(F.ProfileBytes(), Sevens3);
  // The scores in memory must agree with the bytes just written, so training can begin without a
  // second load.
  EXPECT_EQ(LoadedScores(), (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(LoadedItems(), (TItems{{7, 1}, {7, 2}, {7, 3}}));
  EXPECT_EQ(F.Dir.Names(), (std::vector<std::string>{"vorn", "words.txt"}));
}

TEST_F(ProfileTest, MatchingLengthIsAcceptedWhateverItsBytes) {
  // Scores outside 0..7, as a profile of another word list or a damaged one may hold.
  const std::string Bytes("\x00\xff\x03", 3);
  // Only the length is tested: three bytes for three entries are accepted, and no score is clamped
  // or reset.
  ASSERT_TRUE(F.Load(ThreeEntries, Bytes));
  EXPECT_TRUE(F.Host.Messages.empty());
  // Byte 0xff has to come back as 255 and not as -1, so the bytes are read as unsigned values.
  EXPECT_EQ(LoadedScores(), (std::vector<int>{0, 255, 3}));
  EXPECT_EQ(LoadedItems(), (TItems{{0, 1}, {255, 2}, {3, 3}}));
  EXPECT_EQ(F.ProfileBytes(), Bytes);
  EXPECT_EQ(F.Dir.Names(), (std::vector<std::string>{"vorn", "words.txt"}));
}

TEST_F(ProfileTest, ReorderedWordListKeepsTheBytesByPosition) {
  // The profile holds no words, only positions: byte 1 goes to "run" and byte 6 to "cat" because
  // that is their order in this list, whatever order the list had when the profile was saved.
  ASSERT_TRUE(F.Load("run_бежать\r\ncat_кот\r\n", std::string("\x01\x06", 2)));
  EXPECT_EQ(LoadedItems(), (TItems{{1, 1}, {6, 2}}));
  EXPECT_EQ(State.Entries[1], "run_бежать");
}

struct TWrongLengthRow {
  const char* Name;
  // A std::string and not a C string, because the rows hold zero bytes that would end a C string
  // early.
  std::string Bytes;
};

void PrintTo(const TWrongLengthRow& Row, std::ostream* Out) { *Out << Row.Name; }

class ProfileWrongLength : public ProfileTest,
                           public ::testing::WithParamInterface<TWrongLengthRow> {};

// Three entries need exactly three bytes, so the rows with 0, 2, 4 and 5000 bytes all fail. The
// old bytes move to the backup name whole, and a profile of sevens takes their place; the load
// still succeeds.
TEST_P(ProfileWrongLength, IsKeptAsBackupAndMadeNew) {
  const std::string Old = GetParam().Bytes;
  ASSERT_TRUE(F.Load(ThreeEntries, Old));
  EXPECT_EQ(F.Host.Messages, std::vector<std::string>{"Corrupted profile; erasing. Making new"});
  EXPECT_EQ(F.ProfileBytes(), Sevens3);
  EXPECT_EQ(F.Dir.Read("vorn.bak"), Old);
  // Number 0 gives the plain suffix ".bak"; from there on the number is appended, as 2 gives
  // ".bak.2".
  EXPECT_EQ(BackupName(F.ProfilePath(), 0), F.Dir.File("vorn.bak"));
  EXPECT_EQ(BackupName(F.ProfilePath(), 2), F.Dir.File("vorn.bak.2"));
  EXPECT_EQ(LoadedScores(), (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(LoadedItems(), (TItems{{7, 1}, {7, 2}, {7, 3}}));
  EXPECT_EQ(F.Dir.Names(), (std::vector<std::string>{"vorn", "vorn.bak", "words.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ProfileWrongLength,
    ::testing::Values(TWrongLengthRow{"Empty", ""},
                      TWrongLengthRow{"OneShort", std::string("\x00\x01", 2)},
                      TWrongLengthRow{"OneLong", std::string("\x00\x01\x02\x03", 4)},
                      TWrongLengthRow{"MuchLonger", std::string(5000, '\x02')}),
    [](const ::testing::TestParamInfo<TWrongLengthRow>& Info) { return Info.param.Name; });

TEST_F(ProfileTest, WrongLengthNeverReplacesAnOlderBackup) {
  F.Dir.Write("vorn.bak", "older backup");
  F.Dir.Write("vorn.bak.2", "a file of the user's");
  // Each load writes a one-byte profile, which is too short for three entries. The first finds
  // vorn.bak taken and uses .1; the second finds .bak, .1 and .2 taken and uses .3; the third goes
  // on to .4.
  ASSERT_TRUE(F.Load(ThreeEntries, "\x03"));
  ASSERT_TRUE(F.Load(ThreeEntries, "\x04"));
  ASSERT_TRUE(F.Load(ThreeEntries, "\x05"));
  EXPECT_EQ(F.Dir.Read("vorn.bak"), "older backup");
  EXPECT_EQ(F.Dir.Read("vorn.bak.1"), "\x03");
  EXPECT_EQ(F.Dir.Read("vorn.bak.2"), "a file of the user's");
  EXPECT_EQ(F.Dir.Read("vorn.bak.3"), "\x04");
  EXPECT_EQ(F.Dir.Read("vorn.bak.4"), "\x05");
  EXPECT_EQ(F.ProfileBytes(), Sevens3);
}

// Where the filesystem cannot rename without replacing, a link and an unlink do it.
TEST_F(ProfileTest, WrongLengthBackupWithoutTheNoReplaceFlag) {
  F.Dir.Write("vorn.bak", "older backup");
  TFileSeam Seam;
  // EINVAL is how renameat2 answers when the filesystem does not support the flag. The fallback
  // must still respect the existing vorn.bak and go on to the next number.
  Seam.Below().Renameat2 = [](int, const char*, int, const char*, unsigned) {
    errno = EINVAL;
    return -1;
  };
  ASSERT_TRUE(F.Load(ThreeEntries, "\x03"));
  EXPECT_EQ(F.Dir.Read("vorn.bak"), "older backup");
  EXPECT_EQ(F.Dir.Read("vorn.bak.1"), "\x03");
  EXPECT_EQ(F.ProfileBytes(), Sevens3);
  EXPECT_EQ(F.Dir.Names(),
            (std::vector<std::string>{"vorn", "vorn.bak", "vorn.bak.1", "words.txt"}));
}

// Nor hard links (FAT, exFAT): the backup is a complete copy made exclusively; a copy
// that fails half-way is removed, and the profile stays as it was.
TEST_F(ProfileTest, WrongLengthBackupWithoutHardLinks) {
  // Shared by both halves of the test: EINVAL rules out the rename without replacing, EPERM rules
  // out the hard link, and only the copy is left.
  const auto WithoutFlagOrLinks = [](TFileSeam& Seam) {
    Seam.Below().Renameat2 = [](int, const char*, int, const char*, unsigned) {
      errno = EINVAL;
      return -1;
    };
    Seam.Below().Linkat = [](int, const char*, int, const char*, int) {
      errno = EPERM;
      return -1;
    };
  };
  F.Dir.Write("vorn.bak", "older backup");
  {
    // The inner scope ends this seam before the second one below is set up.
    TFileSeam Seam;
    WithoutFlagOrLinks(Seam);
    ASSERT_TRUE(F.Load(ThreeEntries, "\x03\x04"));
  }
  EXPECT_EQ(F.Dir.Read("vorn.bak"), "older backup");
  EXPECT_EQ(F.Dir.Read("vorn.bak.1"), "\x03\x04");
  EXPECT_EQ(F.ProfileBytes(), Sevens3);
  TFileSeam Seam;
  WithoutFlagOrLinks(Seam);
  // With rename and link ruled out, the first write is the backup copy's and not the new
  // profile's, so the disk fills up while the old bytes are still only in vorn.
  Seam.Fail(TFileOp::Write, 1, ENOSPC);
  EXPECT_FILE_ERROR(F.Load(ThreeEntries, "\x05"), "Disk full");
  EXPECT_EQ(F.ProfileBytes(), "\x05");
  // vorn.bak and vorn.bak.1 were taken, so the failed copy was to be vorn.bak.2; its absence shows
  // that the partial file was removed.
  EXPECT_EQ(F.Dir.Names(),
            (std::vector<std::string>{"vorn", "vorn.bak", "vorn.bak.1", "words.txt"}));
}

// Every backup name taken (here: the kernel says so for each): a file error, and the
// profile stays where it was.
TEST_F(ProfileTest, WrongLengthWithEveryBackupNameTakenIsAFileError) {
  F.Dir.Write("words.txt", ThreeEntries);
  F.Dir.Write("vorn", "\x01\x02");
  ASSERT_TRUE(LoadWordList(F.WordListPath()));
  TFileSeam Seam;
  Seam.Below().Renameat2 = [](int, const char*, int, const char*, unsigned) {
    errno = EEXIST;
    return -1;
  };
  // EEXIST means that a name is taken, so it leads to the next number and not to the link
  // fallback. When the names run out, the code itself is reported: EEXIST is 17 on Linux.
  EXPECT_FILE_ERROR(LoadProfile(TModeButton::RadioButton1, F.ProfilePath()), "I/O error 17");
  EXPECT_EQ(F.Dir.Read("vorn"), "\x01\x02");
  // No new profile is made unless the old one has been moved away first.
  EXPECT_EQ(F.Dir.Names(), (std::vector<std::string>{"vorn", "words.txt"}));
}

TEST_F(ProfileTest, WrongLengthKeepsTheBackupWhenTheNewProfileCannotBeWritten) {
  F.Dir.Write("words.txt", ThreeEntries);
  F.Dir.Write("vorn", "\x01\x02");
  ASSERT_TRUE(LoadWordList(F.WordListPath()));
  TFileSeam Seam;
  // The backup is a plain rename here and writes nothing, so the first write belongs to the new
  // profile. The old bytes are already under vorn.bak by then, and stay there.
  Seam.Fail(TFileOp::Write, 1, ENOSPC);
  EXPECT_THROW(LoadProfile(TModeButton::RadioButton1, F.ProfilePath()), EFileError);
  EXPECT_EQ(F.Dir.Read("vorn.bak"), "\x01\x02");
  EXPECT_EQ(F.Dir.Names(), (std::vector<std::string>{"vorn.bak", "words.txt"}));
}

TEST_F(ProfileTest, EmptyWordListWithEmptyProfileIsAccepted) {
  // No entries call for a profile of zero bytes, so the empty file has the right length and is
  // neither reported nor backed up.
  ASSERT_TRUE(F.Load("", ""));
  EXPECT_TRUE(F.Host.Messages.empty());
  EXPECT_EQ(State.EntryCount, 0);
  EXPECT_EQ(F.ProfileBytes(), "");
  EXPECT_EQ(F.Dir.Names(), (std::vector<std::string>{"vorn", "words.txt"}));
}

TEST_F(ProfileTest, EmptyWordListWithAnyBytesIsCorrupted) {
  // One byte is too many for zero entries; the new profile made in its place is empty.
  ASSERT_TRUE(F.Load("", "\x07"));
  EXPECT_EQ(F.Host.Messages, std::vector<std::string>{"Corrupted profile; erasing. Making new"});
  EXPECT_EQ(F.ProfileBytes(), "");
}

TEST_F(ProfileTest, FullWordListReadsAll200Bytes) {
  std::string WordList, Bytes;
  for (int I = 1; I <= MaxEntries; ++I) {
    WordList.append("w").append(std::to_string(I)).append("_v\r\n");
    // Scores run through 1 to 7 and 0 again and again, so a byte read into the wrong position
    // would mostly show. Entry 200 gets 200 % 8 = 0.
    Bytes += static_cast<char>(I % 8);
  }
  ASSERT_TRUE(F.Load(WordList, Bytes));
  EXPECT_TRUE(F.Host.Messages.empty());
  EXPECT_EQ(State.Items[200].Score, 200 % 8);
  EXPECT_EQ(State.Items[200].EntryNo, 200);
  // With 201 bytes the load must notice the one beyond the last entry; reading just the expected
  // 200 would take this profile for a good one.
  ASSERT_TRUE(F.Load(WordList, Bytes + "\x07"));
  EXPECT_EQ(F.Host.Messages, std::vector<std::string>{"Corrupted profile; erasing. Making new"});
}

TEST_F(ProfileTest, CreateProfileReplacesAnyFileWithSevens) {
  ASSERT_TRUE(F.Load(ThreeEntries, std::string("\x00\x01\x02", 3)));
  F.Dir.Write("other", "a much longer file than three bytes");
  CreateProfile(F.Dir.File("other"));
  EXPECT_EQ(F.Dir.Read("other"), Sevens3);
  // CreateProfile also resets the scores in memory: 0, 1, 2 from the load become 7, 7, 7.
  EXPECT_EQ(LoadedScores(), (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(State.ProfileName, F.ProfilePath());  // the name stays the loaded one
}

TEST_F(ProfileTest, SaveWithoutWriteDoesNothing) {
  ASSERT_TRUE(F.Load(ThreeEntries, "\x05\x06\x07"));
  State.Items[1].Score = 0;
  State.ProfileName = F.Dir.File("elsewhere");  // not even a file would be made
  SaveProfile(false);
  EXPECT_EQ(F.ProfileBytes(), "\x05\x06\x07");
  EXPECT_EQ(F.Dir.Names(), (std::vector<std::string>{"vorn", "words.txt"}));
}

TEST_F(ProfileTest, SaveWritesEntryOrderNotRankingOrder) {
  ASSERT_TRUE(F.Load("a_1\r\nb_2\r\nc_3\r\nd_4\r\n", "\x05\x01\x07\x03"));
  RankItems();
  // Entries 1 to 4 have scores 5, 1, 7, 3. Ranked from the lowest, position 1 holds entry 2 and
  // position 4 holds entry 3, so positions and entry numbers now differ.
  ASSERT_EQ(LoadedItems(), (TItems{{1, 2}, {3, 4}, {5, 1}, {7, 3}}));
  State.Items[1].Score = 0;  // entry 2 learned
  State.Items[4].Score = 6;  // entry 3 answered
  SaveProfile(true);
  // Each score goes to the byte of its EntryNo: 0 from position 1 to byte 2, and 6 from position 4
  // to byte 3. Writing by position would give 0, 3, 5, 6.
  EXPECT_EQ(F.ProfileBytes(), std::string("\x05\x00\x06\x03", 4));
  EXPECT_EQ(LoadedScores(), (std::vector<int>{5, 0, 6, 3}));
  EXPECT_EQ(F.Dir.Names(), (std::vector<std::string>{"vorn", "words.txt"}));
}

// Works in Folder until it goes, then returns to where the test was started.
class TWorkingFolder {
 public:
  // The initializer stores the old folder before the body changes it. The current folder belongs
  // to the whole process, so other code is affected while this object lives.
  explicit TWorkingFolder(const std::filesystem::path& Folder)
      : Before(std::filesystem::current_path()) {
    std::filesystem::current_path(Folder);
  }
  // Runs also when a failed ASSERT leaves the test early, so later tests do not start in a deleted
  // temporary folder.
  ~TWorkingFolder() { std::filesystem::current_path(Before); }
  // A copy would change the folder back a second time, at a moment nobody expects.
  TWorkingFolder(const TWorkingFolder&) = delete;
  TWorkingFolder& operator=(const TWorkingFolder&) = delete;

 private:
  std::filesystem::path Before;
};

TEST_F(ProfileTest, RelativeNamesAreUsedInTheCurrentFolder) {
  // The defaults "words.txt" and "vorn" are relative names, as typed in the setup window.
  F.Dir.Write("words.txt", ThreeEntries);
  {
    const TWorkingFolder Here(F.Dir.Path());
    ASSERT_TRUE(LoadWordList("words.txt"));
    ASSERT_TRUE(LoadProfile(TModeButton::RadioButton1, "vorn"));
    State.Items[2].Score = 4;
    // SaveProfile opens the relative State.ProfileName, so it has to run while the folder is still
    // the current one.
    SaveProfile(true);
  }
  EXPECT_EQ(State.ProfileName, "vorn");
  EXPECT_EQ(F.ProfileBytes(), "\x07\x04\x07");
  EXPECT_EQ(F.Dir.Names(), (std::vector<std::string>{"vorn", "words.txt"}));
}

TEST_F(ProfileTest, MissingProfileThatCannotBeWrittenLeavesNoFile) {
  F.Dir.Write("words.txt", ThreeEntries);
  ASSERT_TRUE(LoadWordList(F.WordListPath()));
  TFileSeam Seam;
  // The write takes one byte fewer than asked without setting an error, which has to be reported
  // as a full disk.
  Seam.Fail(TFileOp::Write, 1, TFileSeam::WriteOneShort);
  EXPECT_FILE_ERROR(LoadProfile(TModeButton::RadioButton1, F.ProfilePath()), "Disk full");
  // The message comes before the write, so it is there although no profile was made.
  EXPECT_EQ(F.Host.Messages, std::vector<std::string>{"Profile file not found; created new one.."});
  EXPECT_EQ(F.Dir.Names(), std::vector<std::string>{"words.txt"});
}

TEST_F(ProfileTest, FolderAsProfileIsDeniedAtLoad) {
  // The folder passes the existence test; opening it for reading and writing fails.
  std::filesystem::create_directory(F.Dir.Path() / "vorn");
  F.Dir.Write("words.txt", ThreeEntries);
  ASSERT_TRUE(LoadWordList(F.WordListPath()));
  EXPECT_FILE_ERROR(LoadProfile(TModeButton::RadioButton1, F.ProfilePath()), "File access denied");
  EXPECT_TRUE(F.Host.Messages.empty());
  EXPECT_TRUE(std::filesystem::is_directory(F.ProfilePath()));
}

TEST_F(ProfileTest, FolderAsProfileIsDeniedAtSave) {
  ASSERT_TRUE(F.Load(ThreeEntries, Sevens3));
  std::filesystem::create_directory(F.Dir.Path() / "folder");
  // The name is changed only after a good load, so the save is the first to meet the folder.
  State.ProfileName = F.Dir.File("folder");
  EXPECT_FILE_ERROR(SaveProfile(true), "File access denied");
  EXPECT_TRUE(std::filesystem::is_directory(F.Dir.Path() / "folder"));
  EXPECT_EQ(F.Dir.Names(), (std::vector<std::string>{"folder", "vorn", "words.txt"}));
}

TEST_F(ProfileTest, ReadOnlyProfileIsRefusedAtLoad) {
  F.Dir.Write("words.txt", ThreeEntries);
  F.Dir.Write("vorn", "\x01\x02\x03");
  ASSERT_TRUE(LoadWordList(F.WordListPath()));
  // Root ignores file permissions, so the read-only file is simulated where the
  // kernel would refuse it: at an open that asks for write access.
  TFileSeam Seam;
  // The path is copied into the lambda, and comparing a std::string with Path compares characters,
  // not pointers. Other files still open through the real call.
  Seam.Below().Open = [ReadOnly = F.ProfilePath()](const char* Path, int Flags, mode_t Mode) {
    // O_ACCMODE masks out the access mode: O_WRONLY and O_RDWR are refused, while a read-only open
    // would pass. The expected error therefore shows that LoadProfile asks for write access from
    // the start.
    if (Path == ReadOnly && (Flags & O_ACCMODE) != O_RDONLY) {
      errno = EACCES;
      return -1;
    }
    return SystemFileOps.Open(Path, Flags, Mode);
  };
  EXPECT_FILE_ERROR(LoadProfile(TModeButton::RadioButton1, F.ProfilePath()), "File access denied");
  EXPECT_EQ(F.Dir.Read("vorn"), "\x01\x02\x03");
}

TEST_F(ProfileTest, ReadFailureIsAFileError) {
  F.Dir.Write("words.txt", ThreeEntries);
  F.Dir.Write("vorn", Sevens3);
  ASSERT_TRUE(LoadWordList(F.WordListPath()));
  TFileSeam Seam;
  Seam.Fail(TFileOp::Read, 1, EIO);
  EXPECT_FILE_ERROR(LoadProfile(TModeButton::RadioButton1, F.ProfilePath()), "I/O error 5");
  // A failed read must not be taken for a profile of the wrong length, which would be moved aside
  // and replaced.
  EXPECT_EQ(F.ProfileBytes(), Sevens3);
}

}  // namespace
