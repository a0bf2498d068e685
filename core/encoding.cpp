// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/encoding.h"

#include <algorithm>

#include "core/codepage.h"

namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

void AppendUtf8(unsigned Code, std::string& Out) {
  if (Code < 0x80) {
    Out += static_cast<char>(Code);
  } else if (Code < 0x800) {
    Out += static_cast<char>(0xC0 | Code >> 6);
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else if (Code < 0x10000) {
    Out += static_cast<char>(0xE0 | Code >> 12);
    Out += static_cast<char>(0x80 | (Code >> 6 & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | Code >> 18);
    Out += static_cast<char>(0x80 | (Code >> 12 & 0x3F));
    Out += static_cast<char>(0x80 | (Code >> 6 & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  }
}

bool IsAscii(std::string_view Line) {
  return std::all_of(Line.begin(), Line.end(),
                     [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}

}  // namespace

TListEncoding EncodingOfStart(std::string_view FirstBytes) {
  if (FirstBytes.substr(0, 2) == "\xFF\xFE") return TListEncoding::Utf16LittleEndian;
  if (FirstBytes.substr(0, 2) == "\xFE\xFF") return TListEncoding::Utf16BigEndian;
  return TListEncoding::EightBit;
}

std::size_t MarkLength(TListEncoding Encoding) {
  return Encoding == TListEncoding::EightBit ? 0 : 2;
}

bool TUtf16Decoder::Decode(std::string_view Chunk, std::string& Out) {
  std::size_t Pos = 0;
  for (;;) {
    unsigned char Pair[2];
    if (!Pending.empty()) {
      if (Pos == Chunk.size()) return true;
      Pair[0] = static_cast<unsigned char>(Pending[0]);
      Pair[1] = static_cast<unsigned char>(Chunk[Pos++]);
      Pending.clear();
    } else if (Chunk.size() - Pos >= 2) {
      Pair[0] = static_cast<unsigned char>(Chunk[Pos]);
      Pair[1] = static_cast<unsigned char>(Chunk[Pos + 1]);
      Pos += 2;
    } else {
      if (Pos < Chunk.size()) Pending = Chunk.substr(Pos);
      return true;
    }
    const unsigned High = BigEndian ? Pair[0] : Pair[1];
    const unsigned Low = BigEndian ? Pair[1] : Pair[0];
    const unsigned Unit = High << 8 | Low;
    if (HighSurrogate != 0) {
      if (Unit < 0xDC00 || Unit > 0xDFFF) return false;
      AppendUtf8(0x10000 + ((HighSurrogate - 0xD800) << 10) + (Unit - 0xDC00), Out);
      HighSurrogate = 0;
    } else if (Unit >= 0xD800 && Unit <= 0xDBFF) {
      HighSurrogate = Unit;
    } else if (Unit >= 0xDC00 && Unit <= 0xDFFF) {
      return false;
    } else {
      AppendUtf8(Unit, Out);
    }
  }
}

bool TellLines(std::vector<std::string>& Lines, bool Utf8Mark) {
  std::size_t Utf8Lines = 0;
  std::size_t OtherLines = 0;
  for (const std::string& Line : Lines) {
    if (Line.find('\0') != std::string::npos) return false;  // UTF-16 or -32 without a mark
    if (IsAscii(Line)) continue;
    ++(IsValidUtf8(Line) ? Utf8Lines : OtherLines);
  }
  // Windows-1251 all through (or plain ASCII): the bytes stay as they are.
  if (!Utf8Mark && (Utf8Lines == 0 || Utf8Lines < OtherLines)) return true;
  for (std::string& Line : Lines) {
    if (IsValidUtf8(Line)) continue;
    std::string Text = DecodeFromCodePage(Line, TCodePage::Windows1251);
    // The one byte that Windows-1251 leaves undefined: this line is neither.
    if (Text.find(ReplacementCharacter) != std::string::npos) return false;
    Line = std::move(Text);
  }
  return true;
}

bool TListReader::Feed(std::string_view Chunk) {
  if (Told) return Take(Chunk);
  Start.append(Chunk);
  // Three bytes show a UTF-8 mark as well as a UTF-16 one.
  return Start.size() < 3 || TellStart();
}

bool TListReader::TellStart() {
  Told = true;
  const TListEncoding Encoding = EncodingOfStart(Start);
  Utf8Mark = Encoding != TListEncoding::EightBit || Start.rfind("\xEF\xBB\xBF", 0) == 0;
  if (Encoding != TListEncoding::EightBit)
    Decoder.emplace(Encoding == TListEncoding::Utf16BigEndian);
  const std::string Head = std::move(Start);
  return Take(std::string_view(Head).substr(MarkLength(Encoding)));
}

bool TListReader::Take(std::string_view Bytes) {
  if (!Decoder) return Splitter.Feed(Bytes);
  std::string Text;
  const bool Whole = Decoder->Decode(Bytes, Text);
  // What came before a broken character still counts: an end-of-file mark or a
  // bound in it ends the reading first.
  if (!Splitter.Feed(Text)) return false;
  Broken = !Whole;
  return Whole;
}

void TListReader::Finish() {
  if (!Told && !TellStart()) return;
  if (Decoder && !Decoder->Complete()) {
    Broken = true;
    return;
  }
  Splitter.Finish();
}

bool TListReader::Tell() { return !Broken && TellLines(Splitter.Result().Lines, Utf8Mark); }
