// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/progress.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "core/fileio.h"

namespace {

// Far more than any learner's decks need; a bigger file is nobody's record.
constexpr std::size_t MaxProgressBytes = 4 << 20;

std::string PathOf(const std::string& Folder) { return Folder + '/' + ProgressFileName; }

// Holds the folder's lock while a record is read, changed and written, so that two
// windows (an open and the end of a list's work) never write over each other's
// change. Held for milliseconds, never while a box waits for the learner; where the
// lock does not come within a few seconds, or the filesystem has none, the record
// is changed all the same, as it was before there were locks.
class TFolderLock {
 public:
  explicit TFolderLock(const std::string& Folder) : Dir(Folder, O_RDONLY | O_DIRECTORY) {
    for (int Try = 0; Try < 250 && !Dir.TryLock(); ++Try)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ~TFolderLock() {
    try {
      Dir.Close();
    } catch (const EFileError&) {
      // The record is written (or its error reported) by now; a lock ends with its descriptor.
    }
  }
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

 private:
  TFile Dir;
};

void WriteProgress(const std::string& Folder, const TProgress& Progress) {
  const std::string Text = FormatProgress(Progress);
  WriteFileAtomically(PathOf(Folder), Text.data(), Text.size());
}

bool Contains(const std::vector<std::string>& Names, const std::string& Name) {
  return std::find(Names.begin(), Names.end(), Name) != Names.end();
}

bool AllListNames(const std::vector<std::string>& Lists) {
  return !Lists.empty() && std::all_of(Lists.begin(), Lists.end(), IsListName);
}

// The parts of Text between Separators, empty ones included.
std::vector<std::string> SplitOn(const std::string& Text, char Separator) {
  std::vector<std::string> Parts;
  for (std::size_t Start = 0; Start <= Text.size();) {
    const std::size_t End = std::min(Text.find(Separator, Start), Text.size());
    Parts.push_back(Text.substr(Start, End - Start));
    Start = End + 1;
  }
  return Parts;
}

// The deck's lists as they are now take the place of every deck that shared a list
// with them (the same deck imported before, perhaps split differently).
void NoteDeck(TProgress& Progress, const std::vector<std::string>& Lists) {
  std::erase_if(Progress.Decks, [&](const std::vector<std::string>& Deck) {
    return std::any_of(Deck.begin(), Deck.end(),
                       [&](const std::string& Name) { return Contains(Lists, Name); });
  });
  Progress.Decks.push_back(Lists);
}

}  // namespace

bool IsListName(const std::string& Name) {
  if (Name.empty() || Name.size() > 255 || Name.front() == '.') return false;
  return std::none_of(Name.begin(), Name.end(), [](char C) {
    const auto Byte = static_cast<unsigned char>(C);
    return C == '/' || Byte < 0x20 || Byte == 0x7f;
  });
}

std::string FormatProgress(const TProgress& Progress) {
  std::string Text = std::string(ProgressFirstLine) + "\nlast " + Progress.Last + '\n';
  for (const auto& Deck : Progress.Decks) {
    Text += "deck ";
    for (std::size_t I = 0; I < Deck.size(); ++I) Text += (I > 0 ? "/" : "") + Deck[I];
    Text += '\n';
  }
  for (const std::string& Name : Progress.Done) Text += "done " + Name + '\n';
  return Text;
}

std::optional<TProgress> ParseProgress(const std::string& Text) {
  TProgress Progress;
  if (Text.empty()) return Progress;  // what a crash on a filesystem without renames may leave
  std::vector<std::string> Lines = SplitOn(Text, '\n');
  for (std::string& Line : Lines)
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
  if (Lines.front() != ProgressFirstLine) return std::nullopt;
  for (std::size_t I = 1; I < Lines.size(); ++I) {
    const std::string& Line = Lines[I];
    const auto Value = [&](const char* Key) -> std::optional<std::string> {
      const std::string Prefix = std::string(Key) + ' ';
      if (Line.rfind(Prefix, 0) != 0) return std::nullopt;
      return Line.substr(Prefix.size());
    };
    if (const auto Last = Value("last")) {
      if (Last->empty() || IsListName(*Last)) Progress.Last = *Last;
    } else if (const auto Deck = Value("deck")) {
      std::vector<std::string> Lists = SplitOn(*Deck, '/');
      if (AllListNames(Lists)) Progress.Decks.push_back(std::move(Lists));
    } else if (const auto Done = Value("done")) {
      if (IsListName(*Done) && !Contains(Progress.Done, *Done)) Progress.Done.push_back(*Done);
    }
  }
  return Progress;
}

std::optional<TProgress> ReadProgress(const std::string& Folder) {
  const std::string Path = PathOf(Folder);
  if (!FileExists(Path)) return TProgress{};
  std::optional<TFile> File;
  try {
    File.emplace(Path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    File->RequireRegularFile();
  } catch (const EFileError& Error) {
    // A link (ELOOP), a folder or a device (refused as "access denied" once open).
    if (Error.Code() == ELOOP || (File && Error.Code() == EACCES)) return std::nullopt;
    throw;
  }
  std::string Text;
  char Buffer[16 * 1024];
  for (std::size_t Got; (Got = File->Read(Buffer, sizeof Buffer)) != 0;) {
    Text.append(Buffer, Got);
    if (Text.size() > MaxProgressBytes) return std::nullopt;
  }
  File->Close();
  return ParseProgress(Text);
}

TDeckPlace OpenDeck(const std::string& Folder, const std::vector<std::string>& Lists) {
  TDeckPlace Place{0, 0, {}};
  if (!AllListNames(Lists)) return Place;
  const TFolderLock Lock(Folder);
  const std::optional<TProgress> Before = ReadProgress(Folder);
  if (!Before) return Place;
  TProgress After = *Before;
  NoteDeck(After, Lists);
  Place.Next.reset();
  for (std::size_t I = 0; I < Lists.size(); ++I) {
    if (Contains(After.Done, Lists[I]))
      ++Place.Learned;
    else if (!Place.Next)
      Place.Next = I;
  }
  if (Place.Next) After.Last = Lists[*Place.Next];
  try {
    if (After != *Before) WriteProgress(Folder, After);
  } catch (const EFileError& Error) {
    // Where the learner stands is known all the same; only a plain start from the
    // menu does not learn of this deck.
    Place.NotWritten = Error.what();
  }
  return Place;
}

bool StartDeckOver(const std::string& Folder, const std::vector<std::string>& Lists) {
  if (!AllListNames(Lists)) return false;
  const TFolderLock Lock(Folder);
  std::optional<TProgress> Progress = ReadProgress(Folder);
  if (!Progress) return false;
  std::erase_if(Progress->Done, [&](const std::string& Name) { return Contains(Lists, Name); });
  NoteDeck(*Progress, Lists);
  Progress->Last = Lists.front();
  WriteProgress(Folder, *Progress);
  return true;
}

bool FinishList(const std::string& Folder, const std::string& List) {
  if (!IsListName(List)) return false;
  // The end of the work erases the profile (the file a link leads to, where it is
  // one); a profile still there means the run that ended was not this list's.
  const std::string Profile = Folder + '/' + List + '/' + DefaultProfileName;
  if (FileExists(Profile) && !LeadsNowhere(Profile)) return false;
  const TFolderLock Lock(Folder);
  std::optional<TProgress> Progress = ReadProgress(Folder);
  if (!Progress) return false;
  if (!Contains(Progress->Done, List)) Progress->Done.push_back(List);
  const auto Deck = std::find_if(Progress->Decks.begin(), Progress->Decks.end(),
                                 [&](const auto& Lists) { return Contains(Lists, List); });
  if (Deck != Progress->Decks.end()) {
    const auto Next = std::find_if(Deck->begin(), Deck->end(), [&](const std::string& Name) {
      return !Contains(Progress->Done, Name);
    });
    Progress->Last = Next == Deck->end() ? std::string() : *Next;
  } else if (Progress->Last == List) {
    Progress->Last.clear();
  }
  WriteProgress(Folder, *Progress);
  return true;
}
