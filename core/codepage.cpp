// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/common.h"

namespace {

unsigned char Byte(std::string_view Text, std::size_t Pos) {
  return static_cast<unsigned char>(Text[Pos]);
}

// Length of the well-formed UTF-8 sequence that starts at Pos, or 0 when there
// is none (stray continuation byte, overlong form, surrogate, beyond U+10FFFF,
// or a sequence cut short).
std::size_t SequenceLength(std::string_view Text, std::size_t Pos) {
  const unsigned char Lead = Byte(Text, Pos);
  if (Lead < 0x80) return 1;
  std::size_t Length = 0;
  unsigned char Low = 0x80, High = 0xBF;  // allowed range of the second byte
  if (Lead >= 0xC2 && Lead <= 0xDF) {
    Length = 2;
  } else if (Lead >= 0xE0 && Lead <= 0xEF) {
    Length = 3;
    if (Lead == 0xE0) Low = 0xA0;   // no overlong forms
    if (Lead == 0xED) High = 0x9F;  // no surrogates
  } else if (Lead >= 0xF0 && Lead <= 0xF4) {
    Length = 4;
    if (Lead == 0xF0) Low = 0x90;
    if (Lead == 0xF4) High = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  if (Text.size() - Pos < Length) return 0;
  const unsigned char Second = Byte(Text, Pos + 1);
  if (Second < Low || Second > High) return 0;
  for (std::size_t I = 2; I < Length; ++I) {
    const unsigned char Next = Byte(Text, Pos + I);
    if (Next < 0x80 || Next > 0xBF) return 0;
  }
  return Length;
}

// One iconv conversion descriptor for the length of a call, opened on first use
// so that a UTF-8 word list never loads a converter.
class TConverter {
 public:
  TConverter(const char* ToCode, const char* FromCode) : To(ToCode), From(FromCode) {}
  ~TConverter() {
    if (Opened && Usable()) iconv_close(Cd);
  }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;

  // Converts Input completely and appends it to Output; false (Output unchanged)
  // when iconv refuses any part of it or has no converter for the code page.
  bool Convert(std::string_view Input, std::string& Output) {
    if (!Opened) {
      Cd = iconv_open(To, From);
      Opened = true;
    }
    if (!Usable()) return false;
    std::string In(Input);
    std::string Out(Input.size() * 4 + 4, '\0');  // UTF-8 needs at most 4 bytes a character
    char* InPtr = In.data();
    char* OutPtr = Out.data();
    std::size_t InLeft = In.size();
    std::size_t OutLeft = Out.size();
    iconv(Cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    if (iconv(Cd, &InPtr, &InLeft, &OutPtr, &OutLeft) == Failed) return false;
    if (iconv(Cd, nullptr, nullptr, &OutPtr, &OutLeft) == Failed) return false;
    Output.append(Out.data(), Out.size() - OutLeft);
    return true;
  }

 private:
  static constexpr std::size_t Failed = static_cast<std::size_t>(-1);
  bool Usable() const { return Cd != reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)); }

  const char* To;
  const char* From;
  bool Opened = false;
  iconv_t Cd{};
};

constexpr const char* Cp1251 = "CP1251";
constexpr const char* Utf8 = "UTF-8";

}  // namespace

std::size_t AsciiPrefix(std::string_view Bytes) {
  std::size_t Pos = 0;
  // Eight bytes at a time: a long entry is mostly ASCII.
  for (; Pos + sizeof(std::uint64_t) <= Bytes.size(); Pos += sizeof(std::uint64_t)) {
    std::uint64_t Word = 0;
    std::memcpy(&Word, Bytes.data() + Pos, sizeof Word);
    if ((Word & 0x8080808080808080U) != 0) break;
  }
  while (Pos < Bytes.size() && Byte(Bytes, Pos) < 0x80) ++Pos;
  return Pos;
}

bool IsAscii(std::string_view Bytes) { return AsciiPrefix(Bytes) == Bytes.size(); }

bool IsValidUtf8(std::string_view Bytes) {
  std::size_t Pos = 0;
  while (Pos < Bytes.size()) {
    // ASCII and two-byte letters (Cyrillic) are most text: no call for them.
    const unsigned char Lead = Byte(Bytes, Pos);
    if (Lead < 0x80) {
      Pos += AsciiPrefix(Bytes.substr(Pos));
      continue;
    }
    if (Lead >= 0xC2 && Lead <= 0xDF && Pos + 1 < Bytes.size() &&
        (Byte(Bytes, Pos + 1) & 0xC0) == 0x80) {
      Pos += 2;
      continue;
    }
    const std::size_t Length = SequenceLength(Bytes, Pos);
    if (Length == 0) return false;
    Pos += Length;
  }
  return true;
}

std::string_view FirstCharacters(std::string_view Bytes, TCodePage CodePage, std::size_t Count) {
  if (CodePage != TCodePage::Utf8) return Bytes.substr(0, Count);  // one byte, one character
  // A character starts at every byte that does not continue one (10xxxxxx). A
  // stray continuation byte goes with the character before it: invalid text
  // keeps a little more, never less, than the count.
  std::size_t Started = 0;
  for (std::size_t I = 0; I < Bytes.size(); ++I) {
    if ((static_cast<unsigned char>(Bytes[I]) & 0xC0) == 0x80) continue;
    if (Started == Count) return Bytes.substr(0, I);
    ++Started;
  }
  return Bytes;
}

TCodePage CodePageOfWordList() {
  for (int I = 1; I <= State.EntryCount; ++I) {
    if (!IsValidUtf8(State.Entries[I])) return TCodePage::Windows1251;
  }
  return TCodePage::Utf8;
}

TCodePage CodePageOfEntries(const std::vector<std::string>& Entries) {
  const bool Utf8 = std::all_of(Entries.begin(), Entries.end(),
                                [](const std::string& Entry) { return IsValidUtf8(Entry); });
  return Utf8 ? TCodePage::Utf8 : TCodePage::Windows1251;
}

std::string DecodeFromCodePage(std::string_view Bytes, TCodePage CodePage) {
  if (CodePage == TCodePage::Utf8 && IsValidUtf8(Bytes)) return std::string(Bytes);  // as it stands
  std::string Text;
  Text.reserve(Bytes.size());
  if (CodePage == TCodePage::Utf8) {
    std::size_t Pos = 0;
    while (Pos < Bytes.size()) {
      const std::size_t Length = SequenceLength(Bytes, Pos);
      if (Length == 0) {
        Text += ReplacementCharacter;
        ++Pos;
      } else {
        Text += Bytes.substr(Pos, Length);
        Pos += Length;
      }
    }
    return Text;
  }
  TConverter Converter(Utf8, Cp1251);
  // Byte by byte: the code page has one byte a character, and a byte it leaves
  // undefined must not cost its neighbours.
  for (std::size_t Pos = 0; Pos < Bytes.size(); ++Pos) {
    if (Byte(Bytes, Pos) < 0x80) {
      Text += Bytes[Pos];
    } else if (!Converter.Convert(Bytes.substr(Pos, 1), Text)) {
      Text += ReplacementCharacter;
    }
  }
  return Text;
}

std::string EncodeToCodePage(std::string_view Utf8Text, TCodePage CodePage) {
  std::string Bytes;
  Bytes.reserve(Utf8Text.size());
  TConverter Converter(Cp1251, Utf8);
  std::size_t Pos = 0;
  while (Pos < Utf8Text.size()) {
    const std::size_t Length = SequenceLength(Utf8Text, Pos);
    if (Length == 0) {
      Bytes += EndOfFileMark;
      ++Pos;
      continue;
    }
    const std::string_view Character = Utf8Text.substr(Pos, Length);
    if (CodePage == TCodePage::Utf8 || Length == 1) {
      Bytes += Character;  // ASCII is the same in both code pages
    } else if (!Converter.Convert(Character, Bytes)) {
      Bytes += EndOfFileMark;
    }
    Pos += Length;
  }
  return Bytes;
}
