// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/support.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "core/fileio.h"
#include "core/fileops.h"
#include "core/wordlist.h"

// Gives each test a scratch folder and a clean program state. The folder is made on construction
// and removed with all its contents on destruction, and file names are taken relative to it. The
// program state is shared by the whole process, so it is reset both before and after a test. A
// training run writes its files into the folder, then loads the word list and after it the
// profile.
TTempDir::TTempDir() {
  std::string Template =
      (std::filesystem::temp_directory_path() / "wordstrip-test-XXXXXX").string();
  if (mkdtemp(Template.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  Root = Template;
}

TTempDir::~TTempDir() {
  // Taking the error code keeps a failed removal from throwing out of the destructor.
  std::error_code Ignored;
  std::filesystem::remove_all(Root, Ignored);
}

void TTempDir::Write(const std::string& Name, const std::string& Bytes) const {
  std::ofstream Out(Root / Name, std::ios::binary | std::ios::trunc);
  Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  if (!Out) throw std::runtime_error("cannot write " + Name);
}

std::string TTempDir::Read(const std::string& Name) const {
  std::ifstream In(Root / Name, std::ios::binary);
  // FileBytes gives an empty string for a file it cannot open, so this check is what tells a
  // missing file from an empty one.
  if (!In) throw std::runtime_error("cannot read " + Name);
  return FileBytes(Root / Name);
}

std::string FileBytes(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream Bytes;
  // Streaming an empty buffer would set the output's fail bit, so an empty or unopened file is
  // skipped.
  if (In.peek() != std::ifstream::traits_type::eof()) Bytes << In.rdbuf();
  return Bytes.str();
}

bool TTempDir::Exists(const std::string& Name) const {
  // The status of the link itself is taken, so a dangling symbolic link counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(Root / Name));
}

std::vector<std::string> TTempDir::Names() const {
  std::vector<std::string> Result;
  for (const auto& Entry : std::filesystem::directory_iterator(Root)) {
    Result.push_back(Entry.path().filename().string());
  }
  std::sort(Result.begin(), Result.end());
  return Result;
}

TFreshState::TFreshState(THost* Host, std::uint32_t Seed) {
  FileOps = SystemFileOps;
  ReleaseProfile();  // the lock of an earlier run in this process
  ResetState();
  SetHost(Host);
  SeedRandom(Seed);
}

TFreshState::~TFreshState() {
  SetHost(nullptr);
  ReleaseProfile();
  ResetState();
  FileOps = SystemFileOps;
}

bool TTrainingFixture::Load(const std::string& WordList, const std::optional<std::string>& Profile,
                            TModeButton Mode) {
  Dir.Write("words.txt", WordList);
  if (Profile) Dir.Write("vorn", *Profile);
  // If the word list fails to load, the profile is not tried.
  return LoadWordList(WordListPath()) && LoadProfile(Mode, ProfilePath());
}

std::uint8_t TTrainingFixture::ScoreOf(int EntryNo) const {
  // Items are numbered from 1, and an item's position is not its entry number, hence the search.
  for (int I = 1; I <= State.EntryCount; ++I) {
    if (State.Items[I].EntryNo == EntryNo) return State.Items[I].Score;
  }
  throw std::out_of_range("no item for entry " + std::to_string(EntryNo));
}
