// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// The importer's fuzz check in the ordinary build: its seed corpus and the saved
// findings of fuzz/regressions/import must pass, without clang.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "fuzz/checks.h"
#include "tests/support/support.h"

namespace {

TEST(ImportFuzzRegression, SeedCorpusAndFindingsPass) {
  const TTempDir Dir;
  const std::string Command = std::string("'") + WORDSTRIP_SOURCE_DIR + "/fuzz/make-corpus' '" +
                              Dir.Path().string() + "' >/dev/null";
  ASSERT_EQ(std::system(Command.c_str()), 0);
  int Count = 0;
  for (const auto& Entry : std::filesystem::directory_iterator(Dir.Path() / "import")) {
    const std::string Input = FileBytes(Entry.path());
    SCOPED_TRACE(Entry.path().string());
    try {
      CheckImport(reinterpret_cast<const std::uint8_t*>(Input.data()), Input.size());
    } catch (const std::exception& Failure) {
      ADD_FAILURE() << Failure.what();
    }
    ++Count;
  }
  EXPECT_GT(Count, 50);
}

}  // namespace
