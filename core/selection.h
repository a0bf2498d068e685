// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Choosing the next card: rank the items by score, then draw among the unlearned
// ones whose score lies in the upper half of the current score range.

#include <cstdint>

#include "core/fileio.h"

// The work is over but the profile could be neither erased nor reset: the window
// shows the error box and then ends the program all the same, since nothing is left
// to drill.
class EProfileNotErased : public EFileError {
 public:
  using EFileError::EFileError;
};

// Sorts State.Items[1..EntryCount] by Score (stable) and returns the draw threshold:
// the lowest score plus half the spread, rounded down.
std::uint8_t RankItems();

// The position in State.Items of the next card. When nothing is left to learn it
// shows "work's over. erasing profile", erases the profile (EraseProfile), ends the
// program and returns 0; where the profile could be neither erased nor reset it
// throws EProfileNotErased instead.
std::int32_t PickNextItem();
