// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <string>

#include "core/codepage.h"
#include "fuzz/checks.h"

namespace {

constexpr std::string_view UnknownEncoding = "Database encoding not recognised: save it as UTF-8.";

// UTF-16 after its mark, as UTF-8, up to the first unit that is not UTF-16 or a
// byte left over at the end (Broken then).
std::string FromUtf16(std::string_view Bytes, bool BigEndian, bool& Broken) {
  std::string Text;
  // Reads two bytes, so the caller must check that Pos + 1 is inside Bytes. The casts to unsigned
  // char keep bytes from 0x80 up from turning negative where char is signed.
  const auto UnitAt = [&](std::size_t Pos) {
    const unsigned First = static_cast<unsigned char>(Bytes[Pos]);
    const unsigned Second = static_cast<unsigned char>(Bytes[Pos + 1]);
    return BigEndian ? (First << 8 | Second) : (Second << 8 | First);
  };
  std::size_t Pos = 0;
  for (; Pos + 2 <= Bytes.size(); Pos += 2) {
    unsigned Code = UnitAt(Pos);
    // A low half with no high half before it ends the text; Pos stays on it, which sets Broken
    // below.
    if (Code >= 0xDC00 && Code <= 0xDFFF) break;
    if (Code >= 0xD800 && Code <= 0xDBFF) {
      if (Pos + 4 > Bytes.size()) break;
      const unsigned Low = UnitAt(Pos + 2);
      if (Low < 0xDC00 || Low > 0xDFFF) break;
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of Pos covers
      // the second unit.
      Code = 0x10000 + ((Code - 0xD800) << 10) + (Low - 0xDC00);
      Pos += 2;
    }
    // UTF-8 of one code point, written out.
    if (Code < 0x80) {
      Text += static_cast<char>(Code);
    } else if (Code < 0x800) {
      // 0x416 becomes D0 96: its top bits 0x10 go into the first byte, its low six bits 0x16 into
      // the second.
      Text += {static_cast<char>(0xC0 | Code >> 6), static_cast<char>(0x80 | (Code & 0x3F))};
    } else if (Code < 0x10000) {
      Text += {static_cast<char>(0xE0 | Code >> 12), static_cast<char>(0x80 | (Code >> 6 & 0x3F)),
               static_cast<char>(0x80 | (Code & 0x3F))};
    } else {
      Text +=
          {static_cast<char>(0xF0 | Code >> 18), static_cast<char>(0x80 | (Code >> 12 & 0x3F)),
           static_cast<char>(0x80 | (Code >> 6 & 0x3F)), static_cast<char>(0x80 | (Code & 0x3F))};
    }
  }
  // Catches both an early break and an odd byte at the end: 5 bytes leave Pos at 4.
  Broken = Pos != Bytes.size();
  return Text;
}

TModelList SplitModel(std::string_view Bytes);

}  // namespace

TModelList ModelWordList(std::string_view Bytes) {
  const bool Utf16 = Bytes.substr(0, 2) == "\xFF\xFE" || Bytes.substr(0, 2) == "\xFE\xFF";
  bool Broken = false;
  const std::string Text =
      Utf16 ? FromUtf16(Bytes.substr(2), Bytes[0] == '\xFE', Broken) : std::string(Bytes);
  // Converted UTF-16 counts as marked, since Text is UTF-8 by now.
  const bool Utf8Mark = Utf16 || Bytes.substr(0, 3) == "\xEF\xBB\xBF";
  TModelList Model = SplitModel(Text);
  // A list over a bound returns here, so its message wins even when the encoding is bad too.
  if (Model.Refused) return Model;
  // Broken UTF-16 counts unless the end-of-file mark came before it.
  bool Untold = Broken && Text.find('\x1a') == std::string::npos;
  std::size_t Utf8Lines = 0;
  std::size_t OtherLines = 0;
  for (const std::string& Entry : Model.Entries) {
    if (Entry.find('\0') != std::string::npos) Untold = true;
    // Pure ASCII lines have no vote, as they read the same either way.
    if (std::all_of(Entry.begin(), Entry.end(), [](char C) { return (C & 0x80) == 0; })) continue;
    ++(IsValidUtf8(Entry) ? Utf8Lines : OtherLines);
  }
  // Without a mark, 2 UTF-8 lines against 2 others make a UTF-8 list; 1 against 2 does not, and
  // then the entries keep their bytes.
  if (!Untold && (Utf8Mark || (Utf8Lines > 0 && Utf8Lines >= OtherLines))) {
    for (std::string& Entry : Model.Entries) {
      if (IsValidUtf8(Entry)) continue;
      Entry = DecodeFromCodePage(Entry, TCodePage::Windows1251);
      // U+FFFD here stands for a byte that Windows-1251 leaves undefined; a line of valid UTF-8
      // that holds U+FFFD itself was skipped above.
      if (Entry.find("\xEF\xBF\xBD") != std::string::npos) Untold = true;
    }
  }
  if (Untold) {
    Model.Refused = true;
    Model.Refusal = UnknownEncoding;
    Model.Entries.clear();
  }
  return Model;
}

namespace {

TModelList SplitModel(std::string_view Bytes) {
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (Bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark) Bytes.remove_prefix(3);
  Bytes = Bytes.substr(0, Bytes.find('\x1a'));

  TModelList Model;
  std::size_t Text = 0;
  std::size_t Pos = 0;
  while (Pos < Bytes.size()) {
    const std::size_t End = std::min(Bytes.find_first_of("\r\n", Pos), Bytes.size());
    // Whichever bound the text reaches first, reading it from the start, is the one named.
    if (Model.Entries.size() == 200) {
      Model.Refusal = "Database too large: more than 200 entries.";
      break;
    }
    Text += End - Pos;
    if (Text > MaxWordListText) {
      Model.Refusal = "Database too large: more than 1 MiB of text.";
      break;
    }
    Model.Entries.emplace_back(Bytes.substr(Pos, End - Pos));
    if (End == Bytes.size()) break;
    Pos = End + 1;
    // CR LF counts as one line end, but LF CR as two with an empty entry between them. A line end
    // that closes the text starts no further entry.
    if (Bytes[End] == '\r' && Pos < Bytes.size() && Bytes[Pos] == '\n') ++Pos;
  }
  if (!Model.Refusal.empty()) {
    Model.Refused = true;
    Model.Entries.clear();
  }
  return Model;
}

}  // namespace

TModelCard ModelCard(std::string_view Entry, bool Forward) {
  std::vector<std::string> Fields;
  std::size_t Pos = 0;
  for (;;) {
    const std::size_t End = Entry.find('_', Pos);
    Fields.emplace_back(Entry.substr(Pos, End == std::string_view::npos ? End : End - Pos));
    if (End == std::string_view::npos || Fields.size() == 10) break;
    Pos = End + 1;
  }
  const std::size_t Count = Fields.size();
  // Count is taken before the padding, so an entry of one field gets two empty ones but no hints.
  Fields.resize(std::max<std::size_t>(Count, 3));

  TModelCard Card;
  Card.Question = Forward ? Fields[0] : Fields[1];
  Card.Answer = Forward ? Fields[1] : Fields[0];
  Card.Note = Fields[2];
  // Ten fields give seven hints, three give none.
  if (Forward && Count > 3)
    Card.Hints.assign(Fields.begin() + 3, Fields.begin() + static_cast<long>(Count));
  return Card;
}
