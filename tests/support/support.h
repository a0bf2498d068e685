// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the core and window tests: a scratch folder, a host that
// records what the core asked of the windows, and the start
// of a run (word list and profile loaded) in one call.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/common.h"
#include "core/profile.h"
#include "tests/support/fileseam.h"

// The whole of a file's bytes; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& Path);

class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::filesystem::path& Path() const { return Root; }
  std::string File(const std::string& Name) const { return (Root / Name).string(); }
  void Write(const std::string& Name, const std::string& Bytes) const;
  std::string Read(const std::string& Name) const;
  bool Exists(const std::string& Name) const;
  std::vector<std::string> Names() const;  // every entry of the folder, sorted

 private:
  std::filesystem::path Root;
};

class TRecordingHost : public THost {
 public:
  void ShowMessage(const std::string& Text) override { Messages.push_back(Text); }
  void EndProgram() override { ++EndRequests; }

  std::vector<std::string> Messages;
  int EndRequests = 0;
};

// A fresh program state for one test: ResetState, Host (if any) as the host, the
// generator seeded, the system's file calls in FileOps. Undone when it goes, so the
// next test starts clean whatever this one left.
class TFreshState {
 public:
  explicit TFreshState(THost* Host = nullptr, std::uint32_t Seed = 1);
  ~TFreshState();
  TFreshState(const TFreshState&) = delete;
  TFreshState& operator=(const TFreshState&) = delete;
};

// The start of a run as the run command makes it, in a scratch folder: a fresh
// state (TFreshState) with the recording host, then the word list "words.txt"
// and (when given) the profile "vorn" written and loaded. Undone when it goes.
class TTrainingFixture {
 public:
  TTrainingFixture() = default;
  TTrainingFixture(const TTrainingFixture&) = delete;
  TTrainingFixture& operator=(const TTrainingFixture&) = delete;

  // True when both loads succeeded. A missing Profile leaves no file, so a new one is made.
  bool Load(const std::string& WordList, const std::optional<std::string>& Profile,
            TModeButton Mode = TModeButton::RadioButton1);
  std::string WordListPath() const { return Dir.File("words.txt"); }
  std::string ProfilePath() const { return Dir.File("vorn"); }
  std::string ProfileBytes() const { return Dir.Read("vorn"); }
  // Current score of entry EntryNo, wherever the ranking has put its item.
  std::uint8_t ScoreOf(int EntryNo) const;

  TTempDir Dir;
  TRecordingHost Host;

 private:
  TFreshState Fresh{&Host};
};
