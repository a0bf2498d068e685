// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the learner stands in the decks opened from a file manager: the lists of
// each deck whose work is over (every word learned, the profile erased by the
// drill), and the list drilled last, which a plain start from the menu goes on
// with. It is kept in one small text file in the folder that holds the decks'
// lists (the menu's folder), beside them:
//
//   wordstrip progress 1
//   last animals 2
//   deck animals 1/animals 2/animals 3
//   done animals 1
//
// "last" is always the second line, empty for the folder's own list, so that the
// menu's launcher reads it without starting a program. A list is named by its
// folder, which never holds "/" or a control character. The file is rewritten
// whole through the core's file layer (never half-written; a crash leaves the old
// one or the new one), under a lock on the folder against a second window. A
// missing or empty file is no progress yet; a file that does not start with the
// first line above, a link or anything but a plain file is not this program's and
// is neither trusted nor ever written: the caller then does what it did before
// progress was kept. Every function throws EFileError when a file call fails.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* ProgressFileName = ".progress";
inline constexpr const char* ProgressFirstLine = "wordstrip progress 1";

struct TProgress {
  std::string Last;                             // "" for the folder's own list
  std::vector<std::vector<std::string>> Decks;  // each deck's lists, in order
  std::vector<std::string> Done;                // the lists whose work is over
  bool operator==(const TProgress&) const = default;
};

// The text of the file, and back. Parse gives nullopt for a text that is not a
// record of progress; lines it does not know, and names no list can have, are
// left out.
std::string FormatProgress(const TProgress& Progress);
std::optional<TProgress> ParseProgress(const std::string& Text);

// The record in Folder: an empty one when there is none, nullopt when the file
// there is not this program's.
std::optional<TProgress> ReadProgress(const std::string& Folder);

// Where a deck stands when it is opened.
struct TDeckPlace {
  std::optional<std::size_t> Next;  // the list to start (an index of Lists); none: all learned
  std::size_t Learned = 0;          // lists of the deck whose work is over
  std::string NotWritten;           // why the record could not be written, when it could not
};

// A deck whose lists (folder names in Folder, in order) are Lists is opened: the
// deck is noted, and its first list whose work is not over becomes the list
// drilled last. Without a record of this program's, the first list, and nothing
// written. A record that was read but cannot be written still tells the place
// (NotWritten says why); one that cannot be read throws.
TDeckPlace OpenDeck(const std::string& Folder, const std::vector<std::string>& Lists);

// The learner starts the deck over: none of its lists is learned any more, and
// the first is the list drilled last. False when the record is not this program's.
bool StartDeckOver(const std::string& Folder, const std::vector<std::string>& Lists);

// The drill's work on the list List (a folder name in Folder) is over. Recorded
// only when the list's profile (ProfileName beside it) is gone, as the end of the
// work leaves it; the list drilled last becomes its deck's next list not learned,
// or the folder's own list when the whole deck is learned. False when nothing was
// recorded.
inline constexpr const char* DefaultProfileName = "vorn";  // the setup window's default
bool FinishList(const std::string& Folder, const std::string& List);

// True for a name a list's folder can have in Folder.
bool IsListName(const std::string& Name);
