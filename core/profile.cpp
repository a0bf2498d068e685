// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profile.h"

#include <fcntl.h>

#include <array>
#include <cerrno>
#include <optional>

#include "core/common.h"
#include "core/fileio.h"

namespace {

constexpr int MaxBackups = 1000;  // vorn.bak, vorn.bak.1 ... vorn.bak.999
// Opens tried while other runs keep replacing the profile under this one.
constexpr int MaxOpenTries = 10;

// The profile this run loaded, open and locked until the program ends: a second
// window on the same profile is refused at its start instead of saving over this
// run's session (or this run over its) later. The lock dies with the process.
std::optional<TFile> HeldProfile;

// Opens the profile for reading and writing, locked against other runs.
TFile OpenAndLock(const std::string& Name) {
  for (int Try = 0; Try < MaxOpenTries; ++Try) {
    // O_NONBLOCK and the regular-file test: a FIFO opened for reading and writing
    // would wait forever for bytes, and a device must never be renamed or replaced.
    TFile File(Name, O_RDWR | O_NONBLOCK);
    File.RequireRegularFile();
    if (!File.TryLock()) throw EFileError(EFileError::ProfileInUse);
    // A run that saved between the open and the lock has put a new file in its
    // place: the lock guards a file nobody reads any more, so open the new one.
    if (File.IsNamed(Name)) return File;
  }
  throw EFileError(EFileError::ProfileInUse);
}

void WriteScores(const std::string& Name) {
  std::array<std::uint8_t, MaxEntries> Bytes{};
  for (int I = 1; I <= State.EntryCount; ++I)
    Bytes[static_cast<std::size_t>(I - 1)] = State.Scores[I];
  WriteFileAtomically(Name, Bytes.data(), static_cast<std::size_t>(State.EntryCount));
}

// Moves the file aside to the first backup name not yet taken; an older backup is
// never replaced.
void BackUp(const std::string& Name) {
  for (int Number = 0; Number < MaxBackups; ++Number) {
    if (MoveAsideWithoutReplacing(Name, BackupName(Name, Number))) return;
  }
  throw EFileError(EEXIST);
}

}  // namespace

std::string BackupName(const std::string& ProfileName, int Number) {
  const std::string First = ProfileName + ".bak";
  return Number == 0 ? First : First + "." + std::to_string(Number);
}

bool LoadProfile(TModeButton ModeButton, const std::string& Name) {
  switch (ModeButton) {
    case TModeButton::RadioButton1:
      State.Mode = 1;
      break;
    case TModeButton::RadioButton2:
      State.Mode = 2;
      break;
    case TModeButton::RadioButton3:
      State.Mode = 3;
      break;
    case TModeButton::None:
      ShowMessage("Mode not set. System halted.");
      return false;
  }
  State.ProfileName = Name;
  HeldProfile.reset();  // a run has one profile: an earlier load's lock goes

  // A link that leads nowhere (its file erased at the end of the work) is a missing
  // profile, made anew where the link leads.
  const bool Exists = FileExists(State.ProfileName) && !LeadsNowhere(State.ProfileName);
  // Checked before anything is read, made or moved: otherwise the word list itself
  // would be backed up and overwritten with scores.
  if (Exists && SameFile(State.ProfileName, State.WordListName))
    throw EFileError(EFileError::ProfileIsWordList);
  if (!Exists) {
    ShowMessage("Profile file not found; created new one..");
    CreateProfile(State.ProfileName);
    HeldProfile.emplace(OpenAndLock(State.ProfileName));
  } else {
    // Opened for writing too, so a profile that could not be saved later is
    // refused now, before any work is done on it.
    TFile File = OpenAndLock(State.ProfileName);
    // One byte more than needed tells a longer file from a matching one.
    std::array<std::uint8_t, MaxEntries + 1> Bytes{};
    const std::size_t Wanted = static_cast<std::size_t>(State.EntryCount) + 1;
    std::size_t Count = 0;
    while (Count < Wanted) {
      const std::size_t Got = File.Read(Bytes.data() + Count, Wanted - Count);
      if (Got == 0) break;
      Count += Got;
    }
    if (Count == static_cast<std::size_t>(State.EntryCount)) {
      for (int I = 1; I <= State.EntryCount; ++I)
        State.Scores[I] = Bytes[static_cast<std::size_t>(I - 1)];
      HeldProfile.emplace(std::move(File));
    } else {
      ShowMessage("Corrupted profile; erasing. Making new");
      // Usually the word list just grew or shrank: keep the old scores where a
      // user can get them back instead of erasing weeks of work. A profile that is
      // a link keeps its place: the file it names moves aside in its own folder.
      const std::string Real = ResolveLinks(State.ProfileName);
      BackUp(Real);
      CreateProfile(Real);
      HeldProfile.emplace(OpenAndLock(State.ProfileName));
      File.Close();  // the old file's lock goes with it
    }
  }

  for (int I = 1; I <= State.EntryCount; ++I) {
    State.Items[I] = TItem{State.Scores[I], static_cast<std::uint8_t>(I)};
  }
  return true;
}

void CreateProfile(const std::string& Name) {
  for (int I = 1; I <= State.EntryCount; ++I) State.Scores[I] = InitialScore;
  WriteScores(Name);
}

void SaveProfile(bool Write) {
  if (!Write) return;
  for (int I = 1; I <= State.EntryCount; ++I)
    State.Scores[State.Items[I].EntryNo] = State.Items[I].Score;
  WriteScores(State.ProfileName);
}

void EraseProfile() {
  // The lock stays until the program ends, right after: a window started meanwhile
  // waits for the erasing to be over.
  std::array<std::uint8_t, MaxEntries> Fresh{};
  Fresh.fill(InitialScore);
  EraseFile(State.ProfileName, Fresh.data(), static_cast<std::size_t>(State.EntryCount));
}

void ReleaseProfile() { HeldProfile.reset(); }
