// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <string_view>

#include "core/codepage.h"
#include "fuzz/checks.h"
#include "fuzz/scratch.h"

void CheckCodePage(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return;
  const TCodePage CodePage = (Data[0] & 1) != 0 ? TCodePage::Windows1251 : TCodePage::Utf8;
  const std::string_view Bytes(reinterpret_cast<const char*>(Data + 1), Size - 1);
  const bool Valid = IsValidUtf8(Bytes);

  // Word list bytes shown in a window: always valid UTF-8, at most three bytes a byte.
  const std::string Shown = DecodeFromCodePage(Bytes, CodePage);
  Require(IsValidUtf8(Shown), "shown text is valid UTF-8");
  Require(Shown.size() <= 3 * Bytes.size(), "shown text bounded");
  if (CodePage == TCodePage::Utf8)
    Require((Shown == Bytes) == Valid, "valid UTF-8 shown unchanged, anything else replaced");

  // Typing what is shown gives back the entry's bytes, except bytes that the code
  // page leaves undefined: those can never be typed.
  const std::string Typed = EncodeToCodePage(Shown, CodePage);
  if (CodePage == TCodePage::Utf8) {
    Require(Typed == Shown, "UTF-8 typed back unchanged");
  } else {
    Require(Typed.size() == Bytes.size(), "one byte a character in Windows-1251");
    for (std::size_t I = 0; I < Bytes.size(); ++I)
      Require(Typed[I] == Bytes[I] || Typed[I] == EndOfFileMark,
              "byte " + std::to_string(I) + " typed back");
  }

  // Arbitrary input from the answer box, even broken UTF-8: never longer, and
  // valid UTF-8 is kept as it is when the word list is UTF-8.
  const std::string Answer = EncodeToCodePage(Bytes, CodePage);
  Require(Answer.size() <= Bytes.size(), "an answer never grows");
  if (CodePage == TCodePage::Utf8 && Valid) Require(Answer == Bytes, "valid UTF-8 answer kept");
  Require(IsValidUtf8(DecodeFromCodePage(Answer, CodePage)), "an answer can be shown");
}
