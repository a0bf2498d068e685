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
#include <utility>

class EFileError : public std::runtime_error {
 public:
  // Codes are errno values, or one of these for conditions without an errno.
  static constexpr int ShortWrite = -2;
  static constexpr int ProfileIsWordList = -3;  // the profile names the word list's own file
  static constexpr int ProfileInUse = -4;       // another run holds the profile's lock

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
  // An exclusive lock that dies with the descriptor: false when another holds it.
  // True without a lock where the filesystem has none.
  bool TryLock();
  // True when Name (after links) leads to this very file.
  bool IsNamed(const std::string& Name) const;
  void Close();
  int Release() { return std::exchange(Fd, -1); }  // for a new owner, unclosed

 private:
  int Fd;
};

// The existence test: the name exactly as typed, any kind of directory entry.
bool FileExists(const std::string& Name);
void DeleteFile(const std::string& Name);
// Gives the file Name the name NewName in the same folder unless that is taken;
// false (and nothing changed) when it is. Where the filesystem cannot rename without
// replacing, a hard link and an unlink do the same; where it has no hard links
// either, a complete copy is made under NewName and Name stays for the caller to
// replace.
bool MoveAsideWithoutReplacing(const std::string& Name, const std::string& NewName);
// True when both names lead (after links) to the same file; false when either is missing.
bool SameFile(const std::string& A, const std::string& B);
// Where the links of Name lead, or Name itself when it is no link.
std::string ResolveLinks(const std::string& Name);
// True when Name is a symbolic link whose chain ends at a missing file.
bool LeadsNowhere(const std::string& Name);

// Replaces the file Name by Size bytes so that a crash or a failure at any point
// leaves either the old contents or the new ones, never a mix, and a failure leaves
// no file of its own behind. A symbolic link is followed (also one that leads
// nowhere yet), and the file it names is replaced in its own folder; every call is
// made relative to that folder. The new file takes the old one's permission bits
// and owner where the filesystem keeps them. A file the user may not write is
// refused with the old one left as it was. The strategies (atomic replace, named
// temporary, in place) and what chooses between them are named in fileio.cpp.
inline const std::string TempPrefix = ".wordstrip-";
void WriteFileAtomically(const std::string& Name, const void* Data, std::size_t Size);

// Deletes the file Name (the file its links lead to; the links stay). Where the
// folder refuses, the file is rewritten in place with the Size bytes of Fresh
// instead; a file that is already gone is left so.
void EraseFile(const std::string& Name, const void* Fresh, std::size_t Size);

// Work among other people's files in a folder the caller has open (the importer's
// lists in their deck folders): every call is relative to the folder's descriptor
// DirFd and never follows a symbolic link in the last name, so a link planted there
// cannot send a write elsewhere.

// Whether the folder has an entry Name (a link counts as itself); its status in
// Status when given.
bool EntryExistsAt(int DirFd, const std::string& Name, struct stat* Status = nullptr);
// Makes the folder Name; true when this call made it, false when something is there.
bool MakeFolderAt(int DirFd, const std::string& Name);
// Opens the folder Name: a symbolic link there fails with ELOOP, anything else
// that is no folder with ENOTDIR.
TFile OpenFolderAt(int DirFd, const std::string& Name);
// Writes Size bytes as the new file Name, which must not be there yet (EEXIST, and
// nothing written, when it is). The bytes go into a file created exclusively under
// a private name (Prefix and six random characters), locked while it is written, so
// that another run can tell an abandoned one (TryLock succeeds on it); synced, then
// linked into place and the private name removed, the folder synced: a crash never
// leaves half a file under Name. Where the filesystem has no hard links, Name itself
// is created exclusively and written, and removed again on a failure.
void WriteNewFileAt(int DirFd, const std::string& Name, const std::string& Prefix, const void* Data,
                    std::size_t Size);
// Removes the file Name, or the empty folder Name with Folder; false when it cannot.
// For undoing what a failed command made: errors are the caller's to ignore.
bool RemoveAt(int DirFd, const std::string& Name, bool Folder = false);
// Removes what crashed runs of WriteNewFileAt with Prefix left in the folder: files
// named Prefix and six letters or digits that nobody holds locked. A file that
// another run is still writing is locked and stays, and so does every other name.
// Returns how many went.
int RemoveAbandonedAt(int DirFd, const std::string& Prefix);
