// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's commands as an ordinary user meets them: files prepared by root
// (the test) with a chosen mode and owner, the run command and what follows it
// done in a child as uid and gid 65534, and every entry of a folder with its bytes,
// mode and owner to compare before and after.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/support/child.h"

inline constexpr uid_t Nobody = 65534;

// Every entry below Root, sub-folders included: "0644 65534 <bytes>" for a file,
// "-> target" for a link, "dir 0755 0" for a folder (mode, then owner).
using TSnapshot = std::map<std::string, std::string>;
TSnapshot Snapshot(const std::filesystem::path& Root);

// A file, a folder or a symbolic link in the test's folder, made by root.
void Put(const std::filesystem::path& Path, const std::string& Bytes, mode_t Mode = 0644,
         uid_t Owner = Nobody);
void Folder(const std::filesystem::path& Path, mode_t Mode = 0755, uid_t Owner = Nobody);
void Link(const std::string& Target, const std::filesystem::path& Path);

// The user's home folder "home" in Dir, root's scratch folder, which the user may
// pass through.
std::filesystem::path MakeHome(const std::filesystem::path& Dir);

// Runs Work in a child as uid and gid 65534 (with Options added) and returns what it
// returned, or why it failed.
std::string AsNobody(const std::function<std::string()>& Work,
                     TChildOptions Options = TChildOptions());

// What the user does once the drill shows.
enum class TAfterRun {
  Nothing,
  ExitWithYes,      // the Exit button, "Yes": every score 2, then the save
  LearnEverything,  // the last entries marked learned: the end of the work
};

// The run command as the setup window does it with the names as typed, then After;
// During (when given) runs between the two, the user's or another window's doing
// meanwhile, with the current folder. Returns the messages, what the windows do
// next and the opens and renames that the kernel refused, for example
//   "Corrupted profile; erasing. Making new | run: the drill shows; exit: saved,
//    the program ends; [Renameat2 EEXIST]".
std::string RunTheDrill(const std::string& WordList, const std::string& Profile,
                        void (*During)(const std::filesystem::path&), TAfterRun After);
