// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fileio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

int SystemOpen(const char* Path, int Flags, mode_t Mode) { return ::open(Path, Flags, Mode); }

std::string FolderOf(const std::string& Name) {
  const auto Slash = Name.rfind('/');
  if (Slash == std::string::npos) return ".";
  if (Slash == 0) return "/";
  return Name.substr(0, Slash);
}

}  // namespace

const TFileOps SystemFileOps = {SystemOpen, ::read,  ::write,  ::fsync,
                                ::rename,   ::close, ::unlink, ::lstat};
TFileOps FileOps = SystemFileOps;

EFileError::EFileError(int Code) : std::runtime_error(TextFor(Code)), ErrorCode(Code) {}

std::string EFileError::TextFor(int Code) {
  switch (Code) {
    case ENOENT:
      return "File not found";
    case ENAMETOOLONG:
    case EINVAL:
      return "Invalid filename";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return "File access denied";
    case ReadPastEnd:
      return "Read beyond end of file";
    case ENOSPC:
    case EDQUOT:
    case ShortWrite:
      return "Disk full";
    default:
      return "I/O error " + std::to_string(Code);
  }
}

TFile::TFile(const std::string& Name, int Flags, mode_t Mode) {
  do Fd = FileOps.Open(Name.c_str(), Flags | O_CLOEXEC, Mode);
  while (Fd < 0 && errno == EINTR);
  if (Fd < 0) throw EFileError(errno);
}

TFile::~TFile() {
  if (Fd >= 0) FileOps.Close(Fd);
}

std::size_t TFile::Read(void* Buffer, std::size_t Count) {
  ssize_t Got;
  do Got = FileOps.Read(Fd, Buffer, Count);
  while (Got < 0 && errno == EINTR);
  if (Got < 0) throw EFileError(errno);
  return static_cast<std::size_t>(Got);
}

void TFile::WriteAll(const void* Buffer, std::size_t Count) {
  if (Count == 0) return;
  ssize_t Put;
  do Put = FileOps.Write(Fd, Buffer, Count);
  while (Put < 0 && errno == EINTR);
  if (Put < 0) throw EFileError(errno);
  // A regular file takes the whole buffer unless the disk is full.
  if (static_cast<std::size_t>(Put) != Count) throw EFileError(EFileError::ShortWrite);
}

void TFile::Sync(bool AllowUnsupported) {
  if (FileOps.Fsync(Fd) != 0 && !(AllowUnsupported && errno == EINVAL)) throw EFileError(errno);
}

void TFile::RequireRegularFile() {
  struct stat Status {};
  if (::fstat(Fd, &Status) != 0) throw EFileError(errno);
  if (!S_ISREG(Status.st_mode)) throw EFileError(EACCES);
}

void TFile::Close() {
  const int Closing = Fd;
  Fd = -1;  // closed even when close() fails: retrying it could close a reused descriptor
  if (FileOps.Close(Closing) != 0 && errno != EINTR) throw EFileError(errno);
}

bool FileExists(const std::string& Name) {
  struct stat Status {};
  if (FileOps.Lstat(Name.c_str(), &Status) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  throw EFileError(errno);
}

void DeleteFile(const std::string& Name) {
  if (FileOps.Unlink(Name.c_str()) != 0) throw EFileError(errno);
}

void RenameFile(const std::string& From, const std::string& To) {
  if (FileOps.Rename(From.c_str(), To.c_str()) != 0) throw EFileError(errno);
}

void WriteFileAtomically(const std::string& Name, const void* Data, std::size_t Size) {
  const std::string Temp = Name + TempSuffix;
  try {
    // O_TRUNC reuses a temporary file left by a crash; O_NOFOLLOW keeps a planted
    // link from redirecting the write, O_NONBLOCK a planted FIFO from hanging it.
    TFile File(Temp, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK);
    File.WriteAll(Data, Size);
    File.Sync();
    File.Close();
    RenameFile(Temp, Name);
  } catch (const EFileError&) {
    FileOps.Unlink(Temp.c_str());  // best effort: the first error is the one to report
    throw;
  }
  // The new contents are in place; syncing the folder makes the rename survive a
  // power cut. Some filesystems cannot sync a folder and answer EINVAL.
  TFile Folder(FolderOf(Name), O_RDONLY | O_DIRECTORY);
  Folder.Sync(/*AllowUnsupported=*/true);
  Folder.Close();
}
