// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The code page conversion between the word list's bytes and the windows' text.
#include "core/codepage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/common.h"
#include "tests/support/support.h"

namespace {

// Runs tables of named cases against the conversion between a code page and UTF-8, with one
// parameterised test body per table. Decode rows go from word list bytes to UTF-8 and Encode rows
// the other way; a loop over single bytes then joins both directions. Further tables judge UTF-8
// validity and cut lines to a number of characters. Only the test that picks the list's code page
// works on the shared State.
struct TConversionCase {
  const char* Name;
  TCodePage CodePage;
  // Code page bytes in the Decode rows, UTF-8 text in the Encode rows; To is the other side.
  std::string From;
  std::string To;
};
// GoogleTest finds this through the namespace of the argument type, so it has to stay beside the
// struct.
void PrintTo(const TConversionCase& Case, std::ostream* Out) { *Out << Case.Name; }

const std::string Kot1251 = "\xea\xee\xf2";
const std::string KotUtf8 = "\xd0\xba\xd0\xbe\xd1\x82";
// What the encoder yields for a character the code page lacks. Reading a list stops at this mark,
// so no entry can hold it and such text cannot equal an entry by accident.
const std::string Sub(1, EndOfFileMark);
const std::string Replacement = "\xef\xbf\xbd";

class Decode : public testing::TestWithParam<TConversionCase> {};
TEST_P(Decode, ShowsTheBytesAsText) {
  EXPECT_EQ(DecodeFromCodePage(GetParam().From, GetParam().CodePage), GetParam().To);
}
// Two literals are split because a hex escape takes in every hex digit after it: \x98 followed
// directly by b would be read as one number. The row with the zero byte gives the length 3, as a
// plain literal would end at the zero. In the broken sequence the lone lead byte becomes one
// replacement character and the letter after it survives.
INSTANTIATE_TEST_SUITE_P(
    CodePage, Decode,
    testing::Values(TConversionCase{"Cp1251Cyrillic", TCodePage::Windows1251, "cat_" + Kot1251,
                                    "cat_" + KotUtf8},
                    TConversionCase{"Cp1251YoAndEuro", TCodePage::Windows1251, "\xb8\xa8\x88",
                                    "\xd1\x91\xd0\x81\xe2\x82\xac"},
                    TConversionCase{"Cp1251UndefinedByte", TCodePage::Windows1251,
                                    "a\x98"
                                    "b",
                                    "a" + Replacement + "b"},
                    TConversionCase{"Cp1251KeepsNul", TCodePage::Windows1251,
                                    std::string("a\0b", 3), std::string("a\0b", 3)},
                    TConversionCase{"Utf8AsIs", TCodePage::Utf8, KotUtf8, KotUtf8},
                    TConversionCase{"Utf8BrokenSequence", TCodePage::Utf8,
                                    "\xd0"
                                    "a",
                                    Replacement + "a"},
                    TConversionCase{"Empty", TCodePage::Windows1251, "", ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class Encode : public testing::TestWithParam<TConversionCase> {};
TEST_P(Encode, TurnsTextIntoBytes) {
  EXPECT_EQ(EncodeToCodePage(GetParam().From, GetParam().CodePage), GetParam().To);
}
// One whole character gives one mark, however long it is: the emoji's four bytes yield a single
// Sub. Bytes that form no character are marked one by one, so the three bytes of the surrogate
// give three, even with UTF-8 as the target.
INSTANTIATE_TEST_SUITE_P(
    CodePage, Encode,
    testing::Values(TConversionCase{"Cp1251Cyrillic", TCodePage::Windows1251, KotUtf8, Kot1251},
                    TConversionCase{"Cp1251Yo", TCodePage::Windows1251, "\xd1\x91", "\xb8"},
                    TConversionCase{"Cp1251Ascii", TCodePage::Windows1251, "cat ?", "cat ?"},
                    // No stand-in such as "?" that an entry could hold.
                    TConversionCase{"Cp1251NoSmiley", TCodePage::Windows1251,
                                    "a\xe2\x98\xba"
                                    "b",
                                    "a" + Sub + "b"},
                    TConversionCase{"Cp1251NoChinese", TCodePage::Windows1251, "\xe4\xb8\xad", Sub},
                    TConversionCase{"Cp1251NoEmojiOutsideTheBmp", TCodePage::Windows1251,
                                    "\xf0\x9f\x98\x80", Sub},
                    TConversionCase{"InvalidUtf8ByteByByte", TCodePage::Windows1251, "\xff\xfe",
                                    Sub + Sub},
                    TConversionCase{"CutSequence", TCodePage::Windows1251, "a\xd0", "a" + Sub},
                    TConversionCase{"Surrogate", TCodePage::Utf8, "\xed\xa0\x80", Sub + Sub + Sub},
                    TConversionCase{"Utf8AsIs", TCodePage::Utf8, "\xe2\x98\xba" + KotUtf8,
                                    "\xe2\x98\xba" + KotUtf8}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CodePage, EveryWindows1251CharacterComesBack) {
  // An int counter, since an 8-bit one would wrap after 255 and never reach 256. It also makes a
  // failure print a number, not a character.
  for (int Byte = 1; Byte < 256; ++Byte) {
    if (Byte == 0x98) continue;  // the one byte the code page leaves undefined
    const std::string Bytes(1, static_cast<char>(Byte));
    const std::string Text = DecodeFromCodePage(Bytes, TCodePage::Windows1251);
    EXPECT_TRUE(IsValidUtf8(Text)) << Byte;
    EXPECT_EQ(EncodeToCodePage(Text, TCodePage::Windows1251), Bytes) << Byte;
  }
}

struct TUtf8Case {
  const char* Name;
  std::string Bytes;
  bool Valid;
};
void PrintTo(const TUtf8Case& Case, std::ostream* Out) { *Out << Case.Name; }

class Utf8Validity : public testing::TestWithParam<TUtf8Case> {};
TEST_P(Utf8Validity, IsJudged) { EXPECT_EQ(IsValidUtf8(GetParam().Bytes), GetParam().Valid); }
// C0 AF and E0 80 AF both spell the slash, 2F, in more bytes than it needs. F4 90 80 80 would be
// U+110000, one past the last code point. In the Windows-1251 row EA announces three bytes, but EE
// is no continuation byte.
INSTANTIATE_TEST_SUITE_P(CodePage, Utf8Validity,
                         testing::Values(TUtf8Case{"Empty", "", true},
                                         TUtf8Case{"Ascii", "cat_dog", true},
                                         TUtf8Case{"Cyrillic", KotUtf8, true},
                                         TUtf8Case{"FourBytes", "\xf0\x9f\x98\x80", true},
                                         TUtf8Case{"Windows1251", Kot1251, false},
                                         TUtf8Case{"Overlong", "\xc0\xaf", false},
                                         TUtf8Case{"OverlongThree", "\xe0\x80\xaf", false},
                                         TUtf8Case{"Surrogate", "\xed\xa0\x80", false},
                                         TUtf8Case{"BeyondUnicode", "\xf4\x90\x80\x80", false},
                                         TUtf8Case{"StrayContinuation", "\x80", false},
                                         TUtf8Case{"CutShort", "\xe2\x98", false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Long text is checked eight bytes at a time: what is not ASCII is found at
// every offset within and across those words.
TEST(CodePage, FindsTheFirstOtherByteAtEveryOffset) {
  // Twenty offsets cover two whole words and the start of a third. At 7, for example, the Cyrillic
  // letter's first byte ends one word and its second begins the next.
  for (std::size_t At = 0; At < 20; ++At) {
    SCOPED_TRACE(At);
    const std::string Ascii(At, 'a');
    EXPECT_TRUE(IsAscii(Ascii));
    // The twenty letters behind the odd byte keep whole words coming, so the count must come from
    // that byte's place, not from the end of the text.
    EXPECT_EQ(AsciiPrefix(Ascii + "\x80" + std::string(20, 'b')), At);
    EXPECT_FALSE(IsAscii(Ascii + "\xff"));
    EXPECT_TRUE(IsValidUtf8(Ascii + KotUtf8 + Ascii));
    EXPECT_FALSE(IsValidUtf8(Ascii + "\xd0" + Ascii));
    EXPECT_FALSE(IsValidUtf8(Ascii + "\xbf" + Ascii));
  }
}

TEST(CodePage, ChosenFromEveryEntry) {
  const TFreshState Fresh;
  State.EntryCount = 2;
  State.Entries[1] = "cat_" + KotUtf8;
  State.Entries[2] = "dog";
  EXPECT_EQ(CodePageOfWordList(), TCodePage::Utf8);
  State.Entries[2] = "dog_" + Kot1251;  // one 8-bit entry decides
  EXPECT_EQ(CodePageOfWordList(), TCodePage::Windows1251);
  // Entry 2 still holds its Windows-1251 bytes; only the count hides it.
  State.EntryCount = 1;  // entries past the count do not count
  EXPECT_EQ(CodePageOfWordList(), TCodePage::Utf8);
}

}  // namespace

// A line cut for the screen ends on a character boundary in either code page.
struct TCutCase {
  const char* Name;
  TCodePage CodePage;
  std::string Bytes;
  // Counted in characters, not bytes.
  std::size_t Count;
  std::string Kept;
};
void PrintTo(const TCutCase& Case, std::ostream* Out) { *Out << Case.Name; }

class LineCut : public testing::TestWithParam<TCutCase> {};
TEST_P(LineCut, NeverSplitsACharacter) {
  EXPECT_EQ(::FirstCharacters(GetParam().Bytes, GetParam().CodePage, GetParam().Count),
            GetParam().Kept);
}
// Two Cyrillic letters are four bytes in UTF-8 but two in Windows-1251, and the letter plus the
// emoji make five bytes for a count of 2. Stray continuation bytes begin no character and use up
// none of the count: with 1, both are kept along with the first real letter.
INSTANTIATE_TEST_SUITE_P(
    CodePage, LineCut,
    testing::Values(TCutCase{"Shorter", TCodePage::Utf8, "cat", 5, "cat"},
                    TCutCase{"Exact", TCodePage::Utf8, KotUtf8, 3, KotUtf8},
                    TCutCase{"Cyrillic", TCodePage::Utf8, KotUtf8 + "a", 2, "\xd0\xba\xd0\xbe"},
                    TCutCase{"FourBytes", TCodePage::Utf8,
                             "a\xf0\x9f\x98\x80"
                             "b",
                             2, "a\xf0\x9f\x98\x80"},
                    TCutCase{"None", TCodePage::Utf8, KotUtf8, 0, ""},
                    TCutCase{"StrayBytes", TCodePage::Utf8, "\x80\x80" + KotUtf8, 1,
                             "\x80\x80\xd0\xba"},
                    TCutCase{"Windows1251", TCodePage::Windows1251, Kot1251, 2, "\xea\xee"}),
    [](const auto& Info) { return std::string(Info.param.Name); });
