// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "core/common.h"
#include "core/wordlist.h"
#include "fuzz/checks.h"
#include "fuzz/scratch.h"

namespace {

// Turns fuzz bytes into a word list file, loads it through the core and compares the outcome with
// a model built from the same text. The first byte sets the read size, the rest is the list.
// Refusal, messages and entry count are compared first, then each entry and the card that
// PrepareCard leaves in the shared State for it in each mode, copied out in the model's form.
TModelCard CardOfState() {
  TModelCard Card{State.Question, State.Answer, State.Note, {}};
  for (int I = 1; I <= State.HintCount; ++I) Card.Hints.push_back(State.Hints[I]);
  return Card;
}

}  // namespace

void CheckWordList(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return;
  const std::uint8_t Control = Data[0];
  const std::string Text(reinterpret_cast<const char*>(Data + 1), Size - 1);
  // Reads of 1 to 64 bytes, or whole buffers: line ends and the byte order mark
  // fall across read boundaries anywhere.
  const std::size_t Chunk = (Control & 0x40) != 0 ? std::size_t{1} << 16 : (Control & 0x3Fu) + 1u;
  scratch::Write("words.txt", Text);

  TRecordingHost Host;
  const TFreshState Fresh(&Host);
  bool Loaded = false;
  {
    TFileSeam Seam;
    // A control byte of 0x05 limits reads to 6 bytes and 0x3F to 64; 0x40 or 0xFF gives 65536.
    Seam.LimitReads(Chunk);
    Loaded = LoadWordList(scratch::Path("words.txt"));
  }
  const TModelList Model = ModelWordList(Text);
  Require(Loaded == !Model.Refused, "accepted or refused against the rules");
  if (!Loaded) {
    Require(Host.Messages == std::vector<std::string>{Model.Refusal}, "refusal message");
    Require(State.EntryCount == 0, "a refused list has no entries");
    return;
  }
  Require(Host.Messages.empty(), "no message for a list that loads");
  Require(State.EntryCount == static_cast<int>(Model.Entries.size()), "entry count");
  for (int I = 1; I <= State.EntryCount; ++I) {
    const std::string& Entry = State.Entries[I];
    Require(Entry == Model.Entries[static_cast<std::size_t>(I - 1)], "entry " + std::to_string(I));
    const TModelCard Forward = ModelCard(Entry, true);
    const TModelCard Reverse = ModelCard(Entry, false);
    for (std::uint8_t Mode = 1; Mode <= 3; ++Mode) {
      State.Mode = Mode;
      PrepareCard(Entry);
      const TModelCard Card = CardOfState();
      // Mode 3 may ask from either side, so both cards pass; modes 1 and 2 each allow one.
      const bool Ok = Mode == 1   ? Card == Forward
                      : Mode == 2 ? Card == Reverse
                                  : Card == Forward || Card == Reverse;
      Require(Ok, "card of entry " + std::to_string(I) + " in mode " + std::to_string(Mode));
    }
  }
}
