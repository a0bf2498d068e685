// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/save_steps.h"

// Lists the profile and backup contents that a save passes through; SetAsideFirst from "a" to "b"
// gives {a, none}, {none, a}, {b, a}.
std::vector<TDiskState> SaveSteps(TSaveKind Kind, const std::string& Old, const std::string& New) {
  switch (Kind) {
    case TSaveKind::New:
      return {{std::nullopt, std::nullopt}, {New, std::nullopt}};
    case TSaveKind::Replace:
      return {{Old, std::nullopt}, {New, std::nullopt}};
    case TSaveKind::SetAsideFirst:
      return {{Old, std::nullopt}, {std::nullopt, Old}, {New, Old}};
  }
  return {};
}
