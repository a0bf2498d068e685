// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/selection.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/common.h"
#include "core/fileio.h"
#include "tests/support/file_error.h"
#include "tests/support/support.h"

namespace {

// A word list of one entry a line and a profile holding Scores, in entry order.
std::pair<std::string, std::string> ListAndProfile(const std::vector<int>& Scores) {
  std::string WordList, Profile;
  for (std::size_t I = 0; I < Scores.size(); ++I) {
    WordList.append("w").append(std::to_string(I + 1)).append("_v\r\n");
    Profile += static_cast<char>(Scores[I]);
  }
  return {WordList, Profile};
}

class SelectionTest : public ::testing::Test {
 protected:
  // No message means that the profile was accepted as it is. Had its length been wrong, it would
  // have been replaced by sevens, and the test would run on scores it did not choose.
  void LoadScores(const std::vector<int>& Scores) {
    const auto [WordList, Profile] = ListAndProfile(Scores);
    ASSERT_TRUE(F.Load(WordList, Profile));
    ASSERT_TRUE(F.Host.Messages.empty());
  }

  TTrainingFixture F;
};

struct TThresholdRow {
  const char* Name;
  std::vector<int> Scores;  // in entry order
  int Threshold;
  // Not simply the entries at or above Threshold: an entry with score 0 is left out even when the
  // threshold is 0.
  std::set<int> Drawable;  // entry numbers
};

void PrintTo(const TThresholdRow& Row, std::ostream* Out) { *Out << Row.Name; }

class Threshold : public SelectionTest, public ::testing::WithParamInterface<TThresholdRow> {};

TEST_P(Threshold, IsTheLowestScorePlusHalfTheSpread) {
  // The threshold is lowest + (highest - lowest) / 2 in whole numbers. Scores 2, 7, 4, 6 give 2 +
  // 5 / 2 = 4, and 3, 0, 7, 0 give 0 + 7 / 2 = 3.
  LoadScores(GetParam().Scores);
  EXPECT_EQ(RankItems(), GetParam().Threshold);
  for (int I = 2; I <= State.EntryCount; ++I)
    EXPECT_LE(State.Items[I - 1].Score, State.Items[I].Score) << "position " << I;
}

TEST_P(Threshold, DrawsEveryItemAtOrAboveItAndNoOther) {
  LoadScores(GetParam().Scores);
  std::set<int> Drawn;
  // Enough draws that missing a drawable entry is practically impossible: with seven candidates,
  // one stays out with a chance of (6/7) to the power of 2000.
  for (int Draw = 0; Draw < 2000; ++Draw) {
    const std::int32_t Pos = PickNextItem();
    ASSERT_GE(Pos, 1);
    ASSERT_LE(Pos, State.EntryCount);
    const TItem Item = State.Items[Pos];
    // Tested apart from the threshold because of scores such as 1, 0, 1: their threshold is 0, so
    // the learned entry would pass the next line.
    ASSERT_GT(Item.Score, 0) << "a learned item was drawn";
    ASSERT_GE(Item.Score, GetParam().Threshold);
    // Entry numbers are collected, not positions, since ranking moves the entries around.
    Drawn.insert(Item.EntryNo);
  }
  EXPECT_EQ(Drawn, GetParam().Drawable);
  EXPECT_EQ(F.Host.EndRequests, 0);
  EXPECT_TRUE(F.Host.Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Scores, Threshold,
    ::testing::Values(TThresholdRow{"AllSeven", {7, 7, 7}, 7, {1, 2, 3}},
                      TThresholdRow{"FiveSixSeven", {7, 5, 6}, 6, {1, 3}},
                      TThresholdRow{"TwoLearned", {3, 0, 7, 0}, 3, {1, 3}},
                      TThresholdRow{"OneBelowHalfOfSeven", {1, 7, 0}, 3, {2}},
                      TThresholdRow{"OneWhenTheTopIsThree", {1, 3, 0}, 1, {1, 2}},
                      TThresholdRow{"OnesAndALearned", {1, 0, 1}, 0, {1, 3}},
                      TThresholdRow{"SpreadRoundedDown", {2, 7, 4, 6}, 4, {2, 3, 4}},
                      TThresholdRow{"OneEntry", {4}, 4, {1}},
                      TThresholdRow{
                          "LastPositionDrawable", {6, 6, 6, 6, 6, 6, 7}, 6, {1, 2, 3, 4, 5, 6, 7}}),
    [](const ::testing::TestParamInfo<TThresholdRow>& Info) { return Info.param.Name; });

TEST_F(SelectionTest, RankingKeepsTheOrderOfEqualScores) {
  LoadScores({7, 3, 7, 0, 3, 7, 0});
  RankItems();
  // Pairs of score and entry number. Within each score the entry numbers rise: 4 and 7 for score
  // 0, 2 and 5 for score 3, and 1, 3 and 6 for score 7.
  const std::vector<std::pair<int, int>> Expected = {{0, 4}, {0, 7}, {3, 2}, {3, 5},
                                                     {7, 1}, {7, 3}, {7, 6}};
  for (int I = 1; I <= State.EntryCount; ++I) {
    EXPECT_EQ(State.Items[I].Score, Expected[static_cast<std::size_t>(I - 1)].first);
    EXPECT_EQ(State.Items[I].EntryNo, Expected[static_cast<std::size_t>(I - 1)].second);
  }
}

TEST_F(SelectionTest, RankingAFullListIsStableAndKeepsEveryEntryOnce) {
  // Long enough that an unstable sort would show.
  std::vector<int> Scores;
  // The scores cycle through 5, 2, 7, 4, 1, 6, 3, 0, so equal scores lie eight entries apart and
  // ranking has to move items over long distances.
  for (int I = 1; I <= MaxEntries; ++I) Scores.push_back((I * 37) % 8);
  LoadScores(Scores);
  RankItems();
  std::set<int> Seen;
  for (int I = 1; I <= MaxEntries; ++I) {
    const TItem Item = State.Items[I];
    // Score and EntryNo must travel together; an item that kept its place but took another's score
    // would fail here.
    EXPECT_EQ(Item.Score, Scores[static_cast<std::size_t>(Item.EntryNo - 1)]);
    if (I > 1 && State.Items[I - 1].Score == Item.Score) {
      EXPECT_LT(State.Items[I - 1].EntryNo, Item.EntryNo) << "position " << I;
    }
    Seen.insert(Item.EntryNo);
  }
  // A set drops duplicates, so reaching the full size proves that no entry was lost or doubled.
  EXPECT_EQ(Seen.size(), static_cast<std::size_t>(MaxEntries));
  // Ranking again, as every draw does, keeps that order.
  RankItems();
  for (int I = 2; I <= MaxEntries; ++I) {
    if (State.Items[I - 1].Score == State.Items[I].Score) {
      EXPECT_LT(State.Items[I - 1].EntryNo, State.Items[I].EntryNo);
    }
  }
}

TEST_F(SelectionTest, EqualScoresAreDrawnWithEqualChance) {
  LoadScores({7, 7, 7});
  std::map<int, int> Counts;
  constexpr int Draws = 30000;
  // PickNextItem returns a position, which is turned into an entry number through Items before it
  // is counted.
  for (int Draw = 0; Draw < Draws; ++Draw) ++Counts[State.Items[PickNextItem()].EntryNo];
  // An entry that was never drawn has no key here, but the test still fails: the other two would
  // share 30000 draws, and at least one would be far over the bound.
  for (const auto& [EntryNo, Count] : Counts) {
    // Expected 10000 each; the bound is more than ten standard deviations (82) wide.
    EXPECT_NEAR(Count, Draws / 3, 900) << "entry " << EntryNo;
  }
}

TEST_F(SelectionTest, TheSameCardMayComeAgainAtOnce) {
  LoadScores({7, 7});
  bool Repeated = false;
  std::int32_t Previous = PickNextItem();
  // With two equally likely cards, 100 draws without a repeat have a chance of one in 2 to the
  // power of 100. The loop stops at the first repeat.
  for (int Draw = 0; Draw < 100 && !Repeated; ++Draw) {
    const std::int32_t Pos = PickNextItem();
    Repeated = Pos == Previous;
    Previous = Pos;
  }
  EXPECT_TRUE(Repeated);
}

TEST_F(SelectionTest, SeededDrawsRepeat) {
  LoadScores({7, 7, 7, 7, 7});
  SeedRandom(99);
  std::vector<std::int32_t> First;
  for (int Draw = 0; Draw < 50; ++Draw) First.push_back(PickNextItem());
  // The same seed must bring the same series back. Equal scores keep their order through the
  // ranking in each draw, so the second series starts from the same positions.
  SeedRandom(99);
  std::vector<std::int32_t> Second;
  for (int Draw = 0; Draw < 50; ++Draw) Second.push_back(PickNextItem());
  EXPECT_EQ(First, Second);
}

struct TWorkOverRow {
  const char* Name;
  std::vector<int> Scores;
};

void PrintTo(const TWorkOverRow& Row, std::ostream* Out) { *Out << Row.Name; }

class WorkOver : public SelectionTest, public ::testing::WithParamInterface<TWorkOverRow> {};

TEST_P(WorkOver, DeletesTheProfileAndEndsTheProgramOnce) {
  LoadScores(GetParam().Scores);
  EXPECT_FALSE(State.WorkOver);
  // 0 cannot be a real item, since positions start at 1; it tells the caller that nothing is left
  // to draw.
  EXPECT_EQ(PickNextItem(), 0);
  EXPECT_TRUE(State.WorkOver);
  EXPECT_EQ(F.Host.Messages, std::vector<std::string>{"work's over. erasing profile"});
  EXPECT_EQ(F.Host.EndRequests, 1);
  EXPECT_EQ(F.Dir.Names(), std::vector<std::string>{"words.txt"});
}

// An empty word list counts as finished too: having no entry above 0 is enough.
INSTANTIATE_TEST_SUITE_P(NothingLeft, WorkOver,
                         ::testing::Values(TWorkOverRow{"AllLearned", {0, 0, 0}},
                                           TWorkOverRow{"OneLearned", {0}},
                                           TWorkOverRow{"NoEntries", {}}),
                         [](const ::testing::TestParamInfo<TWorkOverRow>& Info) {
                           return Info.param.Name;
                         });

// Everything is learned but the profile cannot simply be deleted. Each row spoils
// the delete its own way; the program ends in every case (after the error box where
// there is one, which is the window's part) and the profile is left so that the
// next run starts afresh, or as it was where nothing could be done.
struct TErasureRow {
  const char* Name;
  std::vector<int> Scores;
  // A plain function pointer, so the lambdas in the rows cannot capture anything and get the
  // fixture and the seam as arguments.
  void (*Spoil)(TTrainingFixture& F, TFileSeam& Seam);
  const char* Text;               // the error box, or "" for none
  std::vector<std::string> Left;  // the folder's names afterwards
  std::string Profile;            // the profile's bytes afterwards, when it is left
};

void PrintTo(const TErasureRow& Row, std::ostream* Out) { *Out << Row.Name; }

const TErasureRow ErasureRows[] = {
    {"AlreadyDeleted",
     {0},
     [](TTrainingFixture& F, TFileSeam&) { std::filesystem::remove(F.ProfilePath()); },
     "",
     {"words.txt"},
     ""},
    // A folder that keeps its names: reset in place, every score back to 7.
    {"FolderRefuses",
     {0, 0},
     [](TTrainingFixture&, TFileSeam& Seam) { Seam.Fail(TFileOp::Unlinkat, 1, EACCES); },
     "",
     {"vorn", "words.txt"},
     "\x07\x07"},
    {"FolderAndFileRefuse",
     {0, 0},
     [](TTrainingFixture&, TFileSeam& Seam) {
       // EPERM on the delete leads to the reset in place, and the Openat below refuses that as
       // well. The zeros therefore stay, and the error is reported.
       Seam.Fail(TFileOp::Unlinkat, 1, EPERM);
       Seam.Below().Openat = [](int, const char*, int, mode_t) {
         errno = EACCES;
         return -1;
       };
     },
     "File access denied",
     {"vorn", "words.txt"},
     std::string(2, '\0')},
    {"ResetFails",
     {0},
     [](TTrainingFixture&, TFileSeam& Seam) {
       // EROFS on the delete also leads to the reset. Here the profile can be opened, but its
       // first write finds no space, so the old zero is still there.
       Seam.Fail(TFileOp::Unlinkat, 1, EROFS);
       Seam.Below().Pwrite = [](int, const void*, std::size_t, off_t) -> ssize_t {
         errno = ENOSPC;
         return -1;
       };
     },
     "Disk full",
     {"vorn", "words.txt"},
     std::string(1, '\0')},
    {"ProfileIsAFolder",
     {0, 0},
     [](TTrainingFixture& F, TFileSeam&) {
       // The profile is swapped for a folder of the same name after loading, so "vorn" stays among
       // the names although no profile file is left to read.
       std::filesystem::remove(F.ProfilePath());
       std::filesystem::create_directory(F.ProfilePath());
     },
     "File access denied",
     {"vorn", "words.txt"},
     ""},
    {"InjectedFault",
     {0},
     [](TTrainingFixture&, TFileSeam& Seam) { Seam.Fail(TFileOp::Unlinkat, 1, EIO); },
     "I/O error 5",
     {"vorn", "words.txt"},
     std::string(1, '\0')},
};

class Erasure : public SelectionTest, public ::testing::WithParamInterface<TErasureRow> {};

TEST_P(Erasure, EndsTheProgramAndLeavesAFreshStart) {
  const TErasureRow& Row = GetParam();
  LoadScores(Row.Scores);
  std::string Error;
  {
    TFileSeam Seam;
    // Spoiling comes after the scores are loaded, so only the erasure meets the fault.
    Row.Spoil(F, Seam);
    // There are two ways out: a return of 0, with the end of the program already requested, or
    // EProfileNotErased with no request made. An EIO on the delete takes the second way without a
    // reset, because it is not a refusal by the folder.
    try {
      EXPECT_EQ(PickNextItem(), 0);
      EXPECT_EQ(F.Host.EndRequests, 1);
    } catch (const EProfileNotErased& Failure) {
      Error = Failure.what();
      EXPECT_EQ(F.Host.EndRequests, 0);  // the window ends it, after its box
    }
  }
  EXPECT_EQ(Error, Row.Text);
  // The message comes before the attempt to delete, so it is the same in each row, whether the
  // erasure works or not.
  EXPECT_EQ(F.Host.Messages, std::vector<std::string>{"work's over. erasing profile"});
  EXPECT_EQ(F.Dir.Names(), Row.Left);
  // An empty Profile marks the rows without a profile file to read: it is gone, or a folder has
  // its name.
  if (!Row.Profile.empty()) {
    EXPECT_EQ(F.ProfileBytes(), Row.Profile);
  }
}

INSTANTIATE_TEST_SUITE_P(WorkOver, Erasure, ::testing::ValuesIn(ErasureRows),
                         [](const ::testing::TestParamInfo<TErasureRow>& Info) {
                           return std::string(Info.param.Name);
                         });

// A profile that is a symbolic link: the file it leads to is erased, the link stays,
// and the next run makes the file anew where the link leads.
TEST_F(SelectionTest, ErasesThroughALink) {
  std::filesystem::create_directory(F.Dir.Path() / "synced");
  F.Dir.Write("synced/vorn", std::string(2, '\0'));
  // The relative target is resolved from the folder that holds the link, so it leads to the file
  // written above.
  std::filesystem::create_symlink("synced/vorn", F.ProfilePath());
  // std::nullopt keeps F.Load from writing a profile of its own, so the load goes through the link
  // to the two zeros.
  ASSERT_TRUE(F.Load(ListAndProfile({0, 0}).first, std::nullopt));
  EXPECT_EQ(PickNextItem(), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(F.ProfilePath()));
  EXPECT_FALSE(F.Dir.Exists("synced/vorn"));
  ReleaseProfile();
  // The link now leads nowhere, yet the load must make the file at its target and not put a plain
  // file in place of the link. The word list is still in State, so two entries give two sevens.
  ASSERT_TRUE(LoadProfile(TModeButton::RadioButton1, F.ProfilePath()));
  EXPECT_EQ(F.Dir.Read("synced/vorn"), "\x07\x07");
  EXPECT_TRUE(std::filesystem::is_symlink(F.ProfilePath()));
}

TEST(RandomDraw, StaysBelowTheBoundAndCoversIt) {
  SeedRandom(5);
  std::set<int> Seen;
  // With 5000 draws from ten values, a missing value points to a wrong range, not to bad luck.
  for (int I = 0; I < 5000; ++I) {
    const int R = Random(10);
    ASSERT_GE(R, 0);
    ASSERT_LT(R, 10);
    Seen.insert(R);
  }
  EXPECT_EQ(Seen.size(), 10u);
  EXPECT_EQ(Random(1), 0);
  // No number lies from 0 up to a bound of 0, so this case has its own rule: the result is 0.
  EXPECT_EQ(Random(0), 0);
}

}  // namespace
