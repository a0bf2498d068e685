// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the core and window tests: a scratch folder, a host that
// records what the core asked of the windows, injected file faults, and the start
// of a run (word list and profile loaded) in one call.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/common.h"
#include "core/profile.h"

class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::filesystem::path& Path() const { return Root; }
  std::string File(const std::string& Name) const { return (Root / Name).string(); }
  void Write(const std::string& Name, const std::string& Bytes) const;
  std::string Read(const std::string& Name) const;
  bool Exists(const std::string& Name) const;
  std::vector<std::string> Names() const;  // every entry of the folder, sorted

 private:
  std::filesystem::path Root;
};

class TRecordingHost : public THost {
 public:
  void ShowMessage(const std::string& Text) override { Messages.push_back(Text); }
  void EndProgram() override { ++EndRequests; }

  std::vector<std::string> Messages;
  int EndRequests = 0;
};

// Puts the system calls back into FileOps when it goes, whatever a test swapped in.
class TFileOpsGuard {
 public:
  TFileOpsGuard() = default;
  ~TFileOpsGuard();
  TFileOpsGuard(const TFileOpsGuard&) = delete;
  TFileOpsGuard& operator=(const TFileOpsGuard&) = delete;
};

// One for each entry of FileOps.
enum class TFileOp {
  Open,
  Openat,
  Read,
  Write,
  Pwrite,
  Fsync,
  Rename,
  Renameat2,
  Link,
  Linkat,
  Close,
  Unlink,
  Lstat,
  Stat,
  Fstat,
  Fchmod,
  Fchown,
  Ftruncate,
  Realpath
};
inline constexpr TFileOp AllFileOps[] = {
    TFileOp::Open,   TFileOp::Openat, TFileOp::Read,      TFileOp::Write,   TFileOp::Pwrite,
    TFileOp::Fsync,  TFileOp::Rename, TFileOp::Renameat2, TFileOp::Link,    TFileOp::Linkat,
    TFileOp::Close,  TFileOp::Unlink, TFileOp::Lstat,     TFileOp::Stat,    TFileOp::Fstat,
    TFileOp::Fchmod, TFileOp::Fchown, TFileOp::Ftruncate, TFileOp::Realpath};
const char* FileOpName(TFileOp Op);

// Makes call number OnCall (counted from 1) of one file operation fail with Errno
// while the object lives; every other call goes to the system. With Errno ==
// ShortTransfer a Write puts down one byte less than asked (none of a single byte)
// and a Read reports the end of the file, the way a full disk or a truncated file
// answers (a Pwrite likewise). OnCall 0 never fails and only counts the calls. One
// fault at a time.
class TFileFault {
 public:
  static constexpr int ShortTransfer = -1000;

  TFileFault(TFileOp Op, int Errno, int OnCall = 1);
  ~TFileFault();
  TFileFault(const TFileFault&) = delete;
  TFileFault& operator=(const TFileFault&) = delete;

  int Calls() const;  // calls of Op so far, the failed one included
  bool Fired() const { return Calls() >= OnCallNo; }

 private:
  int OnCallNo;
  TFileOpsGuard Guard;
};

// The start of a run as the run command makes it, in a scratch folder: a fresh
// state, the recording host, a seeded generator, then the word list "words.txt"
// and (when given) the profile "vorn" written and loaded. Undone when it goes.
class TTrainingFixture {
 public:
  TTrainingFixture();
  ~TTrainingFixture();
  TTrainingFixture(const TTrainingFixture&) = delete;
  TTrainingFixture& operator=(const TTrainingFixture&) = delete;

  // True when both loads succeeded. A missing Profile leaves no file, so a new one is made.
  bool Load(const std::string& WordList, const std::optional<std::string>& Profile,
            TModeButton Mode = TModeButton::RadioButton1);
  std::string WordListPath() const { return Dir.File("words.txt"); }
  std::string ProfilePath() const { return Dir.File("vorn"); }
  std::string ProfileBytes() const { return Dir.Read("vorn"); }
  // Current score of entry EntryNo, wherever the ranking has put its item.
  std::uint8_t ScoreOf(int EntryNo) const;

  TTempDir Dir;
  TRecordingHost Host;

 private:
  TFileOpsGuard Guard;
};
