// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reliability/seam.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <map>
#include <stdexcept>
#include <type_traits>

#include "core/fileio.h"

namespace {

// FileOps holds plain function pointers, so the one live seam keeps its state here.
struct TSeamState {
  bool Live = false;
  std::string Folder;
  std::vector<std::string> Trace;
  // An entry is added when an open through the seam succeeds and erased when the seam closes the
  // descriptor, so the size of the map is the number of descriptors still open.
  std::map<int, std::string> Descriptors;  // open descriptor -> name in the trace
  std::map<TOp, int> Counts;
  int Calls = 0;
  // Compared with Calls, which is already at least 1 by then, so the default 0 kills nothing.
  int KillAt = 0;
  bool Armed = false;
  TOp FaultOp = TOp::Open;
  int FaultNth = 0;
  int FaultErrno = 0;
  bool FaultEvery = false;
  bool Fired = false;
  std::size_t BytesRead = 0;
};
TSeamState S;

// A name relative to the folder under test; this program's temporary files, whose
// names are random, all show as "<temp>".
std::string Shown(const std::string& Name) {
  // With the folder "/t/a", "/t/a/sub/vorn" shows as "sub/vorn". The slash in the prefix keeps a
  // neighbour such as "/t/ab/vorn" whole.
  std::string Result = Name;
  if (Name == S.Folder) {
    Result = ".";
  } else if (Name.rfind(S.Folder + "/", 0) == 0) {
    Result = Name.substr(S.Folder.size() + 1);
  }
  // Only the last component is tested and replaced, so a temporary file in a subfolder shows as
  // "sub/<temp>".
  const auto Slash = Result.rfind('/');
  const std::size_t Base = Slash == std::string::npos ? 0 : Slash + 1;
  if (Result.compare(Base, TempPrefix.size(), TempPrefix) == 0)
    Result.replace(Base, std::string::npos, "<temp>");
  return Result;
}

std::string ShownFd(int Fd) {
  if (Fd == AT_FDCWD) return ".";
  const auto Found = S.Descriptors.find(Fd);
  // A descriptor that was not opened through the seam has no name here and shows by number, such
  // as "fd7".
  return Found == S.Descriptors.end() ? "fd" + std::to_string(Fd) : Found->second;
}

// A name taken relative to a folder descriptor; /proc/self/fd/N is descriptor N.
std::string ShownAt(int DirFd, const char* Path) {
  const std::string Name = Path;
  const std::string ProcFd = "/proc/self/fd/";
  if (Name.rfind(ProcFd, 0) == 0) return ShownFd(std::stoi(Name.substr(ProcFd.size())));
  // An absolute path makes the kernel ignore the folder descriptor, so DirFd plays no part in the
  // name either.
  if (Name.empty() || Name[0] == '/') return Shown(Name);
  const std::string Dir = ShownFd(DirFd);
  if (Name == ".") return Dir;
  // "vorn" under "sub" becomes "sub/vorn", while under "." it stays "vorn", so the same file reads
  // alike whether reached by path or by descriptor. Shown then masks a temporary name.
  return Shown(Dir == "." ? Name : Dir + "/" + Name);
}

// Counts a call, dies where asked, logs it; returns the errno to fail with, or 0.
int Enter(TOp Op, const std::string& Operand) {
  ++S.Calls;
  // The signal comes before the real call: with KillAt 3, two calls have been through and the
  // third never reaches the system.
  if (S.Calls == S.KillAt) std::raise(SIGKILL);
  // Counted from the start of the seam, whether or not a fault is armed.
  const int Nth = ++S.Counts[Op];
  // With FaultNth 2, only the second call of that kind fails; with FaultEvery the second and all
  // later ones do.
  const bool Strikes =
      S.Armed && S.FaultOp == Op && (Nth == S.FaultNth || (S.FaultEvery && Nth > S.FaultNth));
  S.Trace.push_back(std::string(FileOpName(Op)) + " " + Operand + (Strikes ? " [fault]" : ""));
  if (!Strikes) return 0;
  S.Fired = true;
  // Callers take 0 as "no fault", so an armed errno must be non-zero to have an effect.
  return S.FaultErrno;
}

template <typename TResult>
TResult Failing(int Err) {
  errno = Err;
  // Realpath reports failure by a null pointer, the integer calls by -1. The branch must be chosen
  // at compile time, as -1 does not convert to a pointer.
  if constexpr (std::is_pointer_v<TResult>) {
    return nullptr;
  } else {
    return -1;
  }
}

// A call that fails or passes through unchanged; Operand names what it works on.
template <TOp Op, auto Entry, typename... TArgs>
auto Pass(const std::string& Operand, TArgs... Args) {
  using TResult = decltype((SystemFileOps.*Entry)(Args...));
  // A struck call never reaches the system, so the disk stays as it was. Any non-zero value goes
  // straight into errno here; ShortTransfer has its meaning only in the read and write functions
  // below.
  if (const int Err = Enter(Op, Operand)) return Failing<TResult>(Err);
  return (SystemFileOps.*Entry)(Args...);
}

int SeamOpen(const char* Path, int Flags, mode_t Mode) {
  const int Fd = Pass<TOp::Open, &TFileOps::Open>(Shown(Path), Path, Flags, Mode);
  if (Fd >= 0) S.Descriptors[Fd] = Shown(Path);
  return Fd;
}

// O_TMPFILE includes the bit of O_DIRECTORY, so the whole mask is compared; testing for any common
// bit would show a plain folder open as "<temp>".
int SeamOpenat(int DirFd, const char* Path, int Flags, mode_t Mode) {
  // An unnamed temporary file is shown as the named one it becomes.
  const std::string Name = (Flags & O_TMPFILE) == O_TMPFILE ? "<temp>" : ShownAt(DirFd, Path);
  const int Fd = Pass<TOp::Openat, &TFileOps::Openat>(Name, DirFd, Path, Flags, Mode);
  if (Fd >= 0) S.Descriptors[Fd] = Name;
  return Fd;
}

ssize_t SeamRead(int Fd, void* Buffer, std::size_t Count) {
  const int Err = Enter(TOp::Read, ShownFd(Fd));
  // A short read still delivers one real byte, since a result of 0 would mean the end of the file.
  if (Err == TSeam::ShortTransfer) Count = std::min<std::size_t>(Count, 1);
  if (Err != 0 && Err != TSeam::ShortTransfer) return Failing<ssize_t>(Err);
  const ssize_t Got = SystemFileOps.Read(Fd, Buffer, Count);
  if (Got > 0) S.BytesRead += static_cast<std::size_t>(Got);
  return Got;
}

ssize_t SeamWrite(int Fd, const void* Buffer, std::size_t Count) {
  const int Err = Enter(TOp::Write, ShownFd(Fd));
  if (Err == TSeam::ShortTransfer) {
    // Rounds down: 3 bytes become 1, and a single byte becomes 0, which is returned without a
    // system call.
    const std::size_t Half = Count / 2;
    return Half == 0 ? 0 : SystemFileOps.Write(Fd, Buffer, Half);
  }
  if (Err != 0) return Failing<ssize_t>(Err);
  return SystemFileOps.Write(Fd, Buffer, Count);
}

ssize_t SeamPwrite(int Fd, const void* Buffer, std::size_t Count, off_t Offset) {
  const int Err = Enter(TOp::Pwrite, ShownFd(Fd));
  if (Err == TSeam::ShortTransfer) {
    // Cut as in SeamWrite; the first half is kept, so the offset needs no change.
    const std::size_t Half = Count / 2;
    return Half == 0 ? 0 : SystemFileOps.Pwrite(Fd, Buffer, Half, Offset);
  }
  if (Err != 0) return Failing<ssize_t>(Err);
  return SystemFileOps.Pwrite(Fd, Buffer, Count, Offset);
}

int SeamFsync(int Fd) { return Pass<TOp::Fsync, &TFileOps::Fsync>(ShownFd(Fd), Fd); }

int SeamRename(const char* From, const char* To) {
  return Pass<TOp::Rename, &TFileOps::Rename>(Shown(From) + " " + Shown(To), From, To);
}

int SeamRenameat2(int FromDir, const char* From, int ToDir, const char* To, unsigned Flags) {
  return Pass<TOp::Renameat2, &TFileOps::Renameat2>(
      ShownAt(FromDir, From) + " " + ShownAt(ToDir, To), FromDir, From, ToDir, To, Flags);
}

int SeamLink(const char* From, const char* To) {
  return Pass<TOp::Link, &TFileOps::Link>(Shown(From) + " " + Shown(To), From, To);
}

int SeamLinkat(int FromDir, const char* From, int ToDir, const char* To, int Flags) {
  return Pass<TOp::Linkat, &TFileOps::Linkat>(ShownAt(FromDir, From) + " " + ShownAt(ToDir, To),
                                              FromDir, From, ToDir, To, Flags);
}

int SeamClose(int Fd) {
  // Pass does not fit here, because a struck close must still release the descriptor. The name is
  // looked up before the entry is erased.
  const int Err = Enter(TOp::Close, ShownFd(Fd));
  S.Descriptors.erase(Fd);
  // Linux releases the descriptor even when close reports an error.
  const int Result = SystemFileOps.Close(Fd);
  // The errno is set after the real close, which could otherwise overwrite it.
  if (Err != 0) return Failing<int>(Err);
  return Result;
}

int SeamUnlink(const char* Path) { return Pass<TOp::Unlink, &TFileOps::Unlink>(Shown(Path), Path); }

int SeamLstat(const char* Path, struct stat* Status) {
  return Pass<TOp::Lstat, &TFileOps::Lstat>(Shown(Path), Path, Status);
}

int SeamStat(const char* Path, struct stat* Status) {
  return Pass<TOp::Stat, &TFileOps::Stat>(Shown(Path), Path, Status);
}

int SeamFstat(int Fd, struct stat* Status) {
  return Pass<TOp::Fstat, &TFileOps::Fstat>(ShownFd(Fd), Fd, Status);
}

int SeamFchmod(int Fd, mode_t Mode) {
  return Pass<TOp::Fchmod, &TFileOps::Fchmod>(ShownFd(Fd), Fd, Mode);
}

int SeamFchown(int Fd, uid_t Owner, gid_t Group) {
  return Pass<TOp::Fchown, &TFileOps::Fchown>(ShownFd(Fd), Fd, Owner, Group);
}

int SeamFtruncate(int Fd, off_t Length) {
  return Pass<TOp::Ftruncate, &TFileOps::Ftruncate>(ShownFd(Fd), Fd, Length);
}

char* SeamRealpath(const char* Path, char* Resolved) {
  return Pass<TOp::Realpath, &TFileOps::Realpath>(Shown(Path), Path, Resolved);
}

}  // namespace

TSeam::TSeam(std::string Folder) {
  // Thrown before anything is changed, so the seam already live keeps its trace and its fault.
  if (S.Live) throw std::logic_error("one seam at a time");
  S = TSeamState{};
  S.Live = true;
  S.Folder = std::move(Folder);
  // The functions go in by position, so their order must follow the fields of TFileOps.
  FileOps = TFileOps{SeamOpen,   SeamOpenat, SeamRead,      SeamWrite,   SeamPwrite,
                     SeamFsync,  SeamRename, SeamRenameat2, SeamLink,    SeamLinkat,
                     SeamClose,  SeamUnlink, SeamLstat,     SeamStat,    SeamFstat,
                     SeamFchmod, SeamFchown, SeamFtruncate, SeamRealpath};
}

TSeam::~TSeam() {
  FileOps = SystemFileOps;
  // Empties the trace as well: whoever needs it after the seam must copy it first.
  S = TSeamState{};
}

// Holds one fault at a time, a later call replacing the earlier. Counts are not reset, so Nth
// includes calls made before this one.
void TSeam::Fail(TOp Op, int Nth, int Errno, bool Every) {
  S.Armed = true;
  S.FaultOp = Op;
  S.FaultNth = Nth;
  S.FaultErrno = Errno;
  S.FaultEvery = Every;
}

void TSeam::KillBefore(int CallNo) { S.KillAt = CallNo; }

// Adds a line without counting a call, so notes do not shift the numbers KillBefore works with.
void TSeam::Note(const std::string& Line) { S.Trace.push_back(Line); }

const std::vector<std::string>& TSeam::Trace() const { return S.Trace; }

int TSeam::Calls() const { return S.Calls; }

int TSeam::OpenDescriptors() const { return static_cast<int>(S.Descriptors.size()); }

std::size_t TSeam::BytesRead() const { return S.BytesRead; }

// Tells a fault that struck from one whose Nth call never came.
bool TSeam::Fired() const { return S.Fired; }

// Messages share the trace with the file calls, which shows their order relative to each other.
void TTraceHost::ShowMessage(const std::string& Text) { Seam.Note("Message " + Text); }

// Only noted; the process runs on.
void TTraceHost::EndProgram() { Seam.Note("EndProgram"); }
