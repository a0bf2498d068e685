// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fileio.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <optional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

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
constexpr std::string_view NameLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t RandomLetters = 6;

std::string RandomNameWith(const std::string& Prefix) {
  std::random_device Source;
  std::uniform_int_distribution<std::size_t> Pick(0, NameLetters.size() - 1);
  std::string Name = Prefix;
  for (std::size_t I = 0; I < RandomLetters; ++I) Name += NameLetters[Pick(Source)];
  return Name;
}

// The folder refuses new files, though a file in it may still be writable.
bool IsFolderRefusal(int Code) { return Code == EACCES || Code == EPERM || Code == EROFS; }

// How kernels and filesystems without O_TMPFILE answer it.
bool IsUnsupported(int Code) {
  return Code == EOPNOTSUPP || Code == EISDIR || Code == EINVAL || Code == ENOSYS;
}

// How a filesystem that keeps no owners or permission bits (FAT) answers a change of
// them, and how the kernel refuses to give a file away to another user.
bool KeepsNoOwnerOrMode(int Code) {
  return Code == EPERM || Code == ENOSYS || Code == EOPNOTSUPP || Code == EINVAL;
}

// Links followed before giving up, as the kernel does.
constexpr int MaxLinkDepth = 40;

// The file a save replaces: the name itself, or the file its links lead to (Exists
// false when they lead nowhere: then a save makes it where they lead).
struct TTarget {
  std::string Name;
  bool Exists = false;
};

// Where the link Name leads, as a name relative to the same current folder.
std::string LinkDestination(const std::string& Name) {
  std::string Destination(PATH_MAX, '\0');
  const ssize_t Length = FileOps.Readlink(Name.c_str(), Destination.data(), Destination.size());
  if (Length < 0) throw EFileError(errno);
  Destination.resize(static_cast<std::size_t>(Length));
  return Destination.front() == '/' ? Destination : FolderPart(Name) + Destination;
}

TTarget FindTarget(const std::string& Name) {
  std::string Current = Name;
  for (int Depth = 0; Depth <= MaxLinkDepth; ++Depth) {
    struct stat Status {};
    if (FileOps.Lstat(Current.c_str(), &Status) != 0) {
      if (errno == ENOENT) return {Current, false};
      throw EFileError(errno);
    }
    if (!S_ISLNK(Status.st_mode)) return {Current, true};
    Current = LinkDestination(Current);
  }
  throw EFileError(ELOOP);
}

// A file's folder, open, and the file's name in it. Every call of a save, a backup or
// an erasure is made relative to the folder's descriptor: a path near PATH_MAX works
// like a short one, and no temporary name is ever joined to a long path.
struct TInFolder {
  TFile Dir;
  std::string Name;
};

std::string FolderOf(const std::string& Name) {
  const std::string Folder = FolderPart(Name);
  if (Folder.empty()) return ".";
  return Folder.size() == 1 ? Folder : Folder.substr(0, Folder.size() - 1);
}

TInFolder OpenFolderOf(const std::string& Name) {
  return {TFile(FolderOf(Name), O_RDONLY | O_DIRECTORY), Name.substr(FolderPart(Name).size())};
}

// A file under a fresh name, Prefix and random letters, created exclusively:
// never one that was there before, never through a planted link.
TFile CreateNamedTemporary(int DirFd, const std::string& Prefix, mode_t Mode, std::string& Temp) {
  for (int Try = 0; Try < MaxTries; ++Try) {
    const std::string Name = RandomNameWith(Prefix);
    try {
      TFile File(DirFd, Name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK, Mode);
      Temp = Name;
      return File;
    } catch (const EFileError& Error) {
      if (Error.Code() != EEXIST) throw;
    }
  }
  throw EFileError(EEXIST);
}

// Gives the finished unnamed file a fresh name of the pattern in its folder: through
// /proc/self/fd, or where there is no /proc (ENOENT) by the descriptor itself, which
// newer kernels allow the file's opener. False when neither can name it.
bool NameUnnamedFile(const TFile& File, int DirFd, std::string& Temp) {
  const std::string Source = "/proc/self/fd/" + std::to_string(File.Descriptor());
  for (int Try = 0; Try < MaxTries; ++Try) {
    const std::string Name = RandomNameWith(TempPrefix);
    int Linked = FileOps.Linkat(AT_FDCWD, Source.c_str(), DirFd, Name.c_str(), AT_SYMLINK_FOLLOW);
    if (Linked != 0 && errno == ENOENT)
      Linked = FileOps.Linkat(File.Descriptor(), "", DirFd, Name.c_str(), AT_EMPTY_PATH);
    if (Linked == 0) {
      Temp = Name;
      return true;
    }
    if (errno == ENOENT || errno == EPERM || errno == EINVAL || errno == EOPNOTSUPP) return false;
    if (errno != EEXIST) throw EFileError(errno);
  }
  throw EFileError(EEXIST);
}

// The bytes into an open file itself, all in one write, cut to their length: only a
// crash during that one write can leave a mix.
void WriteInto(TFile& File, const void* Data, std::size_t Size) {
  const struct stat Status = RegularFileStatus(File);
  File.WriteAllAt(Data, Size, 0);
  const auto Length = static_cast<off_t>(Size);
  if (Status.st_size > Length && FileOps.Ftruncate(File.Descriptor(), Length) != 0)
    throw EFileError(errno);
  File.Sync();
  File.Close();
}

// Opens the existing file Name for writing in place; a failure reports Refusal, the
// folder's answer, which is what the user must fix.
TFile OpenForWritingInPlace(int DirFd, const std::string& Name, int Refusal) {
  try {
    return TFile(DirFd, Name, O_WRONLY | O_NONBLOCK | O_NOCTTY, 0);
  } catch (const EFileError&) {
    throw EFileError(Refusal);
  }
}

// One save: where it goes and what it writes.
struct TSave {
  const TInFolder& Target;
  const std::optional<struct stat>& Old;  // the file it replaces, if any
  const void* Data;
  std::size_t Size;
  int Refusal = 0;  // the folder's answer, once it refused a new file
};

// What a strategy made of the save: done; next, when the filesystem cannot take
// part in it (the next strategy may); or refused, when the folder takes no new
// file or will not let it replace the old one (only the old file itself is left
// to write). A failure of any other kind is thrown.
enum class TStep { Done, Next, Refused };

// A new file that the folder refuses: refused where there is an old file to
// write in place instead; thrown otherwise.
TStep RefusedBy(TSave& Save, const EFileError& Error) {
  if (!Save.Old || !IsFolderRefusal(Error.Code())) throw Error;
  Save.Refusal = Error.Code();
  return TStep::Refused;
}

// The new file's bytes, the old file's owner and mode, synced.
void FillNewFile(TFile& File, const TSave& Save) {
  File.WriteAll(Save.Data, Save.Size);
  if (Save.Old) {
    // The owner first: changing it may clear the set-id bits that the mode restores.
    if (FileOps.Fchown(File.Descriptor(), Save.Old->st_uid, Save.Old->st_gid) != 0 &&
        !KeepsNoOwnerOrMode(errno))
      throw EFileError(errno);
    if (FileOps.Fchmod(File.Descriptor(), Save.Old->st_mode & 07777) != 0 &&
        !KeepsNoOwnerOrMode(errno))
      throw EFileError(errno);
  }
  File.Sync();
}

// The finished file, under its temporary name Temp, renamed over the old one.
TStep RenameIntoPlace(TFile& File, const std::string& Temp, TSave& Save) {
  const int DirFd = Save.Target.Dir.Descriptor();
  File.Close();
  if (FileOps.Renameat(DirFd, Temp.c_str(), DirFd, Save.Target.Name.c_str()) != 0) {
    const int Code = errno;
    // EPERM: a sticky folder keeps others from replacing its owner's files.
    if (!Save.Old || Code != EPERM) throw EFileError(Code);
    FileOps.Unlinkat(DirFd, Temp.c_str(), 0);
    Save.Refusal = Code;
    return TStep::Refused;
  }
  return TStep::Done;
}

mode_t NewFileMode(const TSave& Save) {
  return Save.Old ? 0600 : 0666;  // private until it takes the old file's bits
}

// An unnamed file (O_TMPFILE) written and synced, named only once complete, then
// renamed over the old file: a crash at any moment leaves the old file and nothing
// else. Needs O_TMPFILE and /proc (or the kernel's naming by descriptor).
TStep SaveByUnnamedFile(TSave& Save) {
  const int DirFd = Save.Target.Dir.Descriptor();
  std::optional<TFile> File;
  try {
    File.emplace(DirFd, ".", O_TMPFILE | O_WRONLY, NewFileMode(Save));
  } catch (const EFileError& Error) {
    if (IsUnsupported(Error.Code())) return TStep::Next;
    return RefusedBy(Save, Error);
  }
  std::string Temp;  // the name it is given, once it has one
  try {
    FillNewFile(*File, Save);
    if (!NameUnnamedFile(*File, DirFd, Temp)) return TStep::Next;  // the unnamed file simply goes
    return RenameIntoPlace(*File, Temp, Save);
  } catch (const EFileError&) {
    // Only the name this save made; best effort, the first error is the one to report.
    if (!Temp.empty()) FileOps.Unlinkat(DirFd, Temp.c_str(), 0);
    throw;
  }
}

// The same with a file created under a fresh name from the start, where the
// filesystem has no unnamed files (FAT, exFAT and most FUSE filesystems answer
// EOPNOTSUPP) or they cannot be named: a crash may leave that one file behind.
TStep SaveByNamedTemporary(TSave& Save) {
  const int DirFd = Save.Target.Dir.Descriptor();
  std::string Temp;
  std::optional<TFile> File;
  try {
    File.emplace(CreateNamedTemporary(DirFd, TempPrefix, NewFileMode(Save), Temp));
  } catch (const EFileError& Error) {
    return RefusedBy(Save, Error);
  }
  try {
    FillNewFile(*File, Save);
    return RenameIntoPlace(*File, Temp, Save);
  } catch (const EFileError&) {
    FileOps.Unlinkat(DirFd, Temp.c_str(), 0);  // best effort, as above
    throw;
  }
}

// The bytes written into the old file itself, where the folder takes no new file
// (EACCES, EPERM, EROFS) or will not let this user replace the old one (a sticky
// folder and someone else's file) but the file itself may be written.
TStep SaveInPlace(TSave& Save) {
  TFile File = OpenForWritingInPlace(Save.Target.Dir.Descriptor(), Save.Target.Name, Save.Refusal);
  WriteInto(File, Save.Data, Save.Size);
  return TStep::Done;
}

// The strategies of a save, in the order they are tried. Each decides by the error
// with which a filesystem or a folder says that it cannot take part, never by
// guessing the filesystem.
enum class TSaveStrategy { AtomicReplace, NamedTemporary, InPlace };
struct TStrategy {
  TSaveStrategy Name;
  TStep (*Run)(TSave&);
};
constexpr std::array<TStrategy, 3> SaveStrategies = {{
    {TSaveStrategy::AtomicReplace, SaveByUnnamedFile},
    {TSaveStrategy::NamedTemporary, SaveByNamedTemporary},
    {TSaveStrategy::InPlace, SaveInPlace},
}};

// The fallback policy: a strategy that cannot take part hands the save to the
// next; a folder that refuses a new file leaves only the old file to write, in
// place. Returns the strategy that saved.
TSaveStrategy Save(TSave& Job) {
  std::size_t Next = 0;
  while (Next < SaveStrategies.size()) {
    const TStrategy& Strategy = SaveStrategies[Next];
    switch (Strategy.Run(Job)) {
      case TStep::Done:
        return Strategy.Name;
      case TStep::Next:
        ++Next;
        break;
      case TStep::Refused:
        Next = SaveStrategies.size() - 1;  // in place
        if (Strategy.Name == TSaveStrategy::InPlace) throw EFileError(Job.Refusal);
        break;
    }
  }
  throw EFileError(Job.Refusal);  // not reached: writing in place is done or thrown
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
    case ProfileInUse:
      return "Profile is open in another window";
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

bool TFile::TryLock() {
  for (;;) {
    if (FileOps.Flock(Fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    // A filesystem that cannot lock: the run goes on unguarded, as it did before locks.
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return true;
    if (errno != EINTR) throw EFileError(errno);
  }
}

bool TFile::IsNamed(const std::string& Name) const {
  struct stat Open {};
  struct stat Named {};
  if (FileOps.Fstat(Fd, &Open) != 0) throw EFileError(errno);
  if (FileOps.Stat(Name.c_str(), &Named) != 0) {
    if (errno == ENOENT) return false;
    throw EFileError(errno);
  }
  return Open.st_dev == Named.st_dev && Open.st_ino == Named.st_ino;
}

bool FileExists(const std::string& Name) {
  struct stat Status {};
  if (FileOps.Lstat(Name.c_str(), &Status) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  throw EFileError(errno);
}

void DeleteFile(const std::string& Name) {
  if (FileOps.Unlinkat(AT_FDCWD, Name.c_str(), 0) != 0) throw EFileError(errno);
}

bool MoveAsideWithoutReplacing(const std::string& Name, const std::string& NewName) {
  TInFolder From = OpenFolderOf(Name);
  const int DirFd = From.Dir.Descriptor();
  const std::string To = NewName.substr(FolderPart(NewName).size());
  if (FileOps.Renameat2(DirFd, From.Name.c_str(), DirFd, To.c_str(), RENAME_NOREPLACE) == 0) {
    From.Dir.Close();
    return true;
  }
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) throw EFileError(errno);
  // A filesystem without the flag: a second name made exclusively, then the first one
  // removed.
  if (FileOps.Linkat(DirFd, From.Name.c_str(), DirFd, To.c_str(), 0) == 0) {
    if (FileOps.Unlinkat(DirFd, From.Name.c_str(), 0) != 0) throw EFileError(errno);
    From.Dir.Close();
    return true;
  }
  if (errno == EEXIST) return false;
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK)
    throw EFileError(errno);
  // Nor hard links (FAT, exFAT): a copy under the new name, made exclusively and
  // complete before it counts; the file itself stays for the caller to replace.
  TFile Source(DirFd, From.Name, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  const struct stat Status = RegularFileStatus(Source);
  std::optional<TFile> Copy;
  try {
    Copy.emplace(DirFd, To, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK, 0600);
  } catch (const EFileError& Error) {
    if (Error.Code() == EEXIST) return false;
    throw;
  }
  try {
    std::array<char, 64 * 1024> Buffer{};
    for (std::size_t Got; (Got = Source.Read(Buffer.data(), Buffer.size())) != 0;)
      Copy->WriteAll(Buffer.data(), Got);
    if (FileOps.Fchmod(Copy->Descriptor(), Status.st_mode & 07777) != 0 &&
        !KeepsNoOwnerOrMode(errno))
      throw EFileError(errno);
    Copy->Sync();
    Copy->Close();
  } catch (const EFileError&) {
    FileOps.Unlinkat(DirFd, To.c_str(), 0);  // never half a backup; the first error counts
    throw;
  }
  Source.Close();
  From.Dir.Close();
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

bool LeadsNowhere(const std::string& Name) {
  const TTarget Target = FindTarget(Name);
  return !Target.Exists && Target.Name != Name;
}

void WriteFileAtomically(const std::string& Name, const void* Data, std::size_t Size) {
  const TTarget Target = FindTarget(Name);
  std::optional<TInFolder> Place;
  try {
    Place.emplace(OpenFolderOf(Target.Name));
  } catch (const EFileError& Error) {
    // A folder the user may pass through but not read: only in place can work.
    if (!Target.Exists || !IsFolderRefusal(Error.Code())) throw;
    TFile File = OpenForWritingInPlace(AT_FDCWD, Target.Name, Error.Code());
    WriteInto(File, Data, Size);
    return;
  }
  const int DirFd = Place->Dir.Descriptor();
  // The user's right to change the file is checked on the file itself, as the kernel
  // sees it; the rename alone would only ask the folder.
  std::optional<struct stat> Old;
  if (Target.Exists) {
    TFile Check(DirFd, Place->Name, O_WRONLY | O_NONBLOCK | O_NOCTTY, 0);
    Old = RegularFileStatus(Check);
    Check.Close();
  }
  TSave Job{*Place, Old, Data, Size};
  // Syncing the folder makes a rename survive a power cut. Some filesystems cannot
  // sync a folder and answer EINVAL.
  if (Save(Job) != TSaveStrategy::InPlace) Place->Dir.Sync(/*AllowUnsupported=*/true);
  Place->Dir.Close();
}

void EraseFile(const std::string& Name, const void* Fresh, std::size_t Size) {
  const TTarget Target = FindTarget(Name);
  if (!Target.Exists) return;  // gone already: what erasing it was for
  int Refusal = 0;
  std::optional<TInFolder> Place;
  try {
    Place.emplace(OpenFolderOf(Target.Name));
    if (FileOps.Unlinkat(Place->Dir.Descriptor(), Place->Name.c_str(), 0) == 0) {
      Place->Dir.Sync(/*AllowUnsupported=*/true);
      Place->Dir.Close();
      return;
    }
    if (errno == ENOENT) return;
    Refusal = errno;
  } catch (const EFileError& Error) {
    Refusal = Error.Code();
  }
  if (!IsFolderRefusal(Refusal)) throw EFileError(Refusal);
  // The folder keeps the name: the file is reset in place instead, so that the next
  // run starts afresh all the same.
  const int DirFd = Place ? Place->Dir.Descriptor() : AT_FDCWD;
  const std::string& InFolder = Place ? Place->Name : Target.Name;
  std::optional<TFile> File;
  try {
    File.emplace(DirFd, InFolder, O_WRONLY | O_NONBLOCK | O_NOCTTY, 0);
  } catch (const EFileError& Error) {
    if (Error.Code() == ENOENT) return;  // erased meanwhile
    throw EFileError(Refusal);
  }
  WriteInto(*File, Fresh, Size);
}

namespace {

// How a filesystem without hard links (FAT, exFAT, many FUSE ones) refuses one.
bool HasNoHardLinks(int Code) {
  return Code == EPERM || Code == EOPNOTSUPP || Code == ENOSYS || Code == EMLINK;
}

constexpr int NewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

}  // namespace

bool EntryExistsAt(int DirFd, const std::string& Name, struct stat* Status) {
  struct stat Own {};
  if (FileOps.Fstatat(DirFd, Name.c_str(), Status != nullptr ? Status : &Own,
                      AT_SYMLINK_NOFOLLOW) == 0)
    return true;
  if (errno == ENOENT) return false;
  throw EFileError(errno);
}

bool MakeFolderAt(int DirFd, const std::string& Name) {
  if (FileOps.Mkdirat(DirFd, Name.c_str(), 0777) == 0) return true;
  if (errno == EEXIST) return false;
  throw EFileError(errno);
}

TFile OpenFolderAt(int DirFd, const std::string& Name) {
  try {
    return TFile(DirFd, Name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW, 0);
  } catch (const EFileError& Error) {
    // A link to a folder is refused as ELOOP, but a link to anything else as
    // ENOTDIR: ask what is there, so that every link is named as one.
    struct stat Status {};
    if (Error.Code() == ENOTDIR && EntryExistsAt(DirFd, Name, &Status) && S_ISLNK(Status.st_mode))
      throw EFileError(ELOOP);
    throw;
  }
}

void WriteNewFileAt(int DirFd, const std::string& Name, const std::string& Prefix, const void* Data,
                    std::size_t Size) {
  std::string Staging;
  TFile File = CreateNamedTemporary(DirFd, Prefix, 0666, Staging);
  int LinkError = 0;
  try {
    File.TryLock();  // held until the file is closed
    File.WriteAll(Data, Size);
    File.Sync();
    if (FileOps.Linkat(DirFd, Staging.c_str(), DirFd, Name.c_str(), 0) != 0) LinkError = errno;
    try {
      File.Close();
    } catch (const EFileError&) {
      if (LinkError == 0) FileOps.Unlinkat(DirFd, Name.c_str(), 0);  // not made after all
      throw;
    }
    if (LinkError != 0 && !HasNoHardLinks(LinkError)) throw EFileError(LinkError);
  } catch (const EFileError&) {
    FileOps.Unlinkat(DirFd, Staging.c_str(), 0);  // best effort: the first error counts
    throw;
  }
  // Once linked, the private name is a second name of the complete file: one left
  // behind is unlocked, and the next run's RemoveAbandonedAt takes it.
  FileOps.Unlinkat(DirFd, Staging.c_str(), 0);
  if (LinkError != 0) {
    // No hard links: the file made under its own name, exclusively; a failure
    // leaves no part of it.
    TFile Out(DirFd, Name, NewFileFlags, 0666);
    try {
      Out.WriteAll(Data, Size);
      Out.Sync();
      Out.Close();
    } catch (const EFileError&) {
      FileOps.Unlinkat(DirFd, Name.c_str(), 0);
      throw;
    }
  }
  // Some filesystems cannot sync a folder and answer EINVAL.
  if (FileOps.Fsync(DirFd) != 0 && errno != EINVAL) {
    const int Code = errno;
    FileOps.Unlinkat(DirFd, Name.c_str(), 0);  // a file that may not last is no file made
    throw EFileError(Code);
  }
}

bool RemoveAt(int DirFd, const std::string& Name, bool Folder) {
  return FileOps.Unlinkat(DirFd, Name.c_str(), Folder ? AT_REMOVEDIR : 0) == 0;
}

int RemoveAbandonedAt(int DirFd, const std::string& Prefix) {
  std::vector<std::string> Names;
  {
    TFile Folder(DirFd, ".", O_RDONLY | O_DIRECTORY, 0);
    DIR* Listing = FileOps.Fdopendir(Folder.Descriptor());
    if (Listing == nullptr) throw EFileError(errno);
    [[maybe_unused]] const int Owned = Folder.Release();  // closedir closes it
    errno = 0;
    for (struct dirent* Entry; (Entry = FileOps.Readdir(Listing)) != nullptr; errno = 0) {
      const std::string Name = Entry->d_name;
      const auto IsLetter = [](char C) { return NameLetters.find(C) != std::string_view::npos; };
      if (Name.size() == Prefix.size() + RandomLetters &&
          Name.compare(0, Prefix.size(), Prefix) == 0 &&
          std::all_of(Name.begin() + static_cast<std::ptrdiff_t>(Prefix.size()), Name.end(),
                      IsLetter))
        Names.push_back(Name);
    }
    const int Error = errno;
    FileOps.Closedir(Listing);
    if (Error != 0) throw EFileError(Error);
  }
  int Removed = 0;
  for (const std::string& Name : Names) {
    std::optional<TFile> File;
    try {
      File.emplace(DirFd, Name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0);
    } catch (const EFileError&) {
      continue;  // gone meanwhile, or a link: not such a file
    }
    struct stat Status {};
    if (FileOps.Fstat(File->Descriptor(), &Status) != 0 || !S_ISREG(Status.st_mode)) continue;
    // Only a lock taken for certain tells an abandoned file: where the filesystem
    // has no locks, nothing is removed.
    if (FileOps.Flock(File->Descriptor(), LOCK_EX | LOCK_NB) != 0) continue;
    if (FileOps.Unlinkat(DirFd, Name.c_str(), 0) == 0) ++Removed;
  }
  return Removed;
}
