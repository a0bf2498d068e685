// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fileio.h"

#include <cerrno>
#include <optional>
#include <random>
#include <utility>

#include "core/fileops.h"

namespace {

// The call again while a signal interrupts it; any other failure is thrown.
template <typename TCall>
auto RetryOnEintr(TCall Call) {
  for (;;) {
    const auto Result = Call();
    if (Result >= 0) return Result;
    if (errno != EINTR) throw EFileError(errno);
  }
}

// All Count bytes with one call: a regular file takes the whole buffer unless the
// disk is full, so anything less is reported as a full disk.
template <typename TCall>
void WriteWhole(std::size_t Count, TCall Call) {
  if (Count == 0) return;
  if (static_cast<std::size_t>(RetryOnEintr(Call)) != Count)
    throw EFileError(EFileError::ShortWrite);
}

// The status of the open file, refused unless it is a regular one.
struct stat RegularFileStatus(const TFile& File) {
  struct stat Status {};
  if (FileOps.Fstat(File.Descriptor(), &Status) != 0) throw EFileError(errno);
  if (!S_ISREG(Status.st_mode)) throw EFileError(EACCES);
  return Status;
}

// Names tried before giving up: a free one is found at the first try unless
// something in the folder keeps taking them.
constexpr int MaxTries = 1000;

// "dir/" of "dir/vorn", "" of "vorn": what a name in the same folder starts with.
std::string FolderPart(const std::string& Name) {
  const auto Slash = Name.rfind('/');
  return Slash == std::string::npos ? std::string() : Name.substr(0, Slash + 1);
}

// Six random characters from the system's random device for every name, not from
// the drill's seeded generator, so that two copies of the program (or a forked
// child) never walk the same sequence of names.
std::string RandomTempName() {
  static constexpr char Letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device Source;
  std::uniform_int_distribution<std::size_t> Pick(0, sizeof Letters - 2);
  std::string Name = TempPrefix;
  for (int I = 0; I < 6; ++I) Name += Letters[Pick(Source)];
  return Name;
}

// The folder refuses new files, though a file in it may still be writable.
bool IsFolderRefusal(int Code) { return Code == EACCES || Code == EPERM || Code == EROFS; }

// How kernels and filesystems without O_TMPFILE answer it.
bool IsUnsupported(int Code) {
  return Code == EOPNOTSUPP || Code == EISDIR || Code == EINVAL || Code == ENOSYS;
}

// The file a save replaces: the name itself, or the file its links lead to. A link
// that leads nowhere is replaced like a missing file.
struct TTarget {
  std::string Name;
  bool Exists = false;
};

TTarget FindTarget(const std::string& Name) {
  struct stat Status {};
  if (FileOps.Lstat(Name.c_str(), &Status) != 0) {
    if (errno == ENOENT) return {Name, false};
    throw EFileError(errno);
  }
  if (!S_ISLNK(Status.st_mode)) return {Name, true};
  char* Resolved = FileOps.Realpath(Name.c_str(), nullptr);
  if (Resolved == nullptr) {
    if (errno == ENOENT) return {Name, false};
    throw EFileError(errno);
  }
  TTarget Target{Resolved, true};
  std::free(Resolved);
  return Target;
}

// A file under a fresh name of the pattern, created exclusively: never one that
// was there before, never through a planted link.
TFile CreateNamedTemporary(int DirFd, const std::string& Folder, mode_t Mode, std::string& Temp) {
  for (int Try = 0; Try < MaxTries; ++Try) {
    const std::string Name = RandomTempName();
    try {
      TFile File(DirFd, Name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK, Mode);
      Temp = Folder + Name;
      return File;
    } catch (const EFileError& Error) {
      if (Error.Code() != EEXIST) throw;
    }
  }
  throw EFileError(EEXIST);
}

// This save's temporary file: unnamed where the filesystem can make one, so that a
// crash before it is complete leaves nothing behind; otherwise named (Temp is set).
TFile OpenTemporary(int DirFd, const std::string& Folder, mode_t Mode, std::string& Temp) {
  try {
    return TFile(DirFd, ".", O_TMPFILE | O_WRONLY, Mode);
  } catch (const EFileError& Error) {
    if (!IsUnsupported(Error.Code())) throw;
  }
  return CreateNamedTemporary(DirFd, Folder, Mode, Temp);
}

// Gives the finished unnamed file a fresh name of the pattern in its folder.
std::string LinkIntoFolder(const TFile& File, int DirFd, const std::string& Folder) {
  const std::string Source = "/proc/self/fd/" + std::to_string(File.Descriptor());
  for (int Try = 0; Try < MaxTries; ++Try) {
    const std::string Name = RandomTempName();
    if (FileOps.Linkat(AT_FDCWD, Source.c_str(), DirFd, Name.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return Folder + Name;
    if (errno != EEXIST) throw EFileError(errno);
  }
  throw EFileError(EEXIST);
}

// For a folder that takes no new files: the bytes go into the file itself, all in
// one write, so only a crash during that one write can leave a mix.
void WriteInPlace(const std::string& Name, const void* Data, std::size_t Size, int FolderError) {
  std::optional<TFile> File;
  try {
    File.emplace(Name, O_WRONLY | O_NONBLOCK | O_NOCTTY);
  } catch (const EFileError&) {
    throw EFileError(FolderError);  // the folder's refusal is what the user must fix
  }
  const struct stat Status = RegularFileStatus(*File);
  File->WriteAllAt(Data, Size, 0);
  const auto Length = static_cast<off_t>(Size);
  if (Status.st_size > Length && FileOps.Ftruncate(File->Descriptor(), Length) != 0)
    throw EFileError(errno);
  File->Sync();
  File->Close();
}

}  // namespace

const TFileOps SystemFileOps = {
#define WORDSTRIP_SYSTEM_FILE_OP(Name, Call, Result, Params, Args) \
  [] Params -> Result { return Call Args; },
    WORDSTRIP_FILE_OPS(WORDSTRIP_SYSTEM_FILE_OP)
#undef WORDSTRIP_SYSTEM_FILE_OP
};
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
    case ENOSPC:
    case EDQUOT:
    case ShortWrite:
      return "Disk full";
    case ProfileIsWordList:
      return "Profile is the database file";
    default:
      return "I/O error " + std::to_string(Code);
  }
}

TFile::TFile(const std::string& Name, int Flags, mode_t Mode)
    : Fd(RetryOnEintr([&] { return FileOps.Open(Name.c_str(), Flags | O_CLOEXEC, Mode); })) {}

TFile::TFile(int DirFd, const std::string& Name, int Flags, mode_t Mode)
    : Fd(RetryOnEintr(
          [&] { return FileOps.Openat(DirFd, Name.c_str(), Flags | O_CLOEXEC, Mode); })) {}

TFile::TFile(TFile&& Other) noexcept : Fd(std::exchange(Other.Fd, -1)) {}

TFile::~TFile() {
  if (Fd >= 0) FileOps.Close(Fd);
}

std::size_t TFile::Read(void* Buffer, std::size_t Count) {
  return static_cast<std::size_t>(RetryOnEintr([&] { return FileOps.Read(Fd, Buffer, Count); }));
}

void TFile::WriteAll(const void* Buffer, std::size_t Count) {
  WriteWhole(Count, [&] { return FileOps.Write(Fd, Buffer, Count); });
}

void TFile::WriteAllAt(const void* Buffer, std::size_t Count, off_t Offset) {
  WriteWhole(Count, [&] { return FileOps.Pwrite(Fd, Buffer, Count, Offset); });
}

void TFile::Sync(bool AllowUnsupported) {
  if (FileOps.Fsync(Fd) != 0 && !(AllowUnsupported && errno == EINVAL)) throw EFileError(errno);
}

void TFile::RequireRegularFile() { RegularFileStatus(*this); }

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

bool RenameWithoutReplacing(const std::string& From, const std::string& To) {
  if (FileOps.Renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) throw EFileError(errno);
  // A filesystem without the flag: a second name made exclusively, then the first one
  // removed.
  if (FileOps.Link(From.c_str(), To.c_str()) != 0) {
    if (errno == EEXIST) return false;
    throw EFileError(errno);
  }
  DeleteFile(From);
  return true;
}

bool SameFile(const std::string& A, const std::string& B) {
  // False for a name that leads nowhere: there is no file to share.
  const auto Find = [](const std::string& Name, struct stat& Status) {
    if (FileOps.Stat(Name.c_str(), &Status) == 0) return true;
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw EFileError(errno);
  };
  struct stat First {};
  struct stat Second {};
  if (!Find(A, First) || !Find(B, Second)) return false;
  return First.st_dev == Second.st_dev && First.st_ino == Second.st_ino;
}

std::string ResolveLinks(const std::string& Name) { return FindTarget(Name).Name; }

void WriteFileAtomically(const std::string& Name, const void* Data, std::size_t Size) {
  const TTarget Target = FindTarget(Name);
  // The user's right to change the file is checked on the file itself, as the kernel
  // sees it; the rename alone would only ask the folder.
  std::optional<struct stat> Old;
  if (Target.Exists) {
    TFile Check(Target.Name, O_WRONLY | O_NONBLOCK | O_NOCTTY);
    Old = RegularFileStatus(Check);
    Check.Close();
  }
  const std::string Folder = FolderPart(Target.Name);
  const std::string FolderName = Folder.empty()       ? "."
                                 : Folder.size() == 1 ? Folder
                                                      : Folder.substr(0, Folder.size() - 1);
  std::optional<TFile> Dir;
  std::optional<TFile> File;
  std::string Temp;  // the temporary file's name, once it has one
  try {
    Dir.emplace(FolderName, O_RDONLY | O_DIRECTORY);
    // Private until it takes the old file's bits.
    File.emplace(OpenTemporary(Dir->Descriptor(), Folder, Old ? 0600 : 0666, Temp));
  } catch (const EFileError& Error) {
    if (!Old || !IsFolderRefusal(Error.Code())) throw;
    if (Dir) Dir->Close();
    WriteInPlace(Target.Name, Data, Size, Error.Code());
    return;
  }
  try {
    File->WriteAll(Data, Size);
    if (Old) {
      // The owner first: changing it may clear the set-id bits that the mode restores.
      if (FileOps.Fchown(File->Descriptor(), Old->st_uid, Old->st_gid) != 0 && errno != EPERM)
        throw EFileError(errno);
      if (FileOps.Fchmod(File->Descriptor(), Old->st_mode & 07777) != 0) throw EFileError(errno);
    }
    File->Sync();
    if (Temp.empty()) Temp = LinkIntoFolder(*File, Dir->Descriptor(), Folder);
    File->Close();
    RenameFile(Temp, Target.Name);
  } catch (const EFileError&) {
    // Only the name this save made; best effort, the first error is the one to report.
    if (!Temp.empty()) FileOps.Unlink(Temp.c_str());
    throw;
  }
  // The new contents are in place; syncing the folder makes the rename survive a
  // power cut. Some filesystems cannot sync a folder and answer EINVAL.
  Dir->Sync(/*AllowUnsupported=*/true);
  Dir->Close();
}
