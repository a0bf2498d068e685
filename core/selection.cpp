// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/selection.h"

#include <algorithm>

#include "core/common.h"
#include "core/profile.h"

std::uint8_t RankItems() {
  if (State.EntryCount < 1) return 0;
  TItem* First = &State.Items[1];
  // Stable, so items of equal score keep their order, as an exchange sort would.
  std::stable_sort(First, First + State.EntryCount,
                   [](const TItem& A, const TItem& B) { return A.Score < B.Score; });
  const int Lowest = State.Items[1].Score;
  const int Highest = State.Items[State.EntryCount].Score;
  return static_cast<std::uint8_t>(Lowest + (Highest - Lowest) / 2);
}

std::int32_t PickNextItem() {
  const std::uint8_t Threshold = RankItems();
  std::int32_t P = 1;
  while (P <= State.EntryCount && State.Items[P].Score == 0) ++P;
  if (P > State.EntryCount) {
    State.WorkOver = true;
    ShowMessage("work's over. erasing profile");
    // Nothing is left to drill, so the program ends whatever happens to the file; a
    // failure is still reported, and the window ends the program after its box.
    try {
      EraseProfile();
    } catch (const EFileError& Error) {
      throw EProfileNotErased(Error.Code());
    }
    EndProgram();
    return 0;
  }
  // Ends: the last position holds the highest score, which is never below the threshold.
  std::int32_t R;
  do R = P + Random(State.EntryCount - P + 1);
  while (State.Items[R].Score < Threshold);
  return R;
}
