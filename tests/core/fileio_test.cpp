// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fileio.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/file_error.h"
#include "tests/support/support.h"

namespace {

struct TErrorTextRow {
  const char* Name;
  int Code;
  const char* Text;
};

void PrintTo(const TErrorTextRow& Row, std::ostream* Out) { *Out << Row.Name; }

class ErrorText : public ::testing::TestWithParam<TErrorTextRow> {};

TEST_P(ErrorText, MapsTheCodeToTheErrorBoxText) {
  const TErrorTextRow& Row = GetParam();
  EXPECT_EQ(EFileError::TextFor(Row.Code), Row.Text);
  const EFileError Error(Row.Code);
  EXPECT_STREQ(Error.what(), Row.Text);
  EXPECT_EQ(Error.Code(), Row.Code);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCode, ErrorText,
    ::testing::Values(TErrorTextRow{"ENOENT", ENOENT, "File not found"},
                      TErrorTextRow{"ENAMETOOLONG", ENAMETOOLONG, "Invalid filename"},
                      TErrorTextRow{"EINVAL", EINVAL, "Invalid filename"},
                      TErrorTextRow{"EMFILE", EMFILE, "Too many open files"},
                      TErrorTextRow{"ENFILE", ENFILE, "Too many open files"},
                      TErrorTextRow{"EACCES", EACCES, "File access denied"},
                      TErrorTextRow{"EPERM", EPERM, "File access denied"},
                      TErrorTextRow{"EISDIR", EISDIR, "File access denied"},
                      TErrorTextRow{"EROFS", EROFS, "File access denied"},
                      TErrorTextRow{"ENOSPC", ENOSPC, "Disk full"},
                      TErrorTextRow{"EDQUOT", EDQUOT, "Disk full"},
                      TErrorTextRow{"ShortWrite", EFileError::ShortWrite, "Disk full"},
                      TErrorTextRow{"ProfileIsWordList", EFileError::ProfileIsWordList,
                                    "Profile is the database file"},
                      TErrorTextRow{"EIO", EIO, "I/O error 5"},
                      TErrorTextRow{"EBUSY", EBUSY, "I/O error 16"},
                      TErrorTextRow{"ELOOP", ELOOP, "I/O error 40"}),
    [](const ::testing::TestParamInfo<TErrorTextRow>& Info) { return Info.param.Name; });

class FileExistence : public ::testing::Test {
 protected:
  TTempDir Dir;
};

TEST_F(FileExistence, AcceptsEveryKindOfDirectoryEntry) {
  Dir.Write("plain", "x");
  std::filesystem::create_directory(Dir.Path() / "folder");
  std::filesystem::create_symlink(Dir.Path() / "nowhere", Dir.Path() / "dangling");
  EXPECT_TRUE(FileExists(Dir.File("plain")));
  EXPECT_TRUE(FileExists(Dir.File("folder")));
  EXPECT_TRUE(FileExists(Dir.File("dangling")));
}

TEST_F(FileExistence, RefusesMissingNamesAndPathsThroughAFile) {
  Dir.Write("plain", "x");
  EXPECT_FALSE(FileExists(Dir.File("missing")));
  EXPECT_FALSE(FileExists(Dir.File("plain/inside")));  // ENOTDIR: nothing there either
}

TEST_F(FileExistence, TakesWildcardsLiterally) {
  Dir.Write("words.txt", "x");
  EXPECT_FALSE(FileExists(Dir.File("*.txt")));
  EXPECT_FALSE(FileExists(Dir.File("word?.txt")));
  Dir.Write("*.txt", "y");
  EXPECT_TRUE(FileExists(Dir.File("*.txt")));
}

TEST_F(FileExistence, ReportsANameTooLongForTheSystem) {
  // A real kernel error, not an injected one: one path component over NAME_MAX.
  EXPECT_FILE_ERROR(FileExists(Dir.File(std::string(300, 'n'))), "Invalid filename");
}

TEST_F(FileExistence, ReportsOtherFailuresAsFileErrors) {
  TFileSeam Seam;
  Seam.Fail(TFileOp::Lstat, 1, EIO);
  EXPECT_FILE_ERROR(FileExists(Dir.File("anything")), "I/O error 5");
}

TEST(FileCalls, ReportTheKernelsErrors) {
  TTempDir Dir;
  std::filesystem::create_directory(Dir.Path() / "folder");
  EXPECT_FILE_ERROR(TFile(Dir.File("missing"), O_RDONLY), "File not found");
  EXPECT_FILE_ERROR(TFile(Dir.File("folder"), O_RDWR), "File access denied");
  EXPECT_FILE_ERROR(DeleteFile(Dir.File("missing")), "File not found");
  EXPECT_FILE_ERROR(DeleteFile(Dir.File("folder")), "File access denied");
  EXPECT_FILE_ERROR(MoveAsideWithoutReplacing(Dir.File("missing"), Dir.File("other")),
                    "File not found");
}

class AtomicWrite : public ::testing::Test {
 protected:
  void Save(const std::string& Bytes) {
    WriteFileAtomically(Dir.File("vorn"), Bytes.data(), Bytes.size());
  }

  // Each name this save tries is first made to exist, as if another copy of the
  // program or the user had just taken it: the kernel refuses it (EEXIST), and the
  // save takes a fresh one, leaving the other file alone. Once is enough.
  void TakeTheName(const char* Name) {
    if (!Taken.empty()) return;
    const int Fd = ::open(Dir.File(Name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(Fd, 0);
    ASSERT_EQ(::write(Fd, "taken", 5), 5);
    ::close(Fd);
    Taken.push_back(Name);
  }

  // Stand-ins for the calls below the seam.
  auto OpenatWithoutTmpfile() {
    return [this](int DirFd, const char* Path, int Flags, mode_t Mode) {
      if ((Flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;  // as a filesystem without unnamed files answers
        return -1;
      }
      if (std::string(Path).rfind(TempPrefix, 0) == 0) TakeTheName(Path);
      return SystemFileOps.Openat(DirFd, Path, Flags, Mode);
    };
  }
  // A folder that takes no new file, though its files may be written.
  static int OpenatRefusingNewFiles(int DirFd, const char* Path, int Flags, mode_t Mode) {
    if ((Flags & O_CREAT) != 0 || (Flags & O_TMPFILE) == O_TMPFILE) {
      errno = EACCES;
      return -1;
    }
    return SystemFileOps.Openat(DirFd, Path, Flags, Mode);
  }
  auto LinkatToATakenName() {
    return [this](int FromDir, const char* From, int ToDir, const char* To, int Flags) {
      TakeTheName(To);
      return SystemFileOps.Linkat(FromDir, From, ToDir, To, Flags);
    };
  }

  TTempDir Dir;
  std::vector<std::string> Taken;
};

TEST_F(AtomicWrite, CreatesTheFileAndLeavesNothingElse) {
  Save(std::string("\x07\x00\x03", 3));
  EXPECT_EQ(Dir.Read("vorn"), std::string("\x07\x00\x03", 3));
  EXPECT_EQ(Dir.Names(), std::vector<std::string>{"vorn"});
}

TEST_F(AtomicWrite, ReplacesLongerContentsCompletely) {
  Dir.Write("vorn", "0123456789");
  Save("ab");
  EXPECT_EQ(Dir.Read("vorn"), "ab");
  Save("");
  EXPECT_EQ(Dir.Read("vorn"), "");
  EXPECT_EQ(Dir.Names(), std::vector<std::string>{"vorn"});
}

// Names a user may have chosen for files of their own, and a leftover of an earlier
// crash: a save never opens, reuses or removes any of them.
TEST_F(AtomicWrite, LeavesEveryOtherFileAsItWas) {
  Dir.Write("vorn", "old");
  Dir.Write("vorn.tmp", "the user's notes");
  Dir.Write(".tmp", "another file of the user's");
  Dir.Write(".wordstrip-Ab3dEf", "left by a crash");
  Dir.Write("elsewhere", "precious");
  std::filesystem::create_symlink(Dir.Path() / "elsewhere", Dir.Path() / "vorn.tmp.link");
  ASSERT_EQ(mkfifo(Dir.File("vorn.fifo").c_str(), 0600), 0);
  Save("new");
  Save("newer");
  EXPECT_EQ(Dir.Read("vorn"), "newer");
  EXPECT_EQ(Dir.Read("vorn.tmp"), "the user's notes");
  EXPECT_EQ(Dir.Read(".tmp"), "another file of the user's");
  EXPECT_EQ(Dir.Read(".wordstrip-Ab3dEf"), "left by a crash");
  EXPECT_EQ(Dir.Read("elsewhere"), "precious");
  EXPECT_TRUE(std::filesystem::is_symlink(Dir.Path() / "vorn.tmp.link"));
  EXPECT_EQ(Dir.Names(), (std::vector<std::string>{".tmp", ".wordstrip-Ab3dEf", "elsewhere", "vorn",
                                                   "vorn.fifo", "vorn.tmp", "vorn.tmp.link"}));
}

TEST_F(AtomicWrite, TakesAFreshNameWhenOneIsTaken) {
  for (const bool Unnamed : {true, false}) {
    SCOPED_TRACE(Unnamed ? "unnamed temporary file" : "named temporary file");
    TFileSeam Seam;
    Taken.clear();
    Dir.Write("vorn", "old");
    if (Unnamed) {
      Seam.Below().Linkat = LinkatToATakenName();
    } else {
      Seam.Below().Openat = OpenatWithoutTmpfile();
    }
    Save("new");
    ASSERT_EQ(Taken.size(), 1u);
    EXPECT_EQ(Taken.front().rfind(TempPrefix, 0), 0u);
    EXPECT_EQ(Taken.front().size(), TempPrefix.size() + 6);
    EXPECT_EQ(Dir.Read(Taken.front()), "taken");
    EXPECT_EQ(Dir.Read("vorn"), "new");
    EXPECT_EQ(Dir.Names(), (std::vector<std::string>{Taken.front(), "vorn"}));
    std::filesystem::remove(Dir.Path() / Taken.front());
  }
}

TEST_F(AtomicWrite, RefusesADirectoryInThePlaceOfTheFile) {
  std::filesystem::create_directory(Dir.Path() / "vorn");
  EXPECT_FILE_ERROR(Save("new"), "File access denied");
  EXPECT_TRUE(std::filesystem::is_directory(Dir.Path() / "vorn"));
  EXPECT_EQ(Dir.Names(), std::vector<std::string>{"vorn"});
}

struct TWriteFaultRow {
  const char* Name;
  TFileOp Op;
  int Errno;
  int OnCall;
  const char* Text;
  bool AfterRename;  // the new contents are already in place when it fails
};

void PrintTo(const TWriteFaultRow& Row, std::ostream* Out) { *Out << Row.Name; }

class AtomicWriteFault : public ::testing::TestWithParam<TWriteFaultRow> {
 protected:
  TTempDir Dir;
};

TEST_P(AtomicWriteFault, KeepsTheOldFileOrTheNewOneAndNoTemporaryFile) {
  const TWriteFaultRow& Row = GetParam();
  Dir.Write("vorn", "old bytes");
  const std::string New = "new bytes!";
  {
    TFileSeam Seam;
    Seam.Fail(Row.Op, Row.OnCall, Row.Errno);
    EXPECT_FILE_ERROR(WriteFileAtomically(Dir.File("vorn"), New.data(), New.size()), Row.Text);
    EXPECT_TRUE(Seam.Fired());
  }
  EXPECT_EQ(Dir.Read("vorn"), Row.AfterRename ? New : "old bytes");
  EXPECT_EQ(Dir.Names(), std::vector<std::string>{"vorn"});
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, AtomicWriteFault,
    ::testing::Values(
        TWriteFaultRow{"LstatIo", TFileOp::Lstat, EIO, 1, "I/O error 5", false},
        // The first open asks whether the user may write the old file at all.
        TWriteFaultRow{"CheckDenied", TFileOp::Openat, EACCES, 1, "File access denied", false},
        TWriteFaultRow{"CheckFstatIo", TFileOp::Fstat, EIO, 1, "I/O error 5", false},
        TWriteFaultRow{"CheckCloseIo", TFileOp::Close, EIO, 1, "I/O error 5", false},
        TWriteFaultRow{"FolderOpenTooManyFiles", TFileOp::Open, EMFILE, 1, "Too many open files",
                       false},
        TWriteFaultRow{"OpenTooManyFiles", TFileOp::Openat, EMFILE, 2, "Too many open files",
                       false},
        TWriteFaultRow{"OpenNoSpace", TFileOp::Openat, ENOSPC, 2, "Disk full", false},
        TWriteFaultRow{"WriteNoSpace", TFileOp::Write, ENOSPC, 1, "Disk full", false},
        TWriteFaultRow{"WriteQuota", TFileOp::Write, EDQUOT, 1, "Disk full", false},
        TWriteFaultRow{"WriteShort", TFileOp::Write, TFileSeam::WriteOneShort, 1, "Disk full",
                       false},
        TWriteFaultRow{"WriteIo", TFileOp::Write, EIO, 1, "I/O error 5", false},
        TWriteFaultRow{"FchownIo", TFileOp::Fchown, EIO, 1, "I/O error 5", false},
        TWriteFaultRow{"FchmodIo", TFileOp::Fchmod, EIO, 1, "I/O error 5", false},
        TWriteFaultRow{"FsyncIo", TFileOp::Fsync, EIO, 1, "I/O error 5", false},
        TWriteFaultRow{"FsyncNoSpace", TFileOp::Fsync, ENOSPC, 1, "Disk full", false},
        TWriteFaultRow{"LinkNoSpace", TFileOp::Linkat, ENOSPC, 1, "Disk full", false},
        TWriteFaultRow{"CloseIo", TFileOp::Close, EIO, 2, "I/O error 5", false},
        TWriteFaultRow{"RenameDenied", TFileOp::Renameat, EACCES, 1, "File access denied", false},
        TWriteFaultRow{"RenameNoSpace", TFileOp::Renameat, ENOSPC, 1, "Disk full", false},
        // The second fsync is the folder's, after the rename.
        TWriteFaultRow{"FolderFsyncIo", TFileOp::Fsync, EIO, 2, "I/O error 5", true}),
    [](const ::testing::TestParamInfo<TWriteFaultRow>& Info) { return Info.param.Name; });

// A folder that takes no new file but a profile that may be written: the bytes go
// into the profile itself, one write at offset 0, cut to length, synced.
TEST_F(AtomicWrite, RewritesInPlaceWhereTheFolderRefusesNewFiles) {
  for (const int Errno : {EACCES, EPERM, EROFS}) {
    SCOPED_TRACE(Errno);
    Dir.Write("vorn", "old bytes, longer");
    TFileSeam Seam;
    Seam.Fail(TFileOp::Openat, 2, Errno);  // the first asks whether the user may write it
    Save("new");
    EXPECT_TRUE(Seam.Fired());
    EXPECT_EQ(Dir.Read("vorn"), "new");
    EXPECT_EQ(Dir.Names(), std::vector<std::string>{"vorn"});
  }
  // Without an old file there is nothing to write into: the folder's error.
  std::filesystem::remove(Dir.Path() / "vorn");
  TFileSeam Seam;
  Seam.Fail(TFileOp::Openat, 1, EACCES);
  EXPECT_THROW(Save("new"), EFileError);
  EXPECT_TRUE(Dir.Names().empty());
}

TEST_F(AtomicWrite, InPlaceFailuresAreReported) {
  struct TRow {
    TFileOp Op;
    int Errno;
    const char* Text;
    const char* After;
  };
  // Openat fails every time (the folder refuses), then the in-place step given fails.
  const TRow Rows[] = {
      {TFileOp::Pwrite, ENOSPC, "Disk full", "old bytes, longer"},
      {TFileOp::Pwrite, TFileSeam::WriteOneShort, "Disk full", "ned bytes, longer"},
      {TFileOp::Ftruncate, EIO, "I/O error 5", "new bytes, longer"},
      {TFileOp::Fsync, EIO, "I/O error 5", "new"},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(FileOpName(Row.Op));
    Dir.Write("vorn", "old bytes, longer");
    TFileSeam Seam;
    Seam.Fail(Row.Op, 1, Row.Errno);
    Seam.Below().Openat = OpenatRefusingNewFiles;
    EXPECT_FILE_ERROR(Save("new"), Row.Text);
    EXPECT_EQ(Dir.Read("vorn"), Row.After);
    EXPECT_EQ(Dir.Names(), std::vector<std::string>{"vorn"});
  }
}

// Every fresh name taken: the save gives up with a file error instead of looping,
// and leaves the old file.
TEST_F(AtomicWrite, GivesUpWhenEveryNameIsTaken) {
  Dir.Write("vorn", "old");
  TFileSeam Seam;
  Seam.Below().Linkat = [](int, const char*, int, const char*, int) {
    errno = EEXIST;
    return -1;
  };
  EXPECT_FILE_ERROR(Save("new"), "I/O error 17");
  EXPECT_EQ(Dir.Read("vorn"), "old");
  EXPECT_EQ(Dir.Names(), std::vector<std::string>{"vorn"});
}

// Where unnamed files are refused, a fresh name is made exclusively instead, with
// the same end.
// Without /proc, and on a kernel that does not let the opener name a file by its
// descriptor, the finished unnamed file gets no name: the save goes on with a named
// temporary file instead, and leaves nothing else behind.
TEST_F(AtomicWrite, WorksWhereTheUnnamedFileCannotBeNamed) {
  Dir.Write("vorn", "old");
  TFileSeam Seam;
  Seam.Below().Linkat = [](int, const char*, int, const char*, int) {
    errno = ENOENT;
    return -1;
  };
  Save("new");
  EXPECT_EQ(Seam.Calls(TFileOp::Linkat), 2);  // through /proc, then by the descriptor
  EXPECT_EQ(Dir.Read("vorn"), "new");
  EXPECT_EQ(Dir.Names(), std::vector<std::string>{"vorn"});
}

TEST_F(AtomicWrite, WorksWithoutUnnamedTemporaryFiles) {
  for (const int Errno : {EOPNOTSUPP, EISDIR, EINVAL}) {
    Dir.Write("vorn", "old");
    TFileSeam Seam;
    Seam.Fail(TFileOp::Openat, 2, Errno);
    Save("new");
    EXPECT_EQ(Seam.Calls(TFileOp::Openat), 3);
    EXPECT_EQ(Dir.Read("vorn"), "new");
    EXPECT_EQ(Dir.Names(), std::vector<std::string>{"vorn"});
  }
  // A failure after the name exists removes that name and nothing else.
  Dir.Write("vorn", "old");
  TFileSeam Seam;
  Seam.Fail(TFileOp::Write, 1, ENOSPC);
  Seam.Below().Openat = OpenatWithoutTmpfile();
  Taken = {"placeholder"};  // no name taken this time
  EXPECT_THROW(Save("new"), EFileError);
  EXPECT_EQ(Dir.Read("vorn"), "old");
  EXPECT_EQ(Dir.Names(), std::vector<std::string>{"vorn"});
}

TEST_F(AtomicWrite, ToleratesAFolderThatCannotBeSynced) {
  Dir.Write("vorn", "old");
  TFileSeam Seam;
  Seam.Fail(TFileOp::Fsync, 2, EINVAL);
  Save("new");
  EXPECT_TRUE(Seam.Fired());
  EXPECT_EQ(Dir.Read("vorn"), "new");
}

TEST_F(AtomicWrite, StillRequiresTheFileItselfToBeSynced) {
  Dir.Write("vorn", "old");
  TFileSeam Seam;
  Seam.Fail(TFileOp::Fsync, 1, EINVAL);
  EXPECT_THROW(Save("new"), EFileError);
  EXPECT_EQ(Dir.Read("vorn"), "old");
}

}  // namespace
