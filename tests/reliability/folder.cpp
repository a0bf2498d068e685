// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reliability/folder.h"

#include <filesystem>
#include <stdexcept>

// Turns a folder into a map of names to contents and back, so tests can compare whole folders with
// one equality check.
TFolder ReadFolder(const TTempDir& Dir) {
  namespace fs = std::filesystem;
  TFolder Files;
  for (const auto& Entry : fs::directory_iterator(Dir.Path())) {
    const std::string Name = Entry.path().filename().string();
    // Links are not followed, so one to a regular file still gives "<link>", not its target's
    // bytes.
    const fs::file_status Status = Entry.symlink_status();
    if (fs::is_regular_file(Status)) {
      Files[Name] = Dir.Read(Name);
    } else if (fs::is_directory(Status)) {
      Files[Name] = "<dir>";
    } else if (fs::is_fifo(Status)) {
      Files[Name] = "<fifo>";
    } else if (fs::is_symlink(Status)) {
      Files[Name] = "<link>";
    } else {
      Files[Name] = "<other>";
    }
  }
  return Files;
}

void WriteFolder(const TTempDir& Dir, const TFolder& Files) {
  // Markers are not interpreted here: "<dir>" is passed on as bytes.
  for (const auto& [Name, Bytes] : Files) Dir.Write(Name, Bytes);
}
