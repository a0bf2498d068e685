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

#include <string>
#include <string_view>

#include "core/wordlist.h"

enum class TCodePage { Utf8, Windows1251 };

bool IsValidUtf8(std::string_view Bytes);

// Utf8 when every entry State.Entries[1..EntryCount] is valid UTF-8.
TCodePage CodePageOfWordList();

// Bytes of the code page -> UTF-8 text for display. Bytes that are not text in
// the code page come out as U+FFFD; never fails.
std::string DecodeFromCodePage(std::string_view Bytes, TCodePage CodePage);

// UTF-8 text -> bytes of the code page. Each character that the code page cannot
// hold, and each invalid UTF-8 sequence, becomes one EndOfFileMark byte: no word
// list entry contains it, so an answer holding it is always wrong.
std::string EncodeToCodePage(std::string_view Utf8, TCodePage CodePage);
