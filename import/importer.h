// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One import from start to end: read a file, convert each deck, write the lists.

#include <QString>
#include <filesystem>
#include <vector>

#include "import/deck.h"
#include "import/writer.h"

struct TImportReport {
  std::vector<TListPlan> Lists;
  std::vector<std::filesystem::path> Written;  // or found, when Reuse found them
  std::vector<TLeftOut> LeftOut;
  bool Split = false;  // a deck became several lists
};

// Reads Path and plans its lists; throws EImportError. Decks without entries are
// dropped; a file with no entry at all is refused.
TImportReport PlanImport(const QString& Path, bool KeepAll);
