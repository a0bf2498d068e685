// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an import makes: decks of entries in the drill's own terms, ready to be
// written as word lists. Plain C++, so that the writer needs no Qt.

#include <stdexcept>
#include <string>
#include <vector>

// One line of a word list. UTF-8 text with no "_" and no line end in any field.
struct TEntry {
  std::string English;
  std::string Russian;
  std::string Note;
};

struct TDeck {
  std::string Title;
  std::vector<TEntry> Entries;
};

// An entry that the drill could never accept, where it was and why.
struct TLeftOut {
  std::string Where;   // "line 12", "entry 3"
  std::string Text;    // its two words as read
  std::string Reason;  // "blank in the English word"
};

// A file that cannot be imported; the text says why, for the user.
struct EImportError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
