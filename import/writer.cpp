// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/writer.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/codepage.h"
#include "core/fileio.h"

namespace {

constexpr const char* LineEnd = "\r\n";  // as the sample list has it; the drill reads any
// The private names a list is written under before it is linked into place.
const std::string StagingPrefix = std::string(".") + ListFileName + ".";

std::string ReasonOf(const EFileError& Error) {
  if (Error.Code() == EFileError::ShortWrite) return std::strerror(ENOSPC);
  if (Error.Code() > 0) return std::strerror(Error.Code());
  return Error.what();
}

[[noreturn]] void RefuseLink(const std::filesystem::path& Path) {
  throw EImportError(Path.string() +
                     " is a symbolic link; nothing was written (a link is never followed)");
}

// Every field is text the drill can show: UTF-8 without control characters. The
// readers' text rules make it so; this keeps a slip there from reaching a list.
void RequireDrillText(const TEntry& Entry) {
  for (const std::string* Field : {&Entry.English, &Entry.Russian, &Entry.Note}) {
    const bool Control = std::any_of(Field->begin(), Field->end(), [](char C) {
      const auto Byte = static_cast<unsigned char>(C);
      return Byte < 0x20 || Byte == 0x7f;
    });
    if (Control || !IsValidUtf8(*Field))
      throw EImportError("an entry holds control characters or broken text; nothing was written");
  }
}

// Names the menu's own folder uses beside the deck folders: its word list, its
// profile, their backups and temporary copies. Compared without case, as a USB
// stick's filesystem does.
bool IsReserved(const std::string& Name) {
  std::string Lower = Name;
  for (char& C : Lower)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
  const auto Starts = [&](const char* Prefix) { return Lower.rfind(Prefix, 0) == 0; };
  return Lower == ListFileName || Lower == "vorn" || Starts("vorn.") ||
         Starts((std::string(ListFileName) + ".").c_str());
}

// Undoes what a failed WriteLists made: its lists, then its folders, newest
// first. Best effort: the error that stopped the import is the one to report.
struct TMade {
  std::optional<std::filesystem::path> Root;  // Folder itself, when this import made it
  std::vector<std::string> Folders;           // deck folders, in Folder
  std::vector<std::string> Lists;             // deck folders whose list this import wrote

  void Undo(int RootFd) const {
    for (const std::string& Name : RootFd < 0 ? std::vector<std::string>() : Lists) {
      try {
        TFile Deck = OpenFolderAt(RootFd, Name);
        RemoveAt(Deck.Descriptor(), ListFileName);
      } catch (const EFileError&) {
      }
    }
    if (RootFd >= 0)
      for (auto It = Folders.rbegin(); It != Folders.rend(); ++It) RemoveAt(RootFd, *It, true);
    if (Root) RemoveAt(AT_FDCWD, Root->string(), true);
  }
};

// A list that an earlier import was writing when it was killed lies in the deck
// folder under a private name: it goes, and nothing else. A folder that will not
// be listed keeps it; the import itself does not depend on that.
void RemoveAbandoned(int DeckFd) {
  try {
    RemoveAbandonedAt(DeckFd, StagingPrefix);
  } catch (const EFileError&) {
  }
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
  // Not hidden, and no option to a command that is given the name.
  while (!Name.empty() && (Name.front() == ' ' || Name.front() == '.' || Name.front() == '-'))
    Name.erase(0, 1);
  while (!Name.empty() && Name.back() == ' ') Name.pop_back();
  // Folder names have a limit of NAME_MAX bytes; keep room for " 99", " (deck)"
  // and whole characters.
  constexpr std::size_t MaxBytes = NAME_MAX - 55;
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
    if (Lists.size() + Parts.size() > MaxLists)
      throw EImportError("more than " + std::to_string(MaxLists) +
                         " word lists from one file; nothing was written");
    if (Parts.size() == 1) {
      Lists.push_back({Name, std::move(Parts.front())});
      continue;
    }
    for (std::size_t I = 0; I < Parts.size(); ++I)
      Lists.push_back({Name + ' ' + std::to_string(I + 1), std::move(Parts[I])});
  }
  for (TListPlan& List : Lists)
    if (IsReserved(List.Folder)) List.Folder += " (deck)";
  // Two decks of the same name (or a deck named like another's part) go beside
  // each other, not into one list. The next number to try is kept for each name,
  // so that a thousand decks of one name cost no more than a thousand names.
  std::unordered_set<std::string> Planned, Taken;
  for (const TListPlan& List : Lists) Planned.insert(List.Folder);
  std::unordered_map<std::string, int> Next;
  for (TListPlan& List : Lists) {
    if (Taken.insert(List.Folder).second) continue;
    int& N = Next.try_emplace(List.Folder, 2).first->second;
    std::string Candidate;
    do {
      Candidate = List.Folder + " (" + std::to_string(N++) + ")";
    } while (Planned.count(Candidate) != 0 || Taken.count(Candidate) != 0);
    Taken.insert(Candidate);
    List.Folder = Candidate;
  }
  return Lists;
}

std::vector<std::filesystem::path> WriteLists(const std::vector<TListPlan>& Lists,
                                              const std::filesystem::path& Folder,
                                              bool KeepExisting, std::size_t* Fresh) {
  for (const TListPlan& List : Lists)
    for (const TEntry& Entry : List.Entries) RequireDrillText(Entry);
  std::filesystem::path Current = Folder;  // what a failure is about
  std::optional<TFile> Root;
  std::vector<bool> Kept(Lists.size(), false);
  // First every check, so that a refusal leaves everything as it was.
  try {
    if (EntryExistsAt(AT_FDCWD, Folder.string())) {
      Root.emplace(Folder.string(), O_RDONLY | O_DIRECTORY);
      for (std::size_t I = 0; I < Lists.size(); ++I) {
        Current = Folder / Lists[I].Folder;
        struct stat Status {};
        if (!EntryExistsAt(Root->Descriptor(), Lists[I].Folder, &Status)) continue;
        if (S_ISLNK(Status.st_mode)) RefuseLink(Current);
        if (!S_ISDIR(Status.st_mode))
          throw EImportError(Current.string() + " is there and is no folder; nothing was written");
        const TFile Deck = OpenFolderAt(Root->Descriptor(), Lists[I].Folder);
        Current /= ListFileName;
        if (!EntryExistsAt(Deck.Descriptor(), ListFileName, &Status)) continue;
        if (S_ISLNK(Status.st_mode)) RefuseLink(Current);
        if (!KeepExisting)
          throw EImportError(Current.string() + " is already there; nothing was written");
        Kept[I] = true;
      }
    }
  } catch (const EFileError& Error) {
    if (Error.Code() == ELOOP) RefuseLink(Current);
    throw EImportError(Current.string() + ": " + ReasonOf(Error));
  }

  TMade Made;
  std::vector<std::filesystem::path> Written;
  if (Fresh != nullptr) *Fresh = 0;
  try {
    try {
      if (!Root) {
        Current = Folder;
        if (Folder.has_parent_path() && Folder.parent_path() != Folder) {
          std::error_code Error;
          std::filesystem::create_directories(Folder.parent_path(), Error);
          if (Error) throw EImportError(Folder.parent_path().string() + ": " + Error.message());
        }
        if (MakeFolderAt(AT_FDCWD, Folder.string())) Made.Root = Folder;
        Root.emplace(Folder.string(), O_RDONLY | O_DIRECTORY);
      }
      const int RootFd = Root->Descriptor();
      for (std::size_t I = 0; I < Lists.size(); ++I) {
        const TListPlan& List = Lists[I];
        Current = Folder / List.Folder;
        const bool MadeFolder = !Kept[I] && MakeFolderAt(RootFd, List.Folder);
        if (MadeFolder) Made.Folders.push_back(List.Folder);
        TFile Deck = OpenFolderAt(RootFd, List.Folder);
        if (!MadeFolder) RemoveAbandoned(Deck.Descriptor());
        if (Kept[I]) {
          Written.push_back(Current / ListFileName);
          continue;
        }
        Current /= ListFileName;
        std::string Text;
        for (const TEntry& Entry : List.Entries) Text += ListLine(Entry) + LineEnd;
        WriteNewFileAt(Deck.Descriptor(), ListFileName, StagingPrefix, Text.data(), Text.size());
        Made.Lists.push_back(List.Folder);
        Written.push_back(Current);
        if (Fresh != nullptr) ++*Fresh;
      }
      // The new folders' names are durable too. Some filesystems cannot sync a
      // folder and answer EINVAL.
      Current = Folder;
      if (!Made.Folders.empty()) Root->Sync(/*AllowUnsupported=*/true);
    } catch (const EFileError& Error) {
      if (Error.Code() == ELOOP) RefuseLink(Current);
      if (Error.Code() == EEXIST)
        throw EImportError(Current.string() + " is already there; nothing was written");
      throw EImportError(Current.string() + ": " + ReasonOf(Error));
    }
  } catch (...) {
    Made.Undo(Root ? Root->Descriptor() : -1);
    throw;
  }
  return Written;
}
