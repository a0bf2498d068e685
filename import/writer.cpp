// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* LineEnd = "\r\n";  // as the sample list has it; the drill reads any

std::string ErrorText(const std::filesystem::path& Path, int Error) {
  return Path.string() + ": " + std::strerror(Error);
}

mode_t CurrentUmask() {
  const mode_t Mask = umask(0);
  umask(Mask);
  return Mask;
}

bool Exists(const std::filesystem::path& Path) {
  struct stat Info {};
  return lstat(Path.c_str(), &Info) == 0;  // a dangling link counts: it is somebody's
}

void WriteAll(int Fd, const std::string& Text, const std::filesystem::path& Path) {
  std::size_t Done = 0;
  while (Done < Text.size()) {
    const ssize_t Wrote = write(Fd, Text.data() + Done, Text.size() - Done);
    if (Wrote < 0 && errno == EINTR) continue;
    if (Wrote <= 0) throw EImportError(ErrorText(Path, Wrote < 0 ? errno : ENOSPC));
    Done += static_cast<std::size_t>(Wrote);
  }
}

// Writes Text as Path, which must not exist yet. The text goes into a private
// file first and is linked into place, so a crash never leaves half a list and
// an existing file is never replaced. Where the file system has no hard links,
// an exclusive create does the same but for the half list.
void WriteNewFile(const std::filesystem::path& Path, const std::string& Text) {
  std::string Staging = (Path.parent_path() / ".words.txt.XXXXXX").string();
  const int Fd = mkstemp(Staging.data());
  if (Fd < 0) throw EImportError(ErrorText(Path.parent_path(), errno));
  try {
    // mkstemp makes the file private; a word list is as readable as any new file.
    if (fchmod(Fd, 0666 & ~CurrentUmask()) != 0) throw EImportError(ErrorText(Path, errno));
    WriteAll(Fd, Text, Path);
    if (fsync(Fd) != 0) throw EImportError(ErrorText(Path, errno));
  } catch (...) {
    close(Fd);
    unlink(Staging.c_str());
    throw;
  }
  close(Fd);
  if (link(Staging.c_str(), Path.c_str()) == 0) {
    unlink(Staging.c_str());
    return;
  }
  const int LinkError = errno;
  unlink(Staging.c_str());
  if (LinkError == EEXIST) throw EImportError(Path.string() + " is already there");
  if (LinkError != EPERM && LinkError != ENOTSUP && LinkError != EOPNOTSUPP)
    throw EImportError(ErrorText(Path, LinkError));
  const int Out = open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (Out < 0) {
    if (errno == EEXIST) throw EImportError(Path.string() + " is already there");
    throw EImportError(ErrorText(Path, errno));
  }
  try {
    WriteAll(Out, Text, Path);
  } catch (...) {
    close(Out);
    throw;
  }
  if (close(Out) != 0) throw EImportError(ErrorText(Path, errno));
}

}  // namespace

std::string FolderName(const std::string& Title, const std::string& Fallback) {
  std::string Name;
  for (const char C : Title) {
    const auto Byte = static_cast<unsigned char>(C);
    if (C == '/' || Byte < 0x20 || Byte == 0x7f) {
      if (!Name.empty() && Name.back() != ' ') Name += ' ';
    } else {
      Name += C;
    }
  }
  while (!Name.empty() && (Name.front() == ' ' || Name.front() == '.')) Name.erase(0, 1);
  while (!Name.empty() && Name.back() == ' ') Name.pop_back();
  // Folder names have a limit of 255 bytes; keep room for " 99" and whole characters.
  constexpr std::size_t MaxBytes = 200;
  if (Name.size() > MaxBytes) {
    std::size_t Cut = MaxBytes;
    while (Cut > 0 && (static_cast<unsigned char>(Name[Cut]) & 0xC0) == 0x80) --Cut;
    Name.resize(Cut);
  }
  if (Name.empty()) return Fallback.empty() ? std::string("words") : FolderName(Fallback, "");
  return Name;
}

std::string ListLine(const TEntry& Entry) {
  std::string Line = Entry.English + '_' + Entry.Russian;
  if (!Entry.Note.empty()) Line += '_' + Entry.Note;
  return Line;
}

std::vector<TListPlan> PlanLists(const std::vector<TDeck>& Decks, const std::string& Fallback) {
  std::vector<TListPlan> Lists;
  for (const TDeck& Deck : Decks) {
    const std::string Name = FolderName(Deck.Title, Fallback);
    std::vector<std::vector<TEntry>> Parts(1);
    std::size_t Bytes = 0;
    for (const TEntry& Entry : Deck.Entries) {
      const std::size_t Size = ListLine(Entry).size();
      if (!Parts.back().empty() &&
          (Parts.back().size() == MaxListEntries || Bytes + Size > MaxListBytes)) {
        Parts.emplace_back();
        Bytes = 0;
      }
      Parts.back().push_back(Entry);
      Bytes += Size;
    }
    if (Parts.size() == 1) {
      Lists.push_back({Name, std::move(Parts.front())});
      continue;
    }
    for (std::size_t I = 0; I < Parts.size(); ++I)
      Lists.push_back({Name + ' ' + std::to_string(I + 1), std::move(Parts[I])});
  }
  // Two decks of the same name (or a deck named like another's part) go beside
  // each other, not into one list.
  for (std::size_t I = 1; I < Lists.size(); ++I) {
    for (std::size_t J = 0; J < I; ++J) {
      if (Lists[J].Folder != Lists[I].Folder) continue;
      int N = 2;
      std::string Candidate;
      bool Taken = true;
      while (Taken) {
        Candidate = Lists[I].Folder + " (" + std::to_string(N++) + ")";
        Taken = false;
        for (std::size_t K = 0; K < Lists.size(); ++K)
          Taken = Taken || Lists[K].Folder == Candidate;
      }
      Lists[I].Folder = Candidate;
      break;
    }
  }
  return Lists;
}

std::vector<std::filesystem::path> WriteLists(const std::vector<TListPlan>& Lists,
                                              const std::filesystem::path& Folder,
                                              bool KeepExisting, std::size_t* Fresh) {
  for (const TListPlan& List : Lists) {
    const std::filesystem::path Path = Folder / List.Folder / ListFileName;
    if (!KeepExisting && Exists(Path))
      throw EImportError(Path.string() + " is already there; nothing was written");
  }
  if (Fresh != nullptr) *Fresh = 0;
  std::vector<std::filesystem::path> Written;
  for (const TListPlan& List : Lists) {
    const std::filesystem::path Dir = Folder / List.Folder;
    if (KeepExisting && Exists(Dir / ListFileName)) {
      Written.push_back(Dir / ListFileName);
      continue;
    }
    if (Fresh != nullptr) ++*Fresh;
    std::error_code Error;
    std::filesystem::create_directories(Dir, Error);
    if (Error) throw EImportError(Dir.string() + ": " + Error.message());
    std::string Text;
    for (const TEntry& Entry : List.Entries) Text += ListLine(Entry) + LineEnd;
    WriteNewFile(Dir / ListFileName, Text);
    Written.push_back(Dir / ListFileName);
  }
  return Written;
}
