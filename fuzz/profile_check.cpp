// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "core/common.h"
#include "core/fileio.h"
#include "core/profile.h"
#include "core/selection.h"
#include "core/wordlist.h"
#include "fuzz/checks.h"
#include "fuzz/scratch.h"
#include "tests/support/save_steps.h"

namespace {

// The profile and its backup as they stand.
TDiskState DiskNow() { return {scratch::Read("vorn"), scratch::Read("vorn.bak")}; }

// Items may stand in ranked order, so each score goes back to the place its EntryNo names: entry 1
// is byte 0, as in the profile file.
std::string ScoresInEntryOrder() {
  std::string Bytes(static_cast<std::size_t>(State.EntryCount), '\0');
  for (int I = 1; I <= State.EntryCount; ++I) {
    const int EntryNo = State.Items[I].EntryNo;
    Require(EntryNo >= 1 && EntryNo <= State.EntryCount, "entry number in range");
    Bytes[static_cast<std::size_t>(EntryNo - 1)] = static_cast<char>(State.Items[I].Score);
  }
  return Bytes;
}

// A few cards answered right, as the drill would; ends early when the work is over.
void Drill() {
  const int N = State.EntryCount;
  for (int Step = 0; Step < 3; ++Step) {
    // 0 means that no word is left to draw; then all scores must be 0 and the profile file gone.
    const std::int32_t Pos = PickNextItem();
    if (Pos == 0) {
      for (int I = 1; I <= N; ++I) Require(State.Items[I].Score == 0, "work over with words left");
      Require(!scratch::Read("vorn"), "profile erased at the end of the work");
      return;
    }
    Require(Pos >= 1 && Pos <= N, "drawn position in range");
    // The decrement that ends a round can upset the order, so PickNextItem must have ranked the
    // items again by now.
    for (int I = 1; I < N; ++I)
      Require(State.Items[I].Score <= State.Items[I + 1].Score, "items ranked by score");
    const int Low = State.Items[1].Score;
    // Scores from 2 to 7 give 2 + 5 / 2 = 4, so an item below 4 may not be drawn. With scores 0
    // and 1 the threshold is 0, hence the separate test for a score above 0.
    const int Threshold = Low + (State.Items[N].Score - Low) / 2;
    Require(State.Items[Pos].Score > 0 && State.Items[Pos].Score >= Threshold,
            "drawn item is unlearned and above the threshold");
    --State.Items[Pos].Score;
  }
}

}  // namespace

void CheckProfile(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 3) return;
  const std::uint8_t Flags = Data[0];
  // Flags of 0x2D, for example, mean button 1, a profile present, a fault with EACCES (bits 4-5
  // are 2) and the large read limit.
  const int Button = Flags & 3;
  const bool HasProfile = (Flags & 4) != 0;
  constexpr int Errnos[] = {EIO, ENOSPC, EACCES, EINTR};
  const int Errno = Errnos[(Flags >> 4) & 3];
  // With bit 3 set, the fault position is 1 to 24 (Data[2] of 100 gives 5); otherwise it is 0.
  const int FailAt = (Flags & 8) != 0 ? Data[2] % 24 + 1 : 0;
  const std::size_t Chunk = (Flags & 0x40) != 0 ? 1 : 1 << 16;
  // Clamped to what the input holds: a length byte of 200 with 50 bytes left makes all 50 the
  // profile and leaves the word list empty.
  const std::size_t ProfileLength = std::min<std::size_t>(Data[1], Size - 3);
  const std::string Old(reinterpret_cast<const char*>(Data + 3), ProfileLength);
  const std::string Words(reinterpret_cast<const char*>(Data + 3 + ProfileLength),
                          Size - 3 - ProfileLength);

  // Files of the run before would otherwise pass for this run's profile or backup.
  for (const char* Name : {"words.txt", "vorn", "vorn.bak"}) scratch::Remove(Name);
  scratch::Write("words.txt", Words);
  if (HasProfile) scratch::Write("vorn", Old);
  TRecordingHost Host;
  const TFreshState Fresh(&Host, Data[2]);
  if (!LoadWordList(scratch::Path("words.txt"))) {
    Require(ModelWordList(Words).Refused, "word list refused against the rules");
    return;
  }
  Host.Messages.clear();
  const int N = State.EntryCount;
  const std::string Sevens(static_cast<std::size_t>(N), static_cast<char>(InitialScore));

  // The folder states a load passes through, in order, and what it says and loads.
  std::vector<TDiskState> Steps{
      {HasProfile ? std::optional<std::string>(Old) : std::nullopt, std::nullopt}};
  std::vector<std::string> Messages;
  std::string Scores = Old;
  // With no button the load must leave the folder as it was, so Steps keeps its one starting state
  // whatever the profile holds.
  if (Button == 0) {
    Messages = {"Mode not set. System halted."};
  } else if (!HasProfile) {
    Steps = SaveSteps(TSaveKind::New, "", Sevens);
    Messages = {"Profile file not found; created new one.."};
    Scores = Sevens;
  } else if (Old.size() != static_cast<std::size_t>(N)) {
    Steps = SaveSteps(TSaveKind::SetAsideFirst, Old, Sevens);
    Messages = {"Corrupted profile; erasing. Making new"};
    Scores = Sevens;
  }

  constexpr TModeButton Buttons[] = {TModeButton::None, TModeButton::RadioButton1,
                                     TModeButton::RadioButton2, TModeButton::RadioButton3};
  bool Loaded = false;
  std::string Error;
  {
    // The block ends Seam's life before DiskNow reads the folder.
    TFileSeam Seam;  // no trace: it would slow the fuzzer down
    Seam.LimitReads(Chunk);
    Seam.FailCall(FailAt, Errno);
    try {
      Loaded = LoadProfile(Buttons[Button], scratch::Path("vorn"));
    } catch (const EFileError& Failure) {
      Error = Failure.what();
    }
  }
  const TDiskState Now = DiskNow();
  Require(scratch::TemporaryFiles() == 0, "no temporary file left");
  if (!Error.empty()) {
    Require(Error == TFileSeam::TextOf(Errno), "error text");
    Require(std::find(Steps.begin(), Steps.end(), Now) != Steps.end(),
            "after a failure: the old profile, the new one or a step between that keeps it");
    // The size test comes first: std::equal with three iterators would read past the end of a
    // shorter Messages.
    Require(Host.Messages.size() <= Messages.size() &&
                std::equal(Host.Messages.begin(), Host.Messages.end(), Messages.begin()),
            "messages up to the failure");
    return;
  }
  // A load with a fault that raised no EFileError arrives here too and must give the same result
  // as one without.
  Require(Now == Steps.back(), "folder after the load");
  Require(Host.Messages == Messages, "messages of the load");
  Require(Loaded == (Button != 0), "result of the load");
  if (!Loaded) return;
  Require(State.Mode == Button, "mode");
  for (int I = 1; I <= N; ++I) {
    const auto Score = static_cast<std::uint8_t>(Scores[static_cast<std::size_t>(I - 1)]);
    Require(State.Scores[I] == Score, "score " + std::to_string(I));
    Require(State.Items[I].Score == Score && State.Items[I].EntryNo == I,
            "item " + std::to_string(I));
  }

  Drill();
  // When Drill has used up the work the profile is erased, so there is nothing to save and reload.
  if (Host.EndRequests > 0) return;
  // Taken before SaveProfile, so that the file is compared with the scores as Drill left them.
  const std::string Saved = ScoresInEntryOrder();
  SaveProfile(true);
  Require(scratch::Read("vorn") == Saved, "saved in entry order");
  Require(LoadProfile(Buttons[Button], scratch::Path("vorn")), "reload");
  for (int I = 1; I <= N; ++I)
    Require(State.Scores[I] == static_cast<std::uint8_t>(Saved[static_cast<std::size_t>(I - 1)]),
            "reloaded score " + std::to_string(I));
}
