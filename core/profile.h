// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress profile: a binary file of exactly EntryCount bytes, byte n-1 being
// the score of entry n. No header; it belongs to a word list by position only.

#include <string>

enum class TModeButton { None, RadioButton1, RadioButton2, RadioButton3 };

// Sets State.Mode and State.ProfileName, loads the profile (creating it when it is
// missing, replacing it when its length does not match the word list) and builds
// State.Items. Returns false after a message when no mode is chosen; throws
// EFileError when the profile is the word list's own file, before touching either,
// and when another run has it open ("Profile is open in another window").
bool LoadProfile(TModeButton ModeButton, const std::string& Name);

// Replaces the file Name with EntryCount bytes of InitialScore.
void CreateProfile(const std::string& Name);

// With Write, puts the scores back into entry order and rewrites the profile.
void SaveProfile(bool Write);

// The end of the work: deletes the profile (the file its links lead to; the links
// stay) so that the next run starts afresh. Where its folder refuses, the profile is
// rewritten in place with every score at InitialScore instead; a profile already
// gone is what was wanted. Throws EFileError when neither can be done.
void EraseProfile();

// LoadProfile keeps the profile open and locked against other runs until the program
// ends (or the next LoadProfile); this lets it go sooner, as tests need it.
void ReleaseProfile();

// Where a profile of the wrong length is kept instead of being erased: the first
// free one of Name.bak (Number 0), Name.bak.1, Name.bak.2, ...
std::string BackupName(const std::string& ProfileName, int Number);
