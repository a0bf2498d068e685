// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/wordlist.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/common.h"
#include "core/encoding.h"
#include "core/fileio.h"

namespace {

constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr char FieldSeparator = '_';

bool Special(char C) { return C == CarriageReturn || C == LineFeed || C == EndOfFileMark; }

// The length of Bytes' leading run of bytes that are no line end or end-of-file
// mark. Eight bytes at a time: all three are control characters, which a long
// line does not hold (or hardly: a tab costs its word a closer look).
std::size_t OrdinaryPrefix(std::string_view Bytes) {
  constexpr std::uint64_t Ones = 0x0101010101010101U;
  constexpr std::uint64_t Highs = 0x8080808080808080U;
  constexpr std::size_t Size = sizeof(std::uint64_t);
  std::size_t Pos = 0;
  for (; Pos + Size <= Bytes.size(); Pos += Size) {
    std::uint64_t Word = 0;
    std::memcpy(&Word, Bytes.data() + Pos, Size);
    // Non-zero exactly when one of the eight bytes is below 0x20.
    if (((Word - 0x20 * Ones) & ~Word & Highs) == 0) continue;
    for (std::size_t I = Pos; I < Pos + Size; ++I) {
      if (Special(Bytes[I])) return I;
    }
  }
  while (Pos < Bytes.size() && !Special(Bytes[Pos])) ++Pos;
  return Pos;
}

}  // namespace

bool TLineSplitter::Feed(std::string_view Chunk) {
  std::size_t Pos = 0;
  while (Pos < Chunk.size()) {
    if (InLine && !AtStart && !AfterCarriageReturn) {
      // Inside a line the ordinary bytes go in as one run: a long line costs a
      // copy, not a step a byte.
      const std::size_t End = Pos + OrdinaryPrefix(Chunk.substr(Pos));
      const std::size_t Room = MaxTextBytes - Kept;
      const std::size_t Run = std::min(End - Pos, Room);
      std::string& Line = Split.Lines.back();
      // A line that goes on past its chunk may be long: it takes room for all the
      // text the list may still hold at once (untouched pages cost nothing), not a
      // copy of itself at every doubling, and gives back what it left unused when
      // it ends.
      if (End == Chunk.size() && Run < Room) Line.reserve(Line.size() + Room);
      Line.append(Chunk.substr(Pos, Run));
      Kept += Run;
      Pos += Run;
      if (Pos < End) {
        Split.TooMuchText = true;
        return false;
      }
      if (Pos == Chunk.size()) break;
    }
    if (!Step(Chunk[Pos])) return false;
    ++Pos;
  }
  return true;
}

void TLineSplitter::Finish() {
  Replay();
  if (InLine) EndLine();
}

void TLineSplitter::EndLine() {
  InLine = false;
  std::string& Line = Split.Lines.back();
  if (Line.capacity() > 2 * Line.size()) Line.shrink_to_fit();
}

bool TLineSplitter::Step(char C) {
  if (AtStart) {
    // The byte order mark counts only as the very first bytes of the file.
    if (C == ByteOrderMark[Held.size()]) {
      Held.push_back(C);
      if (Held.size() == ByteOrderMark.size()) {
        Held.clear();
        AtStart = false;
      }
      return true;
    }
    if (!Replay()) return false;
  }
  if (AfterCarriageReturn) {
    AfterCarriageReturn = false;
    if (C == LineFeed) return true;  // the LF of a CR LF pair
  }
  if (C == EndOfFileMark) return false;
  if (!InLine) {
    if (Split.Lines.size() == static_cast<std::size_t>(MaxEntries)) {
      Split.TooManyLines = true;
      return false;
    }
    Split.Lines.emplace_back();
    InLine = true;
  }
  if (C == CarriageReturn || C == LineFeed) {
    EndLine();
    AfterCarriageReturn = C == CarriageReturn;
  } else {
    if (Kept == MaxTextBytes) {
      Split.TooMuchText = true;
      return false;
    }
    ++Kept;
    Split.Lines.back().push_back(C);
  }
  return true;
}

bool TLineSplitter::Replay() {
  AtStart = false;
  const std::string Bytes = std::move(Held);
  Held.clear();
  for (const char C : Bytes) {
    if (!Step(C)) return false;
  }
  return true;
}

TWordListLines SplitWordList(std::string_view Bytes) {
  TLineSplitter Splitter;
  if (Splitter.Feed(Bytes)) Splitter.Finish();
  return std::move(Splitter.Result());
}

std::string RefusalReason(TListRefusal Refusal) {
  switch (Refusal) {
    case TListRefusal::None:
      break;
    case TListRefusal::TooManyEntries:
      return "more than " + std::to_string(MaxEntries) + " entries";
    case TListRefusal::TooMuchText:
      return "more than " + std::to_string(MaxTextBytes >> 20) + " MiB of text";
    case TListRefusal::UnknownEncoding:
      return "encoding not recognised";
  }
  return {};
}

std::string RefusalMessage(TListRefusal Refusal) {
  if (Refusal == TListRefusal::UnknownEncoding) return UnknownEncodingMessage;
  return "Database too large: " + RefusalReason(Refusal) + ".";
}

TWordList ReadWordList(std::string_view Bytes) {
  TListReader Reader;
  if (Reader.Feed(Bytes)) Reader.Finish();
  return Reader.List();
}

TEntryFields SplitEntry(std::string_view Entry) {
  TEntryFields Fields;
  std::string_view Rest = Entry;
  for (;;) {
    const std::size_t Separator = Rest.find(FieldSeparator);
    Fields.Field[static_cast<std::size_t>(Fields.Count++)] = Rest.substr(0, Separator);
    if (Separator == std::string_view::npos) break;
    if (Fields.Count == FieldCount) {  // fields past the tenth are ignored
      Fields.MoreFields = true;
      break;
    }
    Rest.remove_prefix(Separator + 1);
  }
  return Fields;
}

TWordList ReadWordListFile(const std::string& Name) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer before it is refused.
  TFile File(Name, O_RDONLY | O_NONBLOCK);
  File.RequireRegularFile();
  TListReader Reader;
  std::array<char, 64 * 1024> Buffer{};
  for (;;) {
    const std::size_t Got = File.Read(Buffer.data(), Buffer.size());
    if (Got == 0) {
      Reader.Finish();
      break;
    }
    // Stops at the end-of-file mark, at line 201, past the text bound and at broken
    // UTF-16: a refusal reads no further.
    if (!Reader.Feed(std::string_view(Buffer.data(), Got))) break;
  }
  File.Close();
  return Reader.List();
}

bool LoadWordList(const std::string& Name) {
  State.WordListName = Name;
  if (!FileExists(State.WordListName)) {
    ShowMessage("Database file not found. System halted.");
    return false;
  }
  TWordList List = ReadWordListFile(State.WordListName);
  int Count = 0;
  for (std::string& Line : List.Entries) State.Entries[++Count] = std::move(Line);
  if (List.Refusal != TListRefusal::None) {
    State.EntryCount = 0;
    ShowMessage(RefusalMessage(List.Refusal));
    return false;
  }
  State.EntryCount = Count;
  return true;
}

void PrepareCard(const std::string& Entry) {
  const TEntryFields Fields = SplitEntry(Entry);
  bool Forward = true;
  if (State.Mode == 2) Forward = false;
  // Duplex: forward wins 126 of 255 draws, as the drill always had it.
  if (State.Mode == 3) Forward = Random(255) > 128;

  State.Question = Fields.Field[Forward ? EnglishField : RussianField];
  State.Answer = Fields.Field[Forward ? RussianField : EnglishField];
  State.Note = Fields.Field[NoteField];
  // A card asked in reverse has no hints.
  const int Hints = Forward ? Fields.Count - static_cast<int>(FirstHintField) : 0;
  State.HintCount = static_cast<std::uint8_t>(std::max(Hints, 0));
  for (int I = 1; I <= State.HintCount; ++I)
    State.Hints[I] = Fields.Field[FirstHintField + static_cast<std::size_t>(I) - 1];
}
