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
  std::set<int> Drawable;  // entry numbers
};

void PrintTo(const TThresholdRow& Row, std::ostream* Out) { *Out << Row.Name; }

class Threshold : public SelectionTest, public ::testing::WithParamInterface<TThresholdRow> {};

TEST_P(Threshold, IsTheLowestScorePlusHalfTheSpread) {
  LoadScores(GetParam().Scores);
  EXPECT_EQ(RankItems(), GetParam().Threshold);
  for (int I = 2; I <= State.EntryCount; ++I)
    EXPECT_LE(State.Items[I - 1].Score, State.Items[I].Score) << "position " << I;
}

TEST_P(Threshold, DrawsEveryItemAtOrAboveItAndNoOther) {
  LoadScores(GetParam().Scores);
  std::set<int> Drawn;
  for (int Draw = 0; Draw < 2000; ++Draw) {
    const std::int32_t Pos = PickNextItem();
    ASSERT_GE(Pos, 1);
    ASSERT_LE(Pos, State.EntryCount);
    const TItem Item = State.Items[Pos];
    ASSERT_GT(Item.Score, 0) << "a learned item was drawn";
    ASSERT_GE(Item.Score, GetParam().Threshold);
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
  for (int I = 1; I <= MaxEntries; ++I) Scores.push_back((I * 37) % 8);
  LoadScores(Scores);
  RankItems();
  std::set<int> Seen;
  for (int I = 1; I <= MaxEntries; ++I) {
    const TItem Item = State.Items[I];
    EXPECT_EQ(Item.Score, Scores[static_cast<std::size_t>(Item.EntryNo - 1)]);
    if (I > 1 && State.Items[I - 1].Score == Item.Score) {
      EXPECT_LT(State.Items[I - 1].EntryNo, Item.EntryNo) << "position " << I;
    }
    Seen.insert(Item.EntryNo);
  }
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
  for (int Draw = 0; Draw < Draws; ++Draw) ++Counts[State.Items[PickNextItem()].EntryNo];
  for (const auto& [EntryNo, Count] : Counts) {
    // Expected 10000 each; the bound is more than ten standard deviations (82) wide.
    EXPECT_NEAR(Count, Draws / 3, 900) << "entry " << EntryNo;
  }
}

TEST_F(SelectionTest, TheSameCardMayComeAgainAtOnce) {
  LoadScores({7, 7});
  bool Repeated = false;
  std::int32_t Previous = PickNextItem();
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
  EXPECT_EQ(PickNextItem(), 0);
  EXPECT_EQ(F.Host.Messages, std::vector<std::string>{"work's over. erasing profile"});
  EXPECT_EQ(F.Host.EndRequests, 1);
  EXPECT_EQ(F.Dir.Names(), std::vector<std::string>{"words.txt"});
}

INSTANTIATE_TEST_SUITE_P(NothingLeft, WorkOver,
                         ::testing::Values(TWorkOverRow{"AllLearned", {0, 0, 0}},
                                           TWorkOverRow{"OneLearned", {0}},
                                           TWorkOverRow{"NoEntries", {}}),
                         [](const ::testing::TestParamInfo<TWorkOverRow>& Info) {
                           return Info.param.Name;
                         });

// Everything is learned but the profile cannot be deleted: the error goes up to
// the window command, the program is not told to end, and nothing more is lost.
// Each row spoils the delete its own way and says what must be left.
struct TFailedDeleteRow {
  const char* Name;
  std::vector<int> Scores;
  void (*Spoil)(TTrainingFixture& F, TFileSeam& Seam);
  const char* Text;
  void (*ExpectKept)(const TTrainingFixture& F);
};

void PrintTo(const TFailedDeleteRow& Row, std::ostream* Out) { *Out << Row.Name; }

// A folder in the profile's place: the kernel refuses to unlink it.
void PutAFolderInThePlace(TTrainingFixture& F, TFileSeam&) {
  std::filesystem::create_directory(F.Dir.Path() / "folder");
  State.ProfileName = F.Dir.File("folder");
}
void ExpectTheFolder(const TTrainingFixture& F) {
  EXPECT_TRUE(std::filesystem::is_directory(F.Dir.Path() / "folder"));
}

void InjectAnUnlinkFault(TTrainingFixture&, TFileSeam& Seam) { Seam.Fail(TFileOp::Unlink, 1, EIO); }
void ExpectTheProfile(const TTrainingFixture& F) {
  EXPECT_EQ(F.ProfileBytes(), std::string(1, '\0'));
}

void DeleteItFirst(TTrainingFixture& F, TFileSeam&) { std::filesystem::remove(F.ProfilePath()); }
void ExpectTheWordList(const TTrainingFixture& F) {
  EXPECT_EQ(F.Dir.Names(), std::vector<std::string>{"words.txt"});
}

const TFailedDeleteRow FailedDeleteRows[] = {
    {"ProfileIsAFolder", {0, 0}, PutAFolderInThePlace, "File access denied", ExpectTheFolder},
    {"InjectedFault", {0}, InjectAnUnlinkFault, "I/O error 5", ExpectTheProfile},
    {"AlreadyDeleted", {0}, DeleteItFirst, "File not found", ExpectTheWordList},
};

class FailedDelete : public SelectionTest,
                     public ::testing::WithParamInterface<TFailedDeleteRow> {};

TEST_P(FailedDelete, ThrowsAndTheProgramGoesOn) {
  const TFailedDeleteRow& Row = GetParam();
  LoadScores(Row.Scores);
  {
    TFileSeam Seam;
    Row.Spoil(F, Seam);
    EXPECT_FILE_ERROR(PickNextItem(), Row.Text);
  }
  EXPECT_EQ(F.Host.EndRequests, 0);
  Row.ExpectKept(F);
}

INSTANTIATE_TEST_SUITE_P(WorkOver, FailedDelete, ::testing::ValuesIn(FailedDeleteRows),
                         [](const ::testing::TestParamInfo<TFailedDeleteRow>& Info) {
                           return std::string(Info.param.Name);
                         });

TEST(RandomDraw, StaysBelowTheBoundAndCoversIt) {
  SeedRandom(5);
  std::set<int> Seen;
  for (int I = 0; I < 5000; ++I) {
    const int R = Random(10);
    ASSERT_GE(R, 0);
    ASSERT_LT(R, 10);
    Seen.insert(R);
  }
  EXPECT_EQ(Seen.size(), 10u);
  EXPECT_EQ(Random(1), 0);
  EXPECT_EQ(Random(0), 0);
}

}  // namespace
