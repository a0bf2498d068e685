// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes decks as word lists: each list in a folder of its own named after its
// deck, as words.txt, so that each gets its own profile beside it. A deck with
// more entries (or more text) than one list may hold becomes "deck 1", "deck 2", ...
// A file that is already there is never replaced: the whole import is refused
// before anything is written.

#include <filesystem>
#include <string>
#include <vector>

#include "core/wordlist.h"
#include "import/deck.h"

inline constexpr std::size_t MaxListEntries = MaxEntries;  // the drill reads no more
inline constexpr std::size_t MaxListBytes = MaxTextBytes;  // nor more text than this
inline constexpr const char* ListFileName = "words.txt";   // the setup window's default
// Lists one file may make: far beyond any real deck, and a bound on the folders a
// stranger's file can make.
inline constexpr std::size_t MaxLists = 1000;

// The folder name for a deck title: no "/" or control characters, starting with
// no dot, dash or blank, never "." or ".."; Fallback when nothing is left.
std::string FolderName(const std::string& Title, const std::string& Fallback);

// The lists that the decks become, in order, as (folder name, entries). Folder
// names are told apart ("Verbs (2)"), and the names the menu's own folder uses
// (its word list, profile, their backups and temporary files) get " (deck)"
// added. More than MaxLists lists are refused with EImportError.
struct TListPlan {
  std::string Folder;
  std::vector<TEntry> Entries;
};
std::vector<TListPlan> PlanLists(const std::vector<TDeck>& Decks, const std::string& Fallback);

// One entry as a word list line, without its line end.
std::string ListLine(const TEntry& Entry);

// Writes the planned lists under Folder; returns their paths. Throws
// EImportError naming the file when any list is already there (then nothing is
// written), when a deck folder or list there is a symbolic link (refused before
// anything is written; a link is never followed), or when a file cannot be
// written: then every list and folder this call made is removed again. With
// KeepExisting, a list that is already there is the learner's own from an earlier
// import: it is kept as it is, and only the missing ones are written; Fresh (when
// given) counts those.
std::vector<std::filesystem::path> WriteLists(const std::vector<TListPlan>& Lists,
                                              const std::filesystem::path& Folder,
                                              bool KeepExisting = false,
                                              std::size_t* Fresh = nullptr);
