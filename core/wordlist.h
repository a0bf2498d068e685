// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word list: one entry per line, fields separated by "_":
// english _ russian _ note _ hint 1 _ ... _ hint 7.

#include <string>

// Reads the file Name into State.Entries and State.EntryCount. Returns false after
// showing a message when the file does not exist, has more than MaxEntries lines
// or more than 1 MiB of text; throws EFileError when it cannot be opened or read.
bool LoadWordList(const std::string& Name);

// Splits one entry into State.Question, Answer, Note, Hints and HintCount in the
// direction that State.Mode selects (mode 3 draws it at random).
void PrepareCard(const std::string& Entry);
