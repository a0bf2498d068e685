// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/support.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <type_traits>

#include "core/fileio.h"
#include "core/wordlist.h"

TTempDir::TTempDir() {
  std::string Template =
      (std::filesystem::temp_directory_path() / "wordstrip-test-XXXXXX").string();
  if (mkdtemp(Template.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  Root = Template;
}

TTempDir::~TTempDir() {
  std::error_code Ignored;
  std::filesystem::remove_all(Root, Ignored);
}

void TTempDir::Write(const std::string& Name, const std::string& Bytes) const {
  std::ofstream Out(Root / Name, std::ios::binary | std::ios::trunc);
  Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  if (!Out) throw std::runtime_error("cannot write " + Name);
}

std::string TTempDir::Read(const std::string& Name) const {
  std::ifstream In(Root / Name, std::ios::binary);
  if (!In) throw std::runtime_error("cannot read " + Name);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

bool TTempDir::Exists(const std::string& Name) const {
  return std::filesystem::exists(std::filesystem::symlink_status(Root / Name));
}

std::vector<std::string> TTempDir::Names() const {
  std::vector<std::string> Result;
  for (const auto& Entry : std::filesystem::directory_iterator(Root)) {
    Result.push_back(Entry.path().filename().string());
  }
  std::sort(Result.begin(), Result.end());
  return Result;
}

TFileOpsGuard::~TFileOpsGuard() { FileOps = SystemFileOps; }

const char* FileOpName(TFileOp Op) {
  switch (Op) {
    case TFileOp::Open:
      return "Open";
    case TFileOp::Openat:
      return "Openat";
    case TFileOp::Read:
      return "Read";
    case TFileOp::Write:
      return "Write";
    case TFileOp::Pwrite:
      return "Pwrite";
    case TFileOp::Fsync:
      return "Fsync";
    case TFileOp::Rename:
      return "Rename";
    case TFileOp::Renameat2:
      return "Renameat2";
    case TFileOp::Link:
      return "Link";
    case TFileOp::Linkat:
      return "Linkat";
    case TFileOp::Close:
      return "Close";
    case TFileOp::Unlink:
      return "Unlink";
    case TFileOp::Lstat:
      return "Lstat";
    case TFileOp::Stat:
      return "Stat";
    case TFileOp::Fstat:
      return "Fstat";
    case TFileOp::Fchmod:
      return "Fchmod";
    case TFileOp::Fchown:
      return "Fchown";
    case TFileOp::Ftruncate:
      return "Ftruncate";
    case TFileOp::Realpath:
      return "Realpath";
  }
  return "?";
}

namespace {

// FileOps holds plain function pointers, so the one active fault lives here.
struct TActiveFault {
  bool Armed = false;
  TFileOp Op = TFileOp::Open;
  int Errno = 0;
  int OnCall = 0;
  int Calls = 0;
};
TActiveFault Fault;

// Counts a call of Op; true when this is the one that must fail.
bool Strikes(TFileOp Op) {
  if (!Fault.Armed || Fault.Op != Op) return false;
  return ++Fault.Calls == Fault.OnCall;
}

bool StrikesShort() { return Fault.Errno == TFileFault::ShortTransfer; }

// The calls with nothing special about them: fail with the errno, or pass through.
template <typename TSignature>
struct TPlain;
template <typename TResult, typename... TArgs>
struct TPlain<TResult (*)(TArgs...)> {
  template <TFileOp Op, TResult (*TFileOps::*Entry)(TArgs...)>
  static TResult Call(TArgs... Args) {
    if (Strikes(Op)) {
      errno = Fault.Errno;
      if constexpr (std::is_pointer_v<TResult>) {
        return nullptr;
      } else {
        return -1;
      }
    }
    return (SystemFileOps.*Entry)(Args...);
  }
};

template <TFileOp Op, auto Entry>
constexpr auto Plain =
    TPlain<std::remove_cvref_t<decltype(SystemFileOps.*Entry)>>::template Call<Op, Entry>;

ssize_t FaultyRead(int Fd, void* Buffer, std::size_t Count) {
  if (Strikes(TFileOp::Read)) {
    if (StrikesShort()) return 0;
    errno = Fault.Errno;
    return -1;
  }
  return SystemFileOps.Read(Fd, Buffer, Count);
}

ssize_t FaultyWrite(int Fd, const void* Buffer, std::size_t Count) {
  if (Strikes(TFileOp::Write)) {
    if (StrikesShort()) return Count > 1 ? SystemFileOps.Write(Fd, Buffer, Count - 1) : 0;
    errno = Fault.Errno;
    return -1;
  }
  return SystemFileOps.Write(Fd, Buffer, Count);
}

ssize_t FaultyPwrite(int Fd, const void* Buffer, std::size_t Count, off_t Offset) {
  if (Strikes(TFileOp::Pwrite)) {
    if (StrikesShort()) return Count > 1 ? SystemFileOps.Pwrite(Fd, Buffer, Count - 1, Offset) : 0;
    errno = Fault.Errno;
    return -1;
  }
  return SystemFileOps.Pwrite(Fd, Buffer, Count, Offset);
}

int FaultyClose(int Fd) {
  if (Strikes(TFileOp::Close)) {
    SystemFileOps.Close(Fd);  // a failed close still releases the descriptor
    errno = Fault.Errno;
    return -1;
  }
  return SystemFileOps.Close(Fd);
}

}  // namespace

TFileFault::TFileFault(TFileOp Op, int Errno, int OnCall) : OnCallNo(OnCall) {
  if (Fault.Armed) throw std::logic_error("one injected file fault at a time");
  Fault = TActiveFault{true, Op, Errno, OnCall, 0};
  FileOps = TFileOps{Plain<TFileOp::Open, &TFileOps::Open>,
                     Plain<TFileOp::Openat, &TFileOps::Openat>,
                     FaultyRead,
                     FaultyWrite,
                     FaultyPwrite,
                     Plain<TFileOp::Fsync, &TFileOps::Fsync>,
                     Plain<TFileOp::Rename, &TFileOps::Rename>,
                     Plain<TFileOp::Renameat2, &TFileOps::Renameat2>,
                     Plain<TFileOp::Link, &TFileOps::Link>,
                     Plain<TFileOp::Linkat, &TFileOps::Linkat>,
                     FaultyClose,
                     Plain<TFileOp::Unlink, &TFileOps::Unlink>,
                     Plain<TFileOp::Lstat, &TFileOps::Lstat>,
                     Plain<TFileOp::Stat, &TFileOps::Stat>,
                     Plain<TFileOp::Fstat, &TFileOps::Fstat>,
                     Plain<TFileOp::Fchmod, &TFileOps::Fchmod>,
                     Plain<TFileOp::Fchown, &TFileOps::Fchown>,
                     Plain<TFileOp::Ftruncate, &TFileOps::Ftruncate>,
                     Plain<TFileOp::Realpath, &TFileOps::Realpath>};
}

TFileFault::~TFileFault() { Fault = TActiveFault{}; }

int TFileFault::Calls() const { return Fault.Calls; }

TTrainingFixture::TTrainingFixture() {
  ResetState();
  SetHost(&Host);
  SeedRandom(1);
}

TTrainingFixture::~TTrainingFixture() {
  SetHost(nullptr);
  ResetState();
}

bool TTrainingFixture::Load(const std::string& WordList, const std::optional<std::string>& Profile,
                            TModeButton Mode) {
  Dir.Write("words.txt", WordList);
  if (Profile) Dir.Write("vorn", *Profile);
  return LoadWordList(WordListPath()) && LoadProfile(Mode, ProfilePath());
}

std::uint8_t TTrainingFixture::ScoreOf(int EntryNo) const {
  for (int I = 1; I <= State.EntryCount; ++I) {
    if (State.Items[I].EntryNo == EntryNo) return State.Items[I].Score;
  }
  throw std::out_of_range("no item for entry " + std::to_string(EntryNo));
}
