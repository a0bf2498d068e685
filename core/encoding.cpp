// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "core/codepage.h"

TListEncoding EncodingOfStart(std::string_view FirstBytes) {
  if (FirstBytes.substr(0, 2) == "\xFF\xFE") return TListEncoding::Utf16LittleEndian;
  if (FirstBytes.substr(0, 2) == "\xFE\xFF") return TListEncoding::Utf16BigEndian;
  return TListEncoding::EightBit;
}

std::size_t MarkLength(TListEncoding Encoding) {
  return Encoding == TListEncoding::EightBit ? 0 : 2;
}

namespace {
const iconv_t NoConverter = reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));
}  // namespace

TUtf16Decoder::TUtf16Decoder(bool IsBigEndian)
    : Cd(iconv_open("UTF-8", IsBigEndian ? "UTF-16BE" : "UTF-16LE")) {}

TUtf16Decoder::~TUtf16Decoder() {
  if (Cd != NoConverter) iconv_close(Cd);
}

bool TUtf16Decoder::Decode(std::string_view Chunk, std::string& Out) {
  if (Cd == NoConverter) return false;
  std::string In = std::move(Pending);
  In.append(Chunk);
  Pending.clear();
  char* InPtr = In.data();
  std::size_t InLeft = In.size();
  std::string Buffer(4096, '\0');
  for (;;) {
    char* OutPtr = Buffer.data();
    std::size_t OutLeft = Buffer.size();
    const std::size_t Result = iconv(Cd, &InPtr, &InLeft, &OutPtr, &OutLeft);
    Out.append(Buffer.data(), Buffer.size() - OutLeft);
    if (Result != static_cast<std::size_t>(-1)) return true;
    if (errno == E2BIG) continue;       // the buffer is full: the rest on the next round
    if (errno != EINVAL) return false;  // an unpaired surrogate
    Pending.assign(InPtr, InLeft);      // a character cut between chunks
    return true;
  }
}

namespace {

// How an 8-bit list's lines read: each line checked once, since a line may be 1 MiB.
struct TLineKinds {
  std::optional<std::size_t> NulLine;  // UTF-16 or -32 without a mark
  std::vector<bool> EightBit;          // the line is not UTF-8
  bool Utf8List = false;
};

template <typename TLines>
TLineKinds KindsOf(const TLines& Lines, bool Utf8Mark) {
  TLineKinds Kinds;
  Kinds.EightBit.resize(Lines.size());
  std::size_t Utf8Lines = 0;
  std::size_t OtherLines = 0;
  for (std::size_t I = 0; I < Lines.size(); ++I) {
    const std::string_view Line = Lines[I];
    if (Line.find('\0') != std::string_view::npos) {
      Kinds.NulLine = I;
      return Kinds;
    }
    if (IsAscii(Line)) continue;
    Kinds.EightBit[I] = !IsValidUtf8(Line);
    ++(Kinds.EightBit[I] ? OtherLines : Utf8Lines);
  }
  // Else Windows-1251 all through (or plain ASCII): the bytes stay as they are.
  Kinds.Utf8List = Utf8Mark || (Utf8Lines > 0 && Utf8Lines >= OtherLines);
  return Kinds;
}

}  // namespace

std::optional<TCodePage> ListCodePage(const std::vector<std::string_view>& Lines, bool Utf8Mark) {
  const TLineKinds Kinds = KindsOf(Lines, Utf8Mark);
  if (Kinds.NulLine) return std::nullopt;
  return Kinds.Utf8List ? TCodePage::Utf8 : TCodePage::Windows1251;
}

bool TellLines(std::vector<std::string>& Lines, bool Utf8Mark, std::size_t* Refused) {
  const TLineKinds Kinds = KindsOf(Lines, Utf8Mark);
  if (Kinds.NulLine) {
    if (Refused) *Refused = *Kinds.NulLine;
    return false;
  }
  if (!Kinds.Utf8List) return true;
  for (std::size_t I = 0; I < Lines.size(); ++I) {
    std::string& Line = Lines[I];
    if (!Kinds.EightBit[I]) continue;
    std::string Text = DecodeFromCodePage(Line, TCodePage::Windows1251);
    // The one byte that Windows-1251 leaves undefined: this line is neither.
    if (Text.find(ReplacementCharacter) != std::string::npos) {
      if (Refused) *Refused = I;
      return false;
    }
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

TWordList TListReader::List() {
  TWordListLines& Split = Splitter.Result();
  TWordList List;
  if (Split.TooManyLines) {
    List.Refusal = TListRefusal::TooManyEntries;
  } else if (Split.TooMuchText) {
    List.Refusal = TListRefusal::TooMuchText;
  } else {
    // Broken UTF-16: the line where it broke off.
    std::size_t Refused = Split.Lines.empty() ? 0 : Split.Lines.size() - 1;
    if (Broken || !TellLines(Split.Lines, Utf8Mark, &Refused)) {
      List.Refusal = TListRefusal::UnknownEncoding;
      List.RefusedLine = std::max<std::size_t>(Refused + 1, 1);
    }
  }
  // Past the bounds, the line that would have been the next one (the text bound
  // strikes within the last one read).
  if (Split.TooManyLines) List.RefusedLine = Split.Lines.size() + 1;
  if (Split.TooMuchText) List.RefusedLine = std::max<std::size_t>(Split.Lines.size(), 1);
  List.Entries = std::move(Split.Lines);
  return List;
}
