// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The code page of the word list. The core keeps the file's bytes and compares
// answers byte for byte; the windows show those bytes as text and turn what the
// user typed back into bytes of the same code page. The choice is made once per
// run, after the word list is read: UTF-8 when every entry is valid UTF-8, else
// Windows-1251, the 8-bit Russian code page of older word lists.
//
// Plain C++ (iconv from the C library), so it can be tested and fuzzed without Qt.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/wordlist.h"

enum class TCodePage { Utf8, Windows1251 };

// U+FFFD in UTF-8: what a byte that is no text in its code page is shown as.
inline constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

bool IsValidUtf8(std::string_view Bytes);
bool IsAscii(std::string_view Bytes);             // the same bytes in every code page
std::size_t AsciiPrefix(std::string_view Bytes);  // the length of its leading ASCII run

// Utf8 when every entry State.Entries[1..EntryCount] is valid UTF-8.
TCodePage CodePageOfWordList();
// The same for the entries of a list read whole (ReadWordList).
TCodePage CodePageOfEntries(const std::vector<std::string>& Entries);

// Bytes of the code page -> UTF-8 text for display. Bytes that are not text in
// the code page come out as U+FFFD; never fails.
std::string DecodeFromCodePage(std::string_view Bytes, TCodePage CodePage);

// The bytes of the first Count characters of Bytes, never part of one: the
// windows show only as much of a long line as fits on the screen.
std::string_view FirstCharacters(std::string_view Bytes, TCodePage CodePage, std::size_t Count);

// UTF-8 text -> bytes of the code page. Each character that the code page cannot
// hold, and each invalid UTF-8 sequence, becomes one EndOfFileMark byte: no word
// list entry contains it, so an answer holding it is always wrong.
std::string EncodeToCodePage(std::string_view Utf8, TCodePage CodePage);
