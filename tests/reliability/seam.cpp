// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reliability/seam.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <map>
#include <stdexcept>

#include "core/fileio.h"

namespace {

// FileOps holds plain function pointers, so the one live seam keeps its state here.
struct TSeamState {
  bool Live = false;
  std::string Folder;
  std::vector<std::string> Trace;
  std::map<int, std::string> Descriptors;  // open descriptor -> name in the trace
  std::map<TOp, int> Counts;
  int Calls = 0;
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

std::string Shown(const char* Path) {
  const std::string Name = Path;
  if (Name == S.Folder) return ".";
  if (Name.rfind(S.Folder + "/", 0) == 0) return Name.substr(S.Folder.size() + 1);
  return Name;
}

std::string ShownFd(int Fd) {
  const auto Found = S.Descriptors.find(Fd);
  return Found == S.Descriptors.end() ? "fd" + std::to_string(Fd) : Found->second;
}

// Counts a call, dies where asked, logs it; returns the errno to fail with, or 0.
int Enter(TOp Op, const std::string& Line) {
  ++S.Calls;
  if (S.Calls == S.KillAt) std::raise(SIGKILL);
  const int Nth = ++S.Counts[Op];
  const bool Strikes =
      S.Armed && S.FaultOp == Op && (Nth == S.FaultNth || (S.FaultEvery && Nth > S.FaultNth));
  S.Trace.push_back(Line + (Strikes ? " [fault]" : ""));
  if (!Strikes) return 0;
  S.Fired = true;
  return S.FaultErrno;
}

int SeamOpen(const char* Path, int Flags, mode_t Mode) {
  if (const int Err = Enter(TOp::Open, "Open " + Shown(Path))) {
    errno = Err;
    return -1;
  }
  const int Fd = SystemFileOps.Open(Path, Flags, Mode);
  if (Fd >= 0) S.Descriptors[Fd] = Shown(Path);
  return Fd;
}

ssize_t SeamRead(int Fd, void* Buffer, std::size_t Count) {
  const int Err = Enter(TOp::Read, "Read " + ShownFd(Fd));
  if (Err == TSeam::ShortTransfer) Count = std::min<std::size_t>(Count, 1);
  if (Err != 0 && Err != TSeam::ShortTransfer) {
    errno = Err;
    return -1;
  }
  const ssize_t Got = SystemFileOps.Read(Fd, Buffer, Count);
  if (Got > 0) S.BytesRead += static_cast<std::size_t>(Got);
  return Got;
}

ssize_t SeamWrite(int Fd, const void* Buffer, std::size_t Count) {
  const int Err = Enter(TOp::Write, "Write " + ShownFd(Fd));
  if (Err == TSeam::ShortTransfer) {
    const std::size_t Half = Count / 2;
    return Half == 0 ? 0 : SystemFileOps.Write(Fd, Buffer, Half);
  }
  if (Err != 0) {
    errno = Err;
    return -1;
  }
  return SystemFileOps.Write(Fd, Buffer, Count);
}

int SeamFsync(int Fd) {
  if (const int Err = Enter(TOp::Fsync, "Fsync " + ShownFd(Fd))) {
    errno = Err;
    return -1;
  }
  return SystemFileOps.Fsync(Fd);
}

int SeamRename(const char* From, const char* To) {
  if (const int Err = Enter(TOp::Rename, "Rename " + Shown(From) + " " + Shown(To))) {
    errno = Err;
    return -1;
  }
  return SystemFileOps.Rename(From, To);
}

int SeamClose(int Fd) {
  const int Err = Enter(TOp::Close, "Close " + ShownFd(Fd));
  S.Descriptors.erase(Fd);
  // Linux releases the descriptor even when close reports an error.
  const int Result = SystemFileOps.Close(Fd);
  if (Err != 0) {
    errno = Err;
    return -1;
  }
  return Result;
}

int SeamUnlink(const char* Path) {
  if (const int Err = Enter(TOp::Unlink, "Unlink " + Shown(Path))) {
    errno = Err;
    return -1;
  }
  return SystemFileOps.Unlink(Path);
}

int SeamLstat(const char* Path, struct stat* Status) {
  if (const int Err = Enter(TOp::Lstat, "Lstat " + Shown(Path))) {
    errno = Err;
    return -1;
  }
  return SystemFileOps.Lstat(Path, Status);
}

}  // namespace

TSeam::TSeam(std::string Folder) {
  if (S.Live) throw std::logic_error("one seam at a time");
  S = TSeamState{};
  S.Live = true;
  S.Folder = std::move(Folder);
  FileOps = TFileOps{SeamOpen,   SeamRead,  SeamWrite,  SeamFsync,
                     SeamRename, SeamClose, SeamUnlink, SeamLstat};
}

TSeam::~TSeam() {
  FileOps = SystemFileOps;
  S = TSeamState{};
}

void TSeam::Fail(TOp Op, int Nth, int Errno, bool Every) {
  S.Armed = true;
  S.FaultOp = Op;
  S.FaultNth = Nth;
  S.FaultErrno = Errno;
  S.FaultEvery = Every;
}

void TSeam::KillBefore(int CallNo) { S.KillAt = CallNo; }

void TSeam::Note(const std::string& Line) { S.Trace.push_back(Line); }

const std::vector<std::string>& TSeam::Trace() const { return S.Trace; }

int TSeam::Calls() const { return S.Calls; }

int TSeam::OpenDescriptors() const { return static_cast<int>(S.Descriptors.size()); }

std::size_t TSeam::BytesRead() const { return S.BytesRead; }

bool TSeam::Fired() const { return S.Fired; }

void TTraceHost::ShowMessage(const std::string& Text) { Seam.Note("Message " + Text); }

void TTraceHost::EndProgram() { Seam.Note("EndProgram"); }
