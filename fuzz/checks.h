// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets check, as plain functions: the libFuzzer entry points call
// them, and the regression tests run every saved finding through them in the
// ordinary build. A broken rule throws TCheckFailure; memory errors are left to
// the sanitizers.
//
// Each check compares the core with a straightforward model of the rules, written
// independently of the core's streaming reader and splitter.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct TCheckFailure : std::logic_error {
  using std::logic_error::logic_error;
};

// The word list rules on a whole buffer: UTF-16 with its mark is read as UTF-8, a
// UTF-8 byte order mark at the start is dropped, Ctrl+Z ends the text, CR LF / CR /
// LF end a line; more than 200 lines or more than MaxWordListText bytes of entries
// are refused, with the message of the bound reached first. Then a list with a NUL,
// broken UTF-16, or a line of a UTF-8 list that is neither UTF-8 nor Windows-1251 is
// refused as of unknown encoding; in a UTF-8 list (marked, or with at least as many
// non-ASCII lines in UTF-8 as not) the other lines are read as Windows-1251.
constexpr std::size_t MaxWordListText = 1 << 20;
struct TModelList {
  bool Refused = false;
  std::string Refusal;  // the message of a refused list
  std::vector<std::string> Entries;
};
TModelList ModelWordList(std::string_view Bytes);

// One entry as a card: fields split at "_", the first ten kept.
struct TModelCard {
  std::string Question, Answer, Note;
  std::vector<std::string> Hints;
  bool operator==(const TModelCard&) const = default;
};
TModelCard ModelCard(std::string_view Entry, bool Forward);

// Input: a control byte (the size of the reads), then the word list. The text
// bound is left to the hostile input tests: reaching it takes a megabyte a run. Loads it through
// short reads, compares with the model, then prepares the card of every entry in all three modes.
void CheckWordList(const std::uint8_t* Data, std::size_t Size);

// Input: a flags byte (mode button, profile present, a fault to inject), the
// profile's length, a fault position, the profile bytes, then the word list. Loads
// both, compares with the profile rules, then draws, saves and reloads. With a fault
// the command may fail, but only with the error box text and never leaving anything
// but the old profile, the new one, or the steps between them that keep the old bytes.
void CheckProfile(const std::uint8_t* Data, std::size_t Size);

// Input: a flags byte (code page), then text. Decoding for display and encoding the
// typed answer back must round-trip, never fail and never grow without bound.
void CheckCodePage(const std::uint8_t* Data, std::size_t Size);

// Input: a control byte (bits 0-1: the file name's extension as a hint; bit 2:
// keep every entry), then a vocabulary file. Either it is refused with a
// message, or every entry fits a word list: no "_" or line end in a field, and
// (unless kept) words the drill can take; no list beyond 200 entries.
void CheckImport(const std::uint8_t* Data, std::size_t Size);
