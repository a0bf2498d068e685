// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checked file operations. Every POSIX call is tested at once; a failure throws
// EFileError, which each window command catches at its edge to show the error box.
//
// All calls go through FileOps, a table of function pointers that tests replace
// to make any single operation fail with a chosen errno or come up short.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <stdexcept>
#include <string>

class EFileError : public std::runtime_error {
 public:
  // Codes are errno values, or one of these for conditions without an errno.
  static constexpr int ReadPastEnd = -1;
  static constexpr int ShortWrite = -2;

  explicit EFileError(int Code);
  int Code() const { return ErrorCode; }
  static std::string TextFor(int Code);  // the error box's text, without the full stop

 private:
  int ErrorCode;
};

struct TFileOps {
  int (*Open)(const char* Path, int Flags, mode_t Mode);
  ssize_t (*Read)(int Fd, void* Buffer, std::size_t Count);
  ssize_t (*Write)(int Fd, const void* Buffer, std::size_t Count);
  int (*Fsync)(int Fd);
  int (*Rename)(const char* From, const char* To);
  int (*Close)(int Fd);
  int (*Unlink)(const char* Path);
  int (*Lstat)(const char* Path, struct stat* Status);
};

extern const TFileOps SystemFileOps;
extern TFileOps FileOps;  // what the core calls; SystemFileOps unless a test swapped entries

// An open file descriptor that is closed on every path; Close() reports errors,
// the destructor (reached only when something already failed) does not.
class TFile {
 public:
  TFile(const std::string& Name, int Flags, mode_t Mode = 0666);
  ~TFile();
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  std::size_t Read(void* Buffer, std::size_t Count);  // 0 at the end of the file
  void WriteAll(const void* Buffer, std::size_t Count);
  void Sync(bool AllowUnsupported = false);  // EINVAL tolerated where asked
  // Refuses anything but a regular file (after links) with "File access denied", as
  // for a folder: a FIFO or a device may block, never end, or give different bytes
  // to each reader.
  void RequireRegularFile();
  void Close();

 private:
  int Fd;
};

// The existence test: the name exactly as typed, any kind of directory entry.
bool FileExists(const std::string& Name);
void DeleteFile(const std::string& Name);
void RenameFile(const std::string& From, const std::string& To);

// Replaces the file Name by Size bytes so that a crash or a failure at any point
// leaves either the old contents or the new ones, never a mix: the bytes go to
// Name + TempSuffix, are synced, and the temporary file is renamed over Name.
inline const std::string TempSuffix = ".tmp";
void WriteFileAtomically(const std::string& Name, const void* Data, std::size_t Size);
