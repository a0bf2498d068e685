// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz targets' checks in the ordinary build: the whole seed corpus that
// fuzz/make-corpus writes, saved findings of fuzz/regressions/TARGET included,
// must pass, so what a fuzzer once found stays fixed without clang.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/checks.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

struct TTarget {
  const char* Name;
  void (*Check)(const std::uint8_t*, std::size_t);
};

void PrintTo(const TTarget& Target, std::ostream* Out) { *Out << Target.Name; }

std::string Contents(const fs::path& File) { return FileBytes(File); }

// Runs every file of Folder through the check; returns how many there were.
int CheckAll(const TTarget& Target, const fs::path& Folder) {
  int Count = 0;
  if (!fs::is_directory(Folder)) return 0;
  for (const auto& Entry : fs::directory_iterator(Folder)) {
    const std::string Input = Contents(Entry.path());
    SCOPED_TRACE(Entry.path().string());
    try {
      Target.Check(reinterpret_cast<const std::uint8_t*>(Input.data()), Input.size());
    } catch (const std::exception& Failure) {
      ADD_FAILURE() << Failure.what();
    }
    ++Count;
  }
  return Count;
}

class FuzzRegression : public ::testing::TestWithParam<TTarget> {};

TEST_P(FuzzRegression, SeedCorpusPasses) {
  const TTempDir Dir;
  const std::string Command = std::string("'") + WORDSTRIP_SOURCE_DIR + "/fuzz/make-corpus' '" +
                              Dir.Path().string() + "' >/dev/null";
  ASSERT_EQ(std::system(Command.c_str()), 0);
  EXPECT_GT(CheckAll(GetParam(), Dir.Path() / GetParam().Name), 10);
}

INSTANTIATE_TEST_SUITE_P(EveryTarget, FuzzRegression,
                         ::testing::Values(TTarget{"wordlist", CheckWordList},
                                           TTarget{"profile", CheckProfile},
                                           TTarget{"codepage", CheckCodePage}),
                         [](const ::testing::TestParamInfo<TTarget>& Info) {
                           return std::string(Info.param.Name);
                         });

}  // namespace
