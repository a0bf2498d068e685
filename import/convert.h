// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// From a reader's table to the drill's entries: which column is English and
// which Russian (by the languages the file declares, else by the script the
// words are written in), then the text rules of text.h for every row.

#include <QSet>
#include <vector>

#include "import/deck.h"
#include "import/source.h"

struct TConverted {
  TDeck Deck;
  std::vector<TLeftOut> LeftOut;
};

// KeepAll keeps the entries that the drill could never accept. Throws
// EImportError, naming the languages the file has, when it lacks one of the two.
// A pair of words already in Taken (a copy, or a card made the other way) is
// dropped; the decks of one file share it.
TConverted Convert(const TSource& Source, const QString& FallbackTitle, bool KeepAll,
                   QSet<QString>* Taken = nullptr);
