// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word list: one entry per line, fields separated by "_":
// english _ russian _ note _ hint 1 _ ... _ hint 7.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/common.h"

// Ctrl+Z ends a word list: nothing after it is read.
constexpr char EndOfFileMark = '\x1a';

// A word list's lines as the drill reads them: CR LF, a lone CR and a lone LF each
// end a line, a UTF-8 byte order mark at the very start is dropped, and the
// end-of-file mark ends the text. The bytes are kept as they are otherwise.
struct TWordListLines {
  std::vector<std::string> Lines;
  bool TooManyLines = false;  // a line beyond MaxEntries began; Lines holds the first MaxEntries
  bool TooMuchText = false;   // the text outgrew MaxTextBytes; Lines holds what came before
};

// Text kept from one word list, line ends not counted. Real entries are a few dozen
// bytes; the bound keeps a hostile file (one endless line) from taking the memory,
// while a list of 200 entries of 5 KB each still loads.
constexpr std::size_t MaxTextBytes = 1 << 20;

// Splits a word list's bytes into lines as they arrive, so that a reader can stop
// at the first refusal instead of reading the rest of a hostile file.
class TLineSplitter {
 public:
  // Feeds one chunk; returns false once reading must stop: at the end-of-file
  // mark, or as soon as a line beyond MaxEntries begins or the text outgrows
  // MaxTextBytes (Result() says which).
  bool Feed(std::string_view Chunk);
  // The end of the file: bytes held back as a possible byte order mark are text.
  void Finish();
  TWordListLines& Result() { return Split; }

 private:
  bool Step(char C);
  bool Replay();
  void EndLine();

  TWordListLines Split;
  std::string Held;  // first bytes that may still turn out to be the byte order mark
  bool AtStart = true;
  bool InLine = false;
  bool AfterCarriageReturn = false;
  std::size_t Kept = 0;
};

// The whole of a word list's bytes at once.
TWordListLines SplitWordList(std::string_view Bytes);

// Why the drill refuses a list as a whole.
enum class TListRefusal { None, TooManyEntries, TooMuchText, UnknownEncoding };
// The message box that says so: "Database too large: more than 200 entries."
std::string RefusalMessage(TListRefusal Refusal);
// The reason alone, for the list checker: "more than 200 entries".
std::string RefusalReason(TListRefusal Refusal);

// A word list as the drill reads it: its entries, one a line, UTF-8 where the list
// is UTF-8 or UTF-16 and Windows-1251 bytes where it is Windows-1251 all through
// (core/encoding.h tells which), and whether it is refused.
struct TWordList {
  std::vector<std::string> Entries;  // on a refusal, those read before it
  TListRefusal Refusal = TListRefusal::None;
  std::size_t RefusedLine = 0;  // the line where the refusal struck, from 1
};

// A word list's bytes, read at once as LoadWordList reads them from the file.
TWordList ReadWordList(std::string_view Bytes);
// The file Name, read as LoadWordList reads it: no further than a refusal, so a
// hostile file costs no more memory than a list may hold. Throws EFileError when
// it cannot be opened or read, or is no regular file.
TWordList ReadWordListFile(const std::string& Name);

// The fields of an entry, in this order; those missing are empty.
enum TField : std::size_t { EnglishField, RussianField, NoteField, FirstHintField };
struct TEntryFields {
  std::array<std::string_view, FieldCount> Field{};
  int Count = 0;            // fields the entry has, up to FieldCount
  bool MoreFields = false;  // fields past the last, which the drill ignores
};
TEntryFields SplitEntry(std::string_view Entry);

// Reads the file Name (split as SplitWordList does) into State.Entries and State.EntryCount.
// Returns false after showing a message when the file does not exist, has more than MaxEntries
// lines or more than 1 MiB of text; throws EFileError when it cannot be opened or read.
bool LoadWordList(const std::string& Name);

// Splits one entry into State.Question, Answer, Note, Hints and HintCount in the
// direction that State.Mode selects (mode 3 draws it at random).
void PrepareCard(const std::string& Entry);
