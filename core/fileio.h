// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checked file operations. Every POSIX call is tested at once; a failure throws
// EFileError, which each window command catches at its edge to show the error box.
// The system calls themselves go through the seam in core/fileops.h.

#include <sys/types.h>

#include <cstddef>
#include <stdexcept>
#include <string>

class EFileError : public std::runtime_error {
 public:
  // Codes are errno values, or one of these for conditions without an errno.
  static constexpr int ShortWrite = -2;
  static constexpr int ProfileIsWordList = -3;  // the profile names the word list's own file

  explicit EFileError(int Code);
  int Code() const { return ErrorCode; }
  static std::string TextFor(int Code);  // the error box's text, without the full stop

 private:
  int ErrorCode;
};

// An open file descriptor that is closed on every path; Close() reports errors,
// the destructor (reached only when something already failed) does not.
class TFile {
 public:
  TFile(const std::string& Name, int Flags, mode_t Mode = 0666);
  TFile(int DirFd, const std::string& Name, int Flags, mode_t Mode);  // openat
  TFile(TFile&& Other) noexcept;
  ~TFile();
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  int Descriptor() const { return Fd; }
  std::size_t Read(void* Buffer, std::size_t Count);  // 0 at the end of the file
  void WriteAll(const void* Buffer, std::size_t Count);
  void WriteAllAt(const void* Buffer, std::size_t Count, off_t Offset);  // one pwrite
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
// Renames From to To unless To exists; false (and nothing changed) when it does.
// Where the filesystem cannot rename without replacing, a hard link and an unlink
// do the same.
bool RenameWithoutReplacing(const std::string& From, const std::string& To);
// True when both names lead (after links) to the same file; false when either is missing.
bool SameFile(const std::string& A, const std::string& B);
// Where the links of Name lead; Name itself when it is no link or its link leads nowhere.
std::string ResolveLinks(const std::string& Name);

// Replaces the file Name by Size bytes so that a crash or a failure at any point
// leaves either the old contents or the new ones, never a mix. The bytes go to a
// file of this save's own, made in the folder of the file being replaced (an
// unnamed O_TMPFILE given a name of TempPrefix and six random characters only once
// it is complete, or such a name created exclusively); it takes the old file's
// permission bits and owner, is synced, and is renamed over the old file. A
// symbolic link is followed, and the file it names is replaced in its own folder.
// A file the user may not write is refused with the old one left as it was. Where
// the folder refuses new files but the old file itself may be written, the bytes
// are written into it in place with one write.
inline const std::string TempPrefix = ".wordstrip-";
void WriteFileAtomically(const std::string& Name, const void* Data, std::size_t Size);
