// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fileseam.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <map>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace {

// The one live seam keeps its state here, where the seam's entries reach it.
struct TSeamState {
  bool Live = false;
  bool Tracing = false;
  std::string Folder;
  TFileOps Below = SystemFileOps;
  std::vector<std::string> Trace;
  std::vector<std::pair<TFileOp, int>> Refusals;
  std::map<int, std::string> Descriptors;  // open descriptor -> name in the trace
  // Indexed by the operation's enum value, so those values must stay below the size of AllFileOps.
  std::array<int, std::size(AllFileOps)> Counts{};
  int Calls = 0;
  // Zero means no kill: Calls is already at least 1 when the two are compared.
  int KillAt = 0;
  bool Armed = false;
  std::optional<TFileOp> FaultOp;  // none: FaultNth counts the calls of every op
  int FaultNth = 0;
  int FaultErrno = 0;
  bool FaultEvery = false;
  bool Fired = false;
  std::size_t ReadChunk = 0;  // 0: reads as asked
  std::size_t BytesRead = 0;
};
TSeamState S;

// The short kinds run from -1001 down to -1003. Being negative, they cannot be mistaken for a real
// errno or for the 0 that means no fault.
bool IsShort(int Err) { return Err <= TFileSeam::ReadOneByte && Err >= TFileSeam::WriteOneShort; }

// A short kind on the wrong call is a mistake in the test.
void RequireKind(bool Fits) {
  if (!Fits) throw std::logic_error("this short transfer does not fit this call");
}

// A name relative to the folder under test; this program's temporary files, whose
// names are random, all show as "<temp>".
std::string Shown(const std::string& Name) {
  std::string Result = Name;
  // With the folder "/tmp/t", "/tmp/t/vorn" shows as "vorn". The slash added to the prefix keeps
  // "/tmp/t2/vorn" from matching; a name outside the folder stays whole.
  if (Name == S.Folder) {
    Result = ".";
  } else if (Name.rfind(S.Folder + "/", 0) == 0) {
    Result = Name.substr(S.Folder.size() + 1);
  }
  // Only the last component is tested for the temporary prefix, and it is replaced to its end, so
  // a folder in front of it survives: "sub/" stays before "<temp>".
  const auto Slash = Result.rfind('/');
  const std::size_t Base = Slash == std::string::npos ? 0 : Slash + 1;
  if (Result.compare(Base, TempPrefix.size(), TempPrefix) == 0)
    Result.replace(Base, std::string::npos, "<temp>");
  return Result;
}

// A descriptor that was not opened through the seam, or is already closed, has no name here and
// shows by number, as "fd7".
std::string ShownFd(int Fd) {
  if (Fd == AT_FDCWD) return ".";
  const auto Found = S.Descriptors.find(Fd);
  return Found == S.Descriptors.end() ? "fd" + std::to_string(Fd) : Found->second;
}

// A name taken relative to a folder descriptor; /proc/self/fd/N is descriptor N.
std::string ShownAt(int DirFd, const char* Path) {
  const std::string Name = Path;
  const std::string ProcFd = "/proc/self/fd/";
  if (Name.rfind(ProcFd, 0) == 0) return ShownFd(std::stoi(Name.substr(ProcFd.size())));
  if (Name.empty()) return ShownFd(DirFd);  // AT_EMPTY_PATH: the descriptor itself
  // An absolute path ignores the folder descriptor, as the system's own *at calls do.
  if (Name[0] == '/') return Shown(Name);
  const std::string Dir = ShownFd(DirFd);
  if (Name == ".") return Dir;
  // A file in the folder itself shows as "vorn", not "./vorn"; one under the descriptor of "sub"
  // shows as "sub/vorn". Shown then masks a temporary name.
  return Shown(Dir == "." ? Name : Dir + "/" + Name);
}

// Counts a call, dies where asked, logs it when tracing; returns the errno (or
// short kind) to fail with, or 0. Operand names what the call works on; it is only
// worked out for the trace.
template <typename TOperand>
int Enter(TFileOp Op, const TOperand& Operand) {
  // Counting comes before the kill test, so KillAt 3 lets two calls take effect and dies before
  // the third reaches the system.
  ++S.Calls;
  if (S.Calls == S.KillAt) std::raise(SIGKILL);
  const int Nth = ++S.Counts[static_cast<std::size_t>(Op)];
  bool Strikes = false;
  if (S.Armed) {
    // With a fault set for the second Write, an Open counts as 0, the first Write as 1 and the
    // second as 2, which strikes. Calls of other operations give 0 and so never match a number
    // counted from 1.
    const int Counted = S.FaultOp ? (*S.FaultOp == Op ? Nth : 0) : S.Calls;
    Strikes = Counted == S.FaultNth || (S.FaultEvery && Counted > S.FaultNth);
  }
  // The line is written before the call is made, so it stands in the trace even if the call fails,
  // and a close can still look up its descriptor's name.
  if (S.Tracing)
    S.Trace.push_back(std::string(FileOpName(Op)) + " " + Operand() + (Strikes ? " [fault]" : ""));
  if (!Strikes) return 0;
  S.Fired = true;
  return S.FaultErrno;
}

// Fails the way the system call would: errno is set and the result is null for calls that return a
// pointer, -1 for the rest.
template <typename TResult>
TResult Failing(int Err) {
  errno = Err;
  if constexpr (std::is_pointer_v<TResult>) {
    return nullptr;
  } else {
    return -1;
  }
}

// Passes a call on, noting a refusal from below.
template <TFileOp Op, auto Entry, typename... TArgs>
auto Below(TArgs... Args) {
  // The entry is looked up in S.Below at each call, so a replacement a test puts there takes
  // effect from the next call on.
  const auto Result = (S.Below.*Entry)(Args...);
  bool Refused;
  if constexpr (std::is_pointer_v<decltype(Result)>) {
    Refused = Result == nullptr;
  } else {
    Refused = Result < 0;
  }
  // Injected faults return before getting here, so only failures from the layer below are
  // recorded.
  if (Refused) S.Refusals.emplace_back(Op, errno);
  return Result;
}

// A call that fails or passes through unchanged.
template <TFileOp Op, auto Entry, typename TOperand, typename... TArgs>
auto Pass(const TOperand& Operand, TArgs... Args) {
  using TResult = decltype((S.Below.*Entry)(Args...));
  // On a fault the call below is not made at all, so the disk stays as it was. The short kinds
  // make sense only for reads and writes, which have entries of their own.
  if (const int Err = Enter(Op, Operand)) {
    RequireKind(!IsShort(Err));
    return Failing<TResult>(Err);
  }
  return Below<Op, Entry>(Args...);
}

int SeamOpen(const char* Path, int Flags, mode_t Mode) {
  const auto Name = [&] { return Shown(Path); };
  const int Fd = Pass<TFileOp::Open, &TFileOps::Open>(Name, Path, Flags, Mode);
  // The descriptor is recorded even without tracing, under an empty name, because OpenDescriptors
  // counts these entries.
  if (Fd >= 0) S.Descriptors[Fd] = S.Tracing ? Name() : std::string();
  return Fd;
}

int SeamOpenat(int DirFd, const char* Path, int Flags, mode_t Mode) {
  // An unnamed temporary file is shown as the named one it becomes.
  const auto Name = [&] {
    // The whole mask is compared because O_TMPFILE contains the O_DIRECTORY bit; a plain test for
    // any common bit would also take an ordinary folder open for a temporary file.
    return (Flags & O_TMPFILE) == O_TMPFILE ? std::string("<temp>") : ShownAt(DirFd, Path);
  };
  const int Fd = Pass<TFileOp::Openat, &TFileOps::Openat>(Name, DirFd, Path, Flags, Mode);
  if (Fd >= 0) S.Descriptors[Fd] = S.Tracing ? Name() : std::string();
  return Fd;
}

ssize_t SeamRead(int Fd, void* Buffer, std::size_t Count) {
  const int Err = Enter(TFileOp::Read, [&] { return ShownFd(Fd); });
  // A one-byte read is a real read with a smaller count, so the file position moves by what was
  // delivered. A request for zero bytes stays zero.
  if (Err == TFileSeam::ReadOneByte) Count = std::min<std::size_t>(Count, 1);
  if (Err != 0 && Err != TFileSeam::ReadOneByte) {
    RequireKind(!IsShort(Err));
    return Failing<ssize_t>(Err);
  }
  // Applied after the one-byte kind, so the smaller of the two limits wins.
  if (S.ReadChunk != 0) Count = std::min(Count, S.ReadChunk);
  const ssize_t Got = Below<TFileOp::Read, &TFileOps::Read>(Fd, Buffer, Count);
  // End of file (0) and errors (-1) add nothing.
  if (Got > 0) S.BytesRead += static_cast<std::size_t>(Got);
  return Got;
}

// How much of Count a short write puts down.
std::size_t ShortOf(int Err, std::size_t Count) {
  RequireKind(Err == TFileSeam::WriteHalf || Err == TFileSeam::WriteOneShort);
  // Of 5 bytes, WriteHalf puts down 2 and WriteOneShort 4. Of a single byte, both put down none.
  return Err == TFileSeam::WriteHalf ? Count / 2 : (Count > 1 ? Count - 1 : 0);
}

ssize_t SeamWrite(int Fd, const void* Buffer, std::size_t Count) {
  const int Err = Enter(TFileOp::Write, [&] { return ShownFd(Fd); });
  // Short kinds are handled before the errno test below, since they are nonzero too and would
  // otherwise end up in errno.
  if (IsShort(Err)) {
    const std::size_t Part = ShortOf(Err, Count);
    // With nothing to put down, the caller gets 0 and no call is passed on.
    return Part == 0 ? 0 : Below<TFileOp::Write, &TFileOps::Write>(Fd, Buffer, Part);
  }
  if (Err != 0) return Failing<ssize_t>(Err);
  return Below<TFileOp::Write, &TFileOps::Write>(Fd, Buffer, Count);
}

// Works as SeamWrite does, with the offset passed on unchanged, so a short write fills the start
// of the range and leaves its end untouched.
ssize_t SeamPwrite(int Fd, const void* Buffer, std::size_t Count, off_t Offset) {
  const int Err = Enter(TFileOp::Pwrite, [&] { return ShownFd(Fd); });
  if (IsShort(Err)) {
    const std::size_t Part = ShortOf(Err, Count);
    return Part == 0 ? 0 : Below<TFileOp::Pwrite, &TFileOps::Pwrite>(Fd, Buffer, Part, Offset);
  }
  if (Err != 0) return Failing<ssize_t>(Err);
  return Below<TFileOp::Pwrite, &TFileOps::Pwrite>(Fd, Buffer, Count, Offset);
}

int SeamFsync(int Fd) {
  return Pass<TFileOp::Fsync, &TFileOps::Fsync>([&] { return ShownFd(Fd); }, Fd);
}

int SeamRenameat2(int FromDir, const char* From, int ToDir, const char* To, unsigned Flags) {
  return Pass<TFileOp::Renameat2, &TFileOps::Renameat2>(
      [&] { return ShownAt(FromDir, From) + " " + ShownAt(ToDir, To); }, FromDir, From, ToDir, To,
      Flags);
}

// The source may be an open descriptor, given as a /proc/self/fd path or an empty path; ShownAt
// gives it that descriptor's name, so linking an unnamed temporary file reads "Linkat <temp>
// vorn".
int SeamLinkat(int FromDir, const char* From, int ToDir, const char* To, int Flags) {
  return Pass<TFileOp::Linkat, &TFileOps::Linkat>(
      [&] { return ShownAt(FromDir, From) + " " + ShownAt(ToDir, To); }, FromDir, From, ToDir, To,
      Flags);
}

// An injected fault still closes the descriptor for real, so a failing test leaks nothing. The
// name is forgotten only after Enter has used it for the trace.
int SeamClose(int Fd) {
  const int Err = Enter(TFileOp::Close, [&] { return ShownFd(Fd); });
  S.Descriptors.erase(Fd);
  // Linux releases the descriptor even when close reports an error.
  const int Result = Below<TFileOp::Close, &TFileOps::Close>(Fd);
  // Set after the real close, so that call cannot overwrite the injected errno.
  if (Err != 0) return Failing<int>(Err);
  return Result;
}

int SeamLstat(const char* Path, struct stat* Status) {
  return Pass<TFileOp::Lstat, &TFileOps::Lstat>([&] { return Shown(Path); }, Path, Status);
}

int SeamStat(const char* Path, struct stat* Status) {
  return Pass<TFileOp::Stat, &TFileOps::Stat>([&] { return Shown(Path); }, Path, Status);
}

int SeamFstat(int Fd, struct stat* Status) {
  return Pass<TFileOp::Fstat, &TFileOps::Fstat>([&] { return ShownFd(Fd); }, Fd, Status);
}

int SeamFchmod(int Fd, mode_t Mode) {
  return Pass<TFileOp::Fchmod, &TFileOps::Fchmod>([&] { return ShownFd(Fd); }, Fd, Mode);
}

int SeamFchown(int Fd, uid_t Owner, gid_t Group) {
  return Pass<TFileOp::Fchown, &TFileOps::Fchown>([&] { return ShownFd(Fd); }, Fd, Owner, Group);
}

int SeamFtruncate(int Fd, off_t Length) {
  return Pass<TFileOp::Ftruncate, &TFileOps::Ftruncate>([&] { return ShownFd(Fd); }, Fd, Length);
}

int SeamRenameat(int FromDir, const char* From, int ToDir, const char* To) {
  return Pass<TFileOp::Renameat, &TFileOps::Renameat>(
      [&] { return ShownAt(FromDir, From) + " " + ShownAt(ToDir, To); }, FromDir, From, ToDir, To);
}

int SeamUnlinkat(int DirFd, const char* Path, int Flags) {
  return Pass<TFileOp::Unlinkat, &TFileOps::Unlinkat>([&] { return ShownAt(DirFd, Path); }, DirFd,
                                                      Path, Flags);
}

ssize_t SeamReadlink(const char* Path, char* Buffer, std::size_t Size) {
  return Pass<TFileOp::Readlink, &TFileOps::Readlink>([&] { return Shown(Path); }, Path, Buffer,
                                                      Size);
}

int SeamFlock(int Fd, int Operation) {
  return Pass<TFileOp::Flock, &TFileOps::Flock>([&] { return ShownFd(Fd); }, Fd, Operation);
}

int SeamMkdirat(int DirFd, const char* Path, mode_t Mode) {
  return Pass<TFileOp::Mkdirat, &TFileOps::Mkdirat>([&] { return ShownAt(DirFd, Path); }, DirFd,
                                                    Path, Mode);
}

int SeamFstatat(int DirFd, const char* Path, struct stat* Status, int Flags) {
  return Pass<TFileOp::Fstatat, &TFileOps::Fstatat>([&] { return ShownAt(DirFd, Path); }, DirFd,
                                                    Path, Status, Flags);
}

// A folder's listing owns the descriptor it was made from, and shows as it.
std::map<DIR*, int> Listings;

DIR* SeamFdopendir(int Fd) {
  DIR* Listing = Pass<TFileOp::Fdopendir, &TFileOps::Fdopendir>([&] { return ShownFd(Fd); }, Fd);
  // Recorded only on success. The descriptor keeps its entry in Descriptors as well, and so counts
  // as open until SeamClosedir.
  if (Listing != nullptr) Listings[Listing] = Fd;
  return Listing;
}

struct dirent* SeamReaddir(DIR* Listing) {
  return Pass<TFileOp::Readdir, &TFileOps::Readdir>([&] { return ShownFd(Listings[Listing]); },
                                                    Listing);
}

int SeamClosedir(DIR* Listing) {
  const int Err = Enter(TFileOp::Closedir, [&] { return ShownFd(Listings[Listing]); });
  // The descriptor must be dropped before the listing's own entry goes: looking up an erased
  // listing would insert a new one with descriptor 0.
  S.Descriptors.erase(Listings[Listing]);
  Listings.erase(Listing);
  // Like close, closedir releases the listing even when it reports an error.
  const int Result = Below<TFileOp::Closedir, &TFileOps::Closedir>(Listing);
  if (Err != 0) return Failing<int>(Err);
  return Result;
}

}  // namespace

TFileSeam::TFileSeam() {
  // Thrown before anything is changed, so the seam already alive keeps its state and its place in
  // FileOps.
  if (S.Live) throw std::logic_error("one file seam at a time");
  S = TSeamState{};
  S.Live = true;
  // The operation list fills the table in its own order, Read becoming SeamRead, so each operation
  // in the list needs a function named this way.
  FileOps = TFileOps{
#define WORDSTRIP_SEAM_FILE_OP(Name, ...) Seam##Name,
      WORDSTRIP_FILE_OPS(WORDSTRIP_SEAM_FILE_OP)
#undef WORDSTRIP_SEAM_FILE_OP
  };
}

TFileSeam::TFileSeam(std::string Folder) : TFileSeam() {
  // The delegated constructor has just reset the state, so these settings must follow it. Folder
  // must have no slash at its end, because Shown adds one when matching.
  S.Tracing = true;
  S.Folder = std::move(Folder);
}

TFileSeam::~TFileSeam() {
  FileOps = SystemFileOps;
  S = TSeamState{};
}

// Both short writes give the text for ShortWrite; any other value is passed on as it is.
std::string TFileSeam::TextOf(int Errno) {
  return EFileError::TextFor(Errno == WriteHalf || Errno == WriteOneShort ? EFileError::ShortWrite
                                                                          : Errno);
}

// Replaces any fault set earlier. Nth counts from the seam's construction, so calls of Op already
// made are included.
void TFileSeam::Fail(TFileOp Op, int Nth, int Errno, bool Every) {
  S.Armed = true;
  S.FaultOp = Op;
  S.FaultNth = Nth;
  S.FaultErrno = Errno;
  S.FaultEvery = Every;
}

// A CallNo of 0 or less disarms the fault. Clearing FaultOp makes Enter compare with the count
// over all operations.
void TFileSeam::FailCall(int CallNo, int Errno) {
  S.Armed = CallNo > 0;
  S.FaultOp.reset();
  S.FaultNth = CallNo;
  S.FaultErrno = Errno;
  S.FaultEvery = false;
}

void TFileSeam::KillBefore(int CallNo) { S.KillAt = CallNo; }

// A Chunk of 0 lifts the limit.
void TFileSeam::LimitReads(std::size_t Chunk) { S.ReadChunk = Chunk; }

TFileOps& TFileSeam::Below() { return S.Below; }

// Adds the line even when the seam was made without a folder.
void TFileSeam::Note(const std::string& Line) { S.Trace.push_back(Line); }

const std::vector<std::string>& TFileSeam::Trace() const { return S.Trace; }

const std::vector<std::pair<TFileOp, int>>& TFileSeam::Refusals() const { return S.Refusals; }

int TFileSeam::Calls() const { return S.Calls; }

int TFileSeam::Calls(TFileOp Op) const { return S.Counts[static_cast<std::size_t>(Op)]; }

int TFileSeam::OpenDescriptors() const { return static_cast<int>(S.Descriptors.size()); }

std::size_t TFileSeam::BytesRead() const { return S.BytesRead; }

bool TFileSeam::Fired() const { return S.Fired; }

// Messages go into the same trace as the file calls, so a test can check their order against each
// other.
void TTraceHost::ShowMessage(const std::string& Text) { Seam.Note("Message " + Text); }

void TTraceHost::EndProgram() { Seam.Note("EndProgram"); }
