// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/scratch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "core/fileio.h"
#include "fuzz/checks.h"
#include "tests/support/support.h"

namespace {

// Gives the checks small files in one temporary folder, made on first use and shared for the rest
// of the process, so a file stays for later calls until it is removed or overwritten. Write, Read
// and Remove resolve names through Path and use plain POSIX calls. Failing to open, read or write
// throws, except that reading a missing file gives nullopt.
const TTempDir& Folder() {
  static const TTempDir Scratch;
  return Scratch;
}

}  // namespace

namespace scratch {

std::string Path(const std::string& Name) { return Folder().File(Name); }

void Write(const std::string& Name, std::string_view Bytes) {
  const int Fd = ::open(Path(Name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (Fd < 0) throw std::runtime_error("cannot create " + Name);
  std::size_t Done = 0;
  // write may take fewer bytes than asked: if 6 of 10 go first, Done is 6 and the next call offers
  // the last 4. Empty Bytes skips the loop and leaves an empty file.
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

void Require(bool Holds, const std::string& What) {
  if (!Holds) throw TCheckFailure(What);
}
