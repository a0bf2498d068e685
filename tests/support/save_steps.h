// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The states the profile ("vorn") and its backup ("vorn.bak") pass through while a
// command writes the profile, in order. Only renames change them for good, so a
// write that stops anywhere, by a fault or a kill, leaves exactly one of them: the
// old profile, the new one, or a step between that keeps the old bytes. The crash
// test, the fuzz profile check and the fault table all judge the folder by this.

#include <optional>
#include <string>
#include <vector>

struct TDiskState {
  std::optional<std::string> Profile;  // nullopt: no such file
  std::optional<std::string> Backup;
  bool operator==(const TDiskState&) const = default;
};

enum class TSaveKind {
  New,           // no profile yet: the new one appears
  Replace,       // the new profile takes the old one's place at once
  SetAsideFirst  // a corrupted profile moves to the backup first, then the new one appears
};

// The states of a write of that kind, the folder before first and after a clean run
// last. Old is what the profile holds before (not used for New).
std::vector<TDiskState> SaveSteps(TSaveKind Kind, const std::string& Old, const std::string& New);
