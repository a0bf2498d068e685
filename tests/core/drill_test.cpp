// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/drill.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/common.h"
#include "core/fileio.h"
#include "tests/support/support.h"

namespace {

const std::string RunEntry = "run_бежать_irregular_ran_run";

// The drill as the run command leaves it: a word list and profile loaded, the
// first card drawn and shown with "?" on the feedback line.
class DrillTest : public ::testing::Test {
 protected:
  void Start(const std::string& WordList, const std::optional<std::string>& Profile,
             bool Compact = false, TModeButton Mode = TModeButton::RadioButton1) {
    ASSERT_TRUE(F.Load(WordList, Profile, Mode));
    F.Host.Messages.clear();
    State.CompactView = Compact;
    NextCard(View);
    ASSERT_GE(State.CurrentPos, 1);
    View.FeedbackLine = "?";
  }

  int CurrentEntry() const { return State.Items[State.CurrentPos].EntryNo; }

  void Answer(const std::string& Text) {
    View.AnswerBox = Text;
    CheckAnswer(View);
  }

  TTrainingFixture F;
  TDrillView View;
};

TEST_F(DrillTest, NextCardShowsAFreshCard) {
  Start(RunEntry + "\r\n", "\x04");
  View.AnswerBox = "typed";
  State.HintStep = 3;
  NextCard(View);
  EXPECT_EQ(State.CurrentPos, 1);
  EXPECT_EQ(State.Question, "run");
  EXPECT_EQ(State.Answer, "бежать");
  EXPECT_EQ(State.HintStep, 1);
  EXPECT_EQ(View.AnswerBox, "");
  EXPECT_EQ(View.QuestionLine, "run");
  EXPECT_EQ(View.FeedbackLine, "?");  // the commands write the feedback, not NextCard
}

TEST_F(DrillTest, CorrectAnswerScoresAndMovesOn) {
  Start("cat_кот\r\ndog_собака\r\n", std::nullopt);
  const int Asked = CurrentEntry();
  Answer(State.Answer);
  EXPECT_EQ(F.ScoreOf(Asked), 6);
  EXPECT_EQ(F.ScoreOf(3 - Asked), 7);
  EXPECT_EQ(View.FeedbackLine, "yes");
  EXPECT_EQ(View.FeedbackColor, TColor::Green);
  EXPECT_EQ(View.AnswerBox, "");
  EXPECT_EQ(View.QuestionLine, State.Question);
  EXPECT_EQ(State.Question, State.Entries[CurrentEntry()].substr(0, 3));
  EXPECT_EQ(State.HintStep, 1);
  EXPECT_EQ(View.Marker, "");
  EXPECT_TRUE(F.Host.Messages.empty());
}

TEST_F(DrillTest, SevenCorrectAnswersLearnAnEntry) {
  Start("cat_кот\r\n", std::nullopt);
  for (int Score = 6; Score >= 1; --Score) {
    Answer("кот");
    EXPECT_EQ(State.Items[1].Score, Score);
  }
  Answer("кот");
  EXPECT_EQ(F.Host.Messages, std::vector<std::string>{"work's over. erasing profile"});
}

TEST_F(DrillTest, AnswerMustMatchExactly) {
  Start("cat_кот\r\n", "\x04");
  for (const char* Near : {"кот ", " кот", "Кот", "ко", "котт", ""}) {
    State.Items[1].Score = 4;
    Answer(Near);
    EXPECT_EQ(State.Items[1].Score, 7) << Near;
    EXPECT_EQ(View.FeedbackLine, "NO!") << Near;
  }
}

TEST_F(DrillTest, EmptyEntryIsAnsweredByAnEmptyBox) {
  Start("\r\n", "\x05");
  EXPECT_EQ(View.QuestionLine, "");
  Answer("");
  EXPECT_EQ(State.Items[1].Score, 4);
  EXPECT_EQ(View.FeedbackLine, "yes");
}

TEST_F(DrillTest, CompactCorrectAnswerMarksPlus) {
  Start("cat_кот\r\n", "\x05", /*Compact=*/true);
  Answer("кот");
  EXPECT_EQ(State.Items[1].Score, 4);
  EXPECT_EQ(View.FeedbackLine, "");
  EXPECT_EQ(View.Marker, "[+]");
  EXPECT_EQ(View.MarkerColor, TColor::Gray);
  EXPECT_EQ(View.FeedbackColor, TColor::Black);
  EXPECT_EQ(View.QuestionLine, "cat");
  EXPECT_EQ(View.AnswerBox, "");
}

TEST_F(DrillTest, MissesShowTheHintsThenGiveTheCardUp) {
  Start(RunEntry + "\r\n", "\x03");
  Answer("wrong");
  EXPECT_EQ(State.Items[1].Score, 7);
  EXPECT_EQ(View.FeedbackLine, "<-> 1  ran");
  EXPECT_EQ(View.FeedbackColor, TColor::Red);
  EXPECT_EQ(View.AnswerBox, "wrong");  // kept, to be corrected
  EXPECT_EQ(State.HintStep, 2);

  Answer("wronger");
  EXPECT_EQ(View.FeedbackLine, "<-> 2  run");
  EXPECT_EQ(View.AnswerBox, "wronger");
  EXPECT_EQ(State.HintStep, 3);

  Answer("wrongest");
  EXPECT_EQ(View.FeedbackLine, "NO!");
  EXPECT_EQ(View.FeedbackColor, TColor::Red);
  EXPECT_EQ(View.AnswerBox, "");
  EXPECT_EQ(View.QuestionLine, "run");
  EXPECT_EQ(State.HintStep, 1);
  EXPECT_EQ(State.Items[1].Score, 7);
  EXPECT_EQ(View.Marker, "");
}

TEST_F(DrillTest, MissAfterCorrectAnswersResetsTheScore) {
  Start(RunEntry + "\r\n", "\x07");
  Answer("бежать");
  Answer("бежать");
  ASSERT_EQ(State.Items[1].Score, 5);
  Answer("бежал");
  EXPECT_EQ(State.Items[1].Score, 7);
  Answer("бежать");  // the corrected answer still counts
  EXPECT_EQ(State.Items[1].Score, 6);
  EXPECT_EQ(View.FeedbackLine, "yes");
  EXPECT_EQ(View.FeedbackColor, TColor::Green);
}

TEST_F(DrillTest, CardWithoutHintsIsGivenUpAtTheFirstMiss) {
  Start("cat_кот\r\ndog_собака\r\n", "\x04\x04");
  const int Asked = CurrentEntry();
  Answer("wrong");
  EXPECT_EQ(F.ScoreOf(Asked), 7);
  EXPECT_EQ(View.FeedbackLine, "NO!");
  EXPECT_EQ(View.FeedbackColor, TColor::Red);
  EXPECT_EQ(View.AnswerBox, "");
  EXPECT_EQ(State.HintStep, 1);
  EXPECT_EQ(View.QuestionLine, State.Question);
}

TEST_F(DrillTest, ReversedCardHasNoHintsSoOneMissGivesItUp) {
  Start(RunEntry + "\r\n", "\x07", false, TModeButton::RadioButton2);
  ASSERT_EQ(View.QuestionLine, "бежать");
  Answer("ran");
  EXPECT_EQ(View.FeedbackLine, "NO!");
}

TEST_F(DrillTest, CardWithSevenHintsAllowsEightTries) {
  Start("e_r_n_h1_h2_h3_h4_h5_h6_h7_h8\r\n", "\x07");
  ASSERT_EQ(State.HintCount, 7);
  for (int Miss = 1; Miss <= 7; ++Miss) {
    Answer("x");
    EXPECT_EQ(View.FeedbackLine, "<-> " + std::to_string(Miss) + "  h" + std::to_string(Miss));
    EXPECT_EQ(View.AnswerBox, "x");
  }
  EXPECT_EQ(State.HintStep, 8);
  Answer("x");
  EXPECT_EQ(View.FeedbackLine, "NO!");
  EXPECT_EQ(State.HintStep, 1);
  EXPECT_EQ(View.AnswerBox, "");
}

TEST_F(DrillTest, CompactMissesAreGrayAndTheGiveUpMarksTheMarker) {
  Start(RunEntry + "\r\n", "\x07", /*Compact=*/true);
  View.Marker = "[+]";
  Answer("wrong");
  EXPECT_EQ(View.FeedbackLine, "<-> 1  ran");
  EXPECT_EQ(View.FeedbackColor, TColor::Gray);
  EXPECT_EQ(View.MarkerColor, TColor::Gray);
  EXPECT_EQ(View.Marker, "[+]");  // the marker text changes only when the card is given up
  Answer("wrong");
  EXPECT_EQ(View.FeedbackLine, "<-> 2  run");
  Answer("wrong");
  EXPECT_EQ(View.FeedbackLine, "");
  EXPECT_EQ(View.Marker, "<->");
  EXPECT_EQ(View.MarkerColor, TColor::Gray);
  EXPECT_EQ(View.AnswerBox, "");

  Answer("бежать");  // then a correct one
  EXPECT_EQ(View.Marker, "[+]");
  EXPECT_EQ(View.FeedbackLine, "");
}

TEST_F(DrillTest, CompactCardWithoutHintsIsGivenUpAtOnce) {
  Start("cat_кот\r\n", "\x07", /*Compact=*/true);
  Answer("wrong");
  EXPECT_EQ(View.Marker, "<->");
  EXPECT_EQ(View.FeedbackLine, "");
  EXPECT_EQ(View.FeedbackColor, TColor::Gray);
}

TEST_F(DrillTest, ShowAnswerThenTypingItCountsAsCorrect) {
  Start(RunEntry + "\r\n", "\x07");
  Answer("wrong");
  const std::uint8_t HintStep = State.HintStep;
  View.QuestionLine = "covered";
  ShowAnswer(View);
  EXPECT_EQ(View.FeedbackLine, "бежать");
  EXPECT_EQ(View.FeedbackColor, TColor::Red);  // still the colour of the miss
  EXPECT_EQ(View.QuestionLine, "run");
  EXPECT_EQ(State.Items[1].Score, 7);
  EXPECT_EQ(State.HintStep, HintStep);
  EXPECT_EQ(View.AnswerBox, "wrong");

  Answer(State.Answer);
  EXPECT_EQ(State.Items[1].Score, 6);
  EXPECT_EQ(View.FeedbackLine, "yes");
  EXPECT_EQ(View.FeedbackColor, TColor::Green);
}

TEST_F(DrillTest, ShowNoteChangesOnlyTheLines) {
  Start(RunEntry + "\r\n", "\x05", /*Compact=*/true);
  Answer("wrong");
  const TDrillView Before = View;
  View.QuestionLine = "covered";
  ShowNote(View);
  EXPECT_EQ(View.FeedbackLine, "irregular");
  EXPECT_EQ(View.QuestionLine, "run");
  EXPECT_EQ(View.FeedbackColor, Before.FeedbackColor);
  EXPECT_EQ(View.Marker, Before.Marker);
  EXPECT_EQ(View.MarkerColor, Before.MarkerColor);
  EXPECT_EQ(View.AnswerBox, Before.AnswerBox);
  EXPECT_EQ(State.Items[1].Score, 7);
  EXPECT_EQ(State.HintStep, 2);
}

TEST_F(DrillTest, ShowNoteOfACardWithoutNoteEmptiesTheLine) {
  Start("cat_кот\r\n", "\x05");
  ShowNote(View);
  EXPECT_EQ(View.FeedbackLine, "");
  EXPECT_EQ(State.Items[1].Score, 5);
}

TEST_F(DrillTest, MarkLearnedSetsZeroAndMovesOn) {
  Start("cat_кот\r\ndog_собака\r\n", "\x07\x07", /*Compact=*/true);
  View.Marker = "<->";
  View.AnswerBox = "half";
  const int Asked = CurrentEntry();
  MarkLearned(View);
  EXPECT_EQ(F.ScoreOf(Asked), 0);
  EXPECT_EQ(CurrentEntry(), 3 - Asked);  // the learned one is never drawn again
  EXPECT_EQ(View.FeedbackLine, "");
  EXPECT_EQ(View.Marker, "<->");
  EXPECT_EQ(View.AnswerBox, "");
  EXPECT_EQ(View.QuestionLine, State.Question);
  EXPECT_EQ(State.HintStep, 1);
  EXPECT_TRUE(F.Host.Messages.empty());
}

TEST_F(DrillTest, CapitalisedAnswerCanOnlyBeMarkedLearned) {
  Start("London_Лондон\r\n", "\x07", false, TModeButton::RadioButton2);
  Answer("london");
  EXPECT_EQ(View.FeedbackLine, "NO!");
  MarkLearned(View);
  EXPECT_EQ(F.Host.EndRequests, 1);
}

TEST_F(DrillTest, LastCorrectAnswerEndsTheWork) {
  Start("cat_кот\r\n", "\x01");
  const std::string Question = State.Question;
  Answer("кот");
  EXPECT_EQ(State.Items[1].Score, 0);
  EXPECT_EQ(F.Host.Messages, std::vector<std::string>{"work's over. erasing profile"});
  EXPECT_EQ(F.Host.EndRequests, 1);
  EXPECT_EQ(F.Dir.Names(), std::vector<std::string>{"words.txt"});
  // No card was prepared and nothing more was shown.
  EXPECT_EQ(State.CurrentPos, 0);
  EXPECT_EQ(State.Question, Question);
  EXPECT_EQ(View.FeedbackLine, "?");
  EXPECT_EQ(View.FeedbackColor, TColor::Black);
  EXPECT_EQ(View.AnswerBox, "кот");
}

TEST_F(DrillTest, LastEntryMarkedLearnedEndsTheWork) {
  Start("cat_кот\r\ndog_собака\r\n", std::string("\x00\x07", 2), /*Compact=*/true);
  View.AnswerBox = "half";
  MarkLearned(View);
  EXPECT_EQ(F.Host.Messages, std::vector<std::string>{"work's over. erasing profile"});
  EXPECT_EQ(F.Host.EndRequests, 1);
  EXPECT_EQ(State.CurrentPos, 0);
  EXPECT_EQ(View.AnswerBox, "half");
  EXPECT_EQ(View.FeedbackLine, "?");
  EXPECT_FALSE(F.Dir.Exists("vorn"));
}

TEST_F(DrillTest, FailedDeleteAtTheEndKeepsTheProgramRunning) {
  Start("cat_кот\r\n", "\x01");
  std::filesystem::remove(F.ProfilePath());
  std::filesystem::create_directory(F.ProfilePath());
  View.AnswerBox = "кот";
  EXPECT_THROW(CheckAnswer(View), EFileError);
  EXPECT_EQ(F.Host.EndRequests, 0);
  EXPECT_EQ(View.FeedbackLine, "?");
}

TEST(TrainingState, ResetEmptiesEverything) {
  State.WordListName = "w";
  State.Entries[1] = "a_b";
  State.Entries[MaxEntries] = "z";
  State.Items[1] = TItem{3, 1};
  State.Scores[2] = 5;
  State.EntryCount = 2;
  State.ProfileName = "p";
  State.Question = "q";
  State.Answer = "a";
  State.Note = "n";
  State.Hints[7] = "h";
  State.HintCount = 7;
  State.Mode = 3;
  State.CurrentPos = 2;
  State.HintStep = 4;
  State.CompactView = true;
  State.DisguiseOn = true;

  ResetState();
  EXPECT_EQ(State.WordListName, "");
  EXPECT_EQ(State.ProfileName, "");
  EXPECT_EQ(State.Question, "");
  EXPECT_EQ(State.Answer, "");
  EXPECT_EQ(State.Note, "");
  for (int I = 1; I <= MaxEntries; ++I) {
    EXPECT_EQ(State.Entries[I], "");
    EXPECT_EQ(State.Items[I].Score, 0);
    EXPECT_EQ(State.Items[I].EntryNo, 0);
    EXPECT_EQ(State.Scores[I], 0);
  }
  for (int I = 1; I <= HintCapacity; ++I) EXPECT_EQ(State.Hints[I], "");
  EXPECT_EQ(State.EntryCount, 0);
  EXPECT_EQ(State.HintCount, 0);
  EXPECT_EQ(State.Mode, 0);
  EXPECT_EQ(State.CurrentPos, 0);
  EXPECT_EQ(State.HintStep, 0);
  EXPECT_FALSE(State.CompactView);
  EXPECT_FALSE(State.DisguiseOn);
}

TEST(TrainingState, ArraysAreNumberedFromOne) {
  ResetState();
  EXPECT_THROW(State.Entries[0], std::out_of_range);
  EXPECT_THROW(State.Items[MaxEntries + 1], std::out_of_range);
  EXPECT_THROW(State.Hints[0], std::out_of_range);
  EXPECT_THROW(State.Hints[HintCapacity + 1], std::out_of_range);
  EXPECT_NO_THROW(State.Scores[MaxEntries]);
}

TEST(TrainingState, CommandsWithoutACardDoNothing) {
  ResetState();
  TRecordingHost Host;
  SetHost(&Host);
  TDrillView View;
  View.AnswerBox = "x";
  CheckAnswer(View);
  MarkLearned(View);
  SetHost(nullptr);
  EXPECT_EQ(View.AnswerBox, "x");
  EXPECT_EQ(View.FeedbackLine, "");
  EXPECT_TRUE(Host.Messages.empty());
  EXPECT_EQ(Host.EndRequests, 0);
}

}  // namespace
