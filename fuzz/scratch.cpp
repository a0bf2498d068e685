// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/scratch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <type_traits>

#include "core/fileio.h"
#include "fuzz/checks.h"
#include "tests/support/support.h"

namespace {

const TTempDir& Folder() {
  static const TTempDir Scratch;
  return Scratch;
}

struct TFaultState {
  std::size_t ReadChunk = 0;
  int FailAt = 0;
  int Errno = 0;
  int Calls = 0;
  bool Failed = false;
};
TFaultState Fault;

// Counts a call; true when it is the one to fail (errno is set then).
bool Strikes() {
  if (++Fault.Calls != Fault.FailAt) return false;
  Fault.Failed = true;
  errno = Fault.Errno;
  return true;
}

// A call that fails when its turn comes, else goes to the system.
template <auto Entry, typename... TArgs>
auto Pass(TArgs... Args) -> decltype((SystemFileOps.*Entry)(Args...)) {
  if (Strikes()) {
    if constexpr (std::is_pointer_v<decltype((SystemFileOps.*Entry)(Args...))>) {
      return nullptr;
    } else {
      return -1;
    }
  }
  return (SystemFileOps.*Entry)(Args...);
}

template <typename TSignature>
struct TPassing;
template <typename TResult, typename... TArgs>
struct TPassing<TResult (*)(TArgs...)> {
  template <auto Entry>
  static TResult Call(TArgs... Args) {
    return Pass<Entry>(Args...);
  }
};
template <auto Entry>
constexpr auto Passing =
    TPassing<std::remove_cvref_t<decltype(SystemFileOps.*Entry)>>::template Call<Entry>;

ssize_t FuzzRead(int Fd, void* Buffer, std::size_t Count) {
  return Strikes() ? -1 : SystemFileOps.Read(Fd, Buffer, std::min(Count, Fault.ReadChunk));
}
int FuzzClose(int Fd) {
  const bool Fails = Strikes();
  const int Result = SystemFileOps.Close(Fd);  // the descriptor goes either way
  if (Fails) {
    errno = Fault.Errno;
    return -1;
  }
  return Result;
}

}  // namespace

namespace scratch {

std::string Path(const std::string& Name) { return Folder().File(Name); }

void Write(const std::string& Name, std::string_view Bytes) {
  const int Fd = ::open(Path(Name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (Fd < 0) throw std::runtime_error("cannot create " + Name);
  std::size_t Done = 0;
  while (Done < Bytes.size()) {
    const ssize_t Put = ::write(Fd, Bytes.data() + Done, Bytes.size() - Done);
    if (Put <= 0) {
      ::close(Fd);
      throw std::runtime_error("cannot write " + Name);
    }
    Done += static_cast<std::size_t>(Put);
  }
  ::close(Fd);
}

std::optional<std::string> Read(const std::string& Name) {
  const int Fd = ::open(Path(Name).c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw std::runtime_error("cannot open " + Name);
  }
  std::string Bytes;
  char Buffer[4096];
  for (;;) {
    const ssize_t Got = ::read(Fd, Buffer, sizeof Buffer);
    if (Got < 0) {
      ::close(Fd);
      throw std::runtime_error("cannot read " + Name);
    }
    if (Got == 0) break;
    Bytes.append(Buffer, static_cast<std::size_t>(Got));
  }
  ::close(Fd);
  return Bytes;
}

void Remove(const std::string& Name) { ::unlink(Path(Name).c_str()); }

int TemporaryFiles() {
  int Count = 0;
  for (const auto& Entry : std::filesystem::directory_iterator(Folder().Path()))
    if (Entry.path().filename().string().rfind(TempPrefix, 0) == 0) ++Count;
  return Count;
}

}  // namespace scratch

TFuzzFileOps::TFuzzFileOps(std::size_t ReadChunk, int FailAt, int Errno) {
  Fault = TFaultState{std::max<std::size_t>(ReadChunk, 1), FailAt, Errno, 0, false};
  FileOps = TFileOps{Passing<&TFileOps::Open>,
                     Passing<&TFileOps::Openat>,
                     FuzzRead,
                     Passing<&TFileOps::Write>,
                     Passing<&TFileOps::Pwrite>,
                     Passing<&TFileOps::Fsync>,
                     Passing<&TFileOps::Rename>,
                     Passing<&TFileOps::Renameat2>,
                     Passing<&TFileOps::Link>,
                     Passing<&TFileOps::Linkat>,
                     FuzzClose,
                     Passing<&TFileOps::Unlink>,
                     Passing<&TFileOps::Lstat>,
                     Passing<&TFileOps::Stat>,
                     Passing<&TFileOps::Fstat>,
                     Passing<&TFileOps::Fchmod>,
                     Passing<&TFileOps::Fchown>,
                     Passing<&TFileOps::Ftruncate>,
                     Passing<&TFileOps::Realpath>};
}

TFuzzFileOps::~TFuzzFileOps() {
  FileOps = SystemFileOps;
  Fault = TFaultState{};
}

bool TFuzzFileOps::Failed() const { return Fault.Failed; }

void Require(bool Holds, const std::string& What) {
  if (!Holds) throw TCheckFailure(What);
}

std::string ErrorTextFor(int Errno) {
  switch (Errno) {
    case ENOENT:
      return "File not found";
    case EACCES:
      return "File access denied";
    case ENOSPC:
      return "Disk full";
    default:
      return "I/O error " + std::to_string(Errno);
  }
}
