#include "core/wordlist.h"

#include <gtest/gtest.h>

#include "core/common.h"
#include "tests/support/support.h"

TEST(WordList, Smoke) {
  ResetState();
  TTempDir Dir;
  Dir.Write("w.txt", "cat_кот\r\ndog_собака\nrun_бежать_irr_ran_run");
  ASSERT_TRUE(LoadWordList(Dir.File("w.txt")));
  EXPECT_EQ(State.EntryCount, 3);
}
