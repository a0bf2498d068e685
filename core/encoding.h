// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a word list's bytes are told apart. Windows editors save "Unicode" as UTF-16
// with a byte order mark: such a list is turned into UTF-8 as it is read. Any other
// list is 8-bit: UTF-8 (marked by its byte order mark, or by most of its non-ASCII
// lines being UTF-8), in which a line that is not UTF-8 is Windows-1251 pasted from
// an older file and is turned into UTF-8 on its own; or else Windows-1251 all
// through, kept as it is for the windows to show. A list with a NUL character, or
// with a line that is neither, cannot be told and is refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codepage.h"
#include "core/wordlist.h"

enum class TListEncoding { EightBit, Utf16LittleEndian, Utf16BigEndian };

// Told from the first two bytes of the file (fewer when the file is shorter).
TListEncoding EncodingOfStart(std::string_view FirstBytes);
// How many bytes of the start belong to the byte order mark that EncodingOfStart saw.
std::size_t MarkLength(TListEncoding Encoding);

// UTF-16 (after its byte order mark) to UTF-8, a chunk at a time: a character cut
// between two chunks is completed by the next one.
// Converted by iconv.
class TUtf16Decoder {
 public:
  explicit TUtf16Decoder(bool IsBigEndian);
  ~TUtf16Decoder();
  TUtf16Decoder(const TUtf16Decoder&) = delete;
  TUtf16Decoder& operator=(const TUtf16Decoder&) = delete;
  // Appends the UTF-8 of Chunk's complete characters to Out; false at an unpaired
  // surrogate, after appending what came before it.
  bool Decode(std::string_view Chunk, std::string& Out);
  // At the end of the file: true unless part of a character is left over.
  bool Complete() const { return Pending.empty(); }

 private:
  void* Cd;             // the iconv descriptor (iconv_t), kept out of this header
  std::string Pending;  // the bytes of a character cut between chunks
};

// Makes the lines of an 8-bit list UTF-8 where the list is UTF-8 (Utf8Mark: it began
// with the UTF-8 byte order mark): each line that is not UTF-8 is read as
// Windows-1251. False when the list cannot be told: a NUL character, or in a UTF-8
// list a line that is no Windows-1251 either (its index goes to Refused, when given).
// A UTF-16 list comes here as UTF-8 already, with Utf8Mark set.
bool TellLines(std::vector<std::string>& Lines, bool Utf8Mark, std::size_t* Refused = nullptr);

// Whether an 8-bit list's lines make a UTF-8 list (whose lines that are not UTF-8
// are Windows-1251) or a Windows-1251 one, as TellLines decides; none when a line
// holds a NUL character.
std::optional<TCodePage> ListCodePage(const std::vector<std::string_view>& Lines, bool Utf8Mark);

// A word list's bytes as they arrive from the file: told apart by their first bytes,
// decoded where they are UTF-16, and split into lines (TLineSplitter).
class TListReader {
 public:
  // Feeds one chunk; false once reading must stop (the splitter's refusals and
  // end-of-file mark, or UTF-16 that is broken before either).
  bool Feed(std::string_view Chunk);
  void Finish();  // the end of the file
  TWordListLines& Result() { return Splitter.Result(); }
  // Once read (after Finish, or after Feed said stop): the list, told, or why it is
  // refused. Takes the lines away.
  TWordList List();

 private:
  bool TellStart();
  bool Take(std::string_view Bytes);

  TLineSplitter Splitter;
  std::string Start;  // the first bytes, until they tell the encoding
  bool Told = false;
  bool Utf8Mark = false;
  bool Broken = false;  // UTF-16 that is no UTF-16
  std::optional<TUtf16Decoder> Decoder;
};

inline constexpr const char* UnknownEncodingMessage =
    "Database encoding not recognised: save it as UTF-8.";
