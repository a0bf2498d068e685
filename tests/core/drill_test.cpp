// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/drill.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "core/common.h"
#include "core/fileio.h"
#include "core/selection.h"
#include "tests/support/support.h"

namespace {

// Plays the drill's commands without windows: a test loads a word list and a profile, starts the
// drill on a plain TDrillView, puts text in its AnswerBox, calls a command and compares the view
// with the shared State. CheckAnswer, MarkLearned and StartDrill return true while a card is up
// and false when there is none. Parameterised rows run the same steps in the normal and the
// compact view. An entry's fields, split at the underscore, are question, answer, note and then
// hints, so this one has two hints, ran and run.
const std::string RunEntry = "run_бежать_irregular_ran_run";

// The drill as the run command leaves it: a word list and profile loaded, the
// first card drawn and shown with "?" on the feedback line.
class DrillTest : public ::testing::Test {
 protected:
  // The profile holds one score byte per entry, so \x04 starts the only entry at 4; without a
  // profile the scores start at 7. Returns void because the ASSERT macros need it.
  void Start(const std::string& WordList, const std::optional<std::string>& Profile,
             bool Compact = false, TModeButton Mode = TModeButton::RadioButton1) {
    ASSERT_TRUE(F.Load(WordList, Profile, Mode));
    // Drops what loading reported, so that a test sees only the messages of its own commands.
    F.Host.Messages.clear();
    State.CompactView = Compact;  // the commands' rule only; SetCompactView is tested below
    ASSERT_TRUE(StartDrill(View));
    ASSERT_GE(State.CurrentPos, 1);
  }

  // Items is indexed by position and the entry number is looked up there, so a test with two
  // entries has to ask which one was drawn. With a single entry both are 1, and tests read
  // Items[1] directly.
  int CurrentEntry() const { return State.Items[State.CurrentPos].EntryNo; }

  // Text is copied into the view before the check, so State.Answer can be passed in although
  // drawing the next card rewrites it.
  bool Answer(const std::string& Text) {
    View.AnswerBox = Text;
    return CheckAnswer(View);
  }

  TTrainingFixture F;
  TDrillView View;
};

TEST_F(DrillTest, NextCardShowsAFreshCard) {
  Start(RunEntry + "\r\n", "\x04");
  View.AnswerBox = "typed";
  State.HintStep = 3;
  EXPECT_TRUE(NextCard(View));
  EXPECT_EQ(State.CurrentPos, 1);
  EXPECT_EQ(State.Question, "run");
  EXPECT_EQ(State.Answer, "бежать");
  EXPECT_EQ(State.HintStep, 1);
  EXPECT_EQ(View.AnswerBox, "");
  EXPECT_EQ(View.QuestionLine, "run");
  EXPECT_EQ(View.FeedbackLine, "?");  // the commands write the feedback, not NextCard
}

// What the two views show for the same answers: the normal view colours the
// feedback line, the compact one keeps it gray and speaks through the marker.
struct TViewRow {
  const char* Name;
  bool Compact;
  // A right answer, from the first card on.
  const char* RightFeedback;
  // Black in the compact row too: Start sets State.CompactView without turning the lines gray, and
  // a right answer leaves this colour alone there.
  TColor RightFeedbackColor;
  const char* RightMarker;
  TColor RightMarkerColor;
  // A miss, and the miss that gives the card up.
  TColor MissColor;
  TColor MissMarkerColor;
  // Empty in the compact view, where the marker alone tells that the card was given up.
  const char* GivenUpFeedback;
  const char* GivenUpMarker;
};

void PrintTo(const TViewRow& Row, std::ostream* Out) { *Out << Row.Name; }

const TViewRow ViewRows[] = {
    {"Normal", false, "yes", TColor::Green, "", TColor::Black, TColor::Red, TColor::Black, "NO!",
     ""},
    {"Compact", true, "", TColor::Black, "[+]", TColor::Gray, TColor::Gray, TColor::Gray, "",
     "<->"},
};

// DrillTest already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class EachView : public DrillTest, public ::testing::WithParamInterface<TViewRow> {};

INSTANTIATE_TEST_SUITE_P(Views, EachView, ::testing::ValuesIn(ViewRows),
                         [](const ::testing::TestParamInfo<TViewRow>& Info) {
                           return std::string(Info.param.Name);
                         });

TEST_P(EachView, CorrectAnswerScoresAndMovesOn) {
  const TViewRow& Row = GetParam();
  Start("cat_кот\r\ndog_собака\r\n", std::nullopt, Row.Compact);
  const int Asked = CurrentEntry();
  EXPECT_TRUE(Answer(State.Answer));
  EXPECT_EQ(F.ScoreOf(Asked), 6);
  // 3 minus the number is the other of the two entries: 3 - 1 = 2 and 3 - 2 = 1.
  EXPECT_EQ(F.ScoreOf(3 - Asked), 7);
  EXPECT_EQ(View.FeedbackLine, Row.RightFeedback);
  EXPECT_EQ(View.FeedbackColor, Row.RightFeedbackColor);
  EXPECT_EQ(View.Marker, Row.RightMarker);
  EXPECT_EQ(View.MarkerColor, Row.RightMarkerColor);
  EXPECT_EQ(View.AnswerBox, "");
  EXPECT_EQ(View.QuestionLine, State.Question);
  EXPECT_EQ(State.Question, State.Entries[CurrentEntry()].substr(0, 3));
  EXPECT_EQ(State.HintStep, 1);
  EXPECT_TRUE(View.NewCard);
  EXPECT_TRUE(F.Host.Messages.empty());
}

TEST_F(DrillTest, SevenCorrectAnswersLearnAnEntry) {
  Start("cat_кот\r\n", std::nullopt);
  // Without a profile the score is 7. Six right answers take it from 6 down to 1, each with a
  // further card; the seventh reaches 0 and leaves nothing to draw.
  for (int Score = 6; Score >= 1; --Score) {
    Answer("кот");
    EXPECT_EQ(State.Items[1].Score, Score);
  }
  EXPECT_FALSE(Answer("кот"));
  EXPECT_EQ(F.Host.Messages, std::vector<std::string>{"work's over. erasing profile"});
}

TEST_F(DrillTest, AnswerMustMatchExactly) {
  Start("cat_кот\r\n", "\x04");
  for (const char* Near : {"кот ", " кот", "Кот", "ко", "котт", ""}) {
    // Set anew for each try: the miss before left 7, which would hide whether this one reset the
    // score.
    State.Items[1].Score = 4;
    Answer(Near);
    EXPECT_EQ(State.Items[1].Score, 7) << Near;
    EXPECT_EQ(View.FeedbackLine, "NO!") << Near;
  }
}

TEST_F(DrillTest, EmptyEntryIsAnsweredByAnEmptyBox) {
  // The line break alone makes one entry, with an empty question and an empty answer.
  Start("\r\n", "\x05");
  EXPECT_EQ(View.QuestionLine, "");
  Answer("");
  EXPECT_EQ(State.Items[1].Score, 4);
  EXPECT_EQ(View.FeedbackLine, "yes");
}

TEST_P(EachView, MissesShowTheHintsThenGiveTheCardUp) {
  const TViewRow& Row = GetParam();
  // Two hints allow three tries. HintStep goes 1, 2, 3 as each miss shows the hint it points at
  // and steps on; the third miss finds 3 above the hint count of 2, so the card is given up and
  // the step returns to 1. The score goes from 3 to 7 at the first miss.
  Start(RunEntry + "\r\n", "\x03", Row.Compact);
  View.Marker = Row.RightMarker;  // as after an earlier right answer
  EXPECT_TRUE(Answer("wrong"));
  EXPECT_EQ(State.Items[1].Score, 7);
  EXPECT_EQ(View.FeedbackLine, "<-> 1  ran");
  EXPECT_EQ(View.FeedbackColor, Row.MissColor);
  EXPECT_EQ(View.MarkerColor, Row.MissMarkerColor);
  // The marker text changes only when the card is given up.
  EXPECT_EQ(View.Marker, Row.RightMarker);
  EXPECT_EQ(View.AnswerBox, "wrong");  // kept, to be corrected
  EXPECT_EQ(State.HintStep, 2);
  EXPECT_FALSE(View.NewCard);

  EXPECT_TRUE(Answer("wronger"));
  EXPECT_EQ(View.FeedbackLine, "<-> 2  run");
  EXPECT_EQ(View.AnswerBox, "wronger");
  EXPECT_EQ(State.HintStep, 3);

  EXPECT_TRUE(Answer("wrongest"));
  EXPECT_EQ(View.FeedbackLine, Row.GivenUpFeedback);
  EXPECT_EQ(View.FeedbackColor, Row.MissColor);
  EXPECT_EQ(View.Marker, Row.GivenUpMarker);
  EXPECT_EQ(View.MarkerColor, Row.MissMarkerColor);
  EXPECT_EQ(View.AnswerBox, "");
  EXPECT_EQ(View.QuestionLine, "run");
  EXPECT_EQ(State.HintStep, 1);
  EXPECT_TRUE(View.NewCard);  // the same card, drawn again
  EXPECT_EQ(State.Items[1].Score, 7);

  EXPECT_TRUE(Answer("бежать"));  // then a correct one
  EXPECT_EQ(View.FeedbackLine, Row.RightFeedback);
  EXPECT_EQ(View.Marker, Row.RightMarker);
}

TEST_F(DrillTest, MissAfterCorrectAnswersResetsTheScore) {
  Start(RunEntry + "\r\n", "\x07");
  // Two right answers take 7 to 5; one miss puts back the full 7, not one step.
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

TEST_P(EachView, CardWithoutHintsIsGivenUpAtTheFirstMiss) {
  const TViewRow& Row = GetParam();
  // Entries with only a question and an answer have a hint count of 0, so the first miss is
  // already past the last hint.
  Start("cat_кот\r\ndog_собака\r\n", "\x04\x04", Row.Compact);
  const int Asked = CurrentEntry();
  EXPECT_TRUE(Answer("wrong"));
  EXPECT_EQ(F.ScoreOf(Asked), 7);
  EXPECT_EQ(View.FeedbackLine, Row.GivenUpFeedback);
  EXPECT_EQ(View.FeedbackColor, Row.MissColor);
  EXPECT_EQ(View.Marker, Row.GivenUpMarker);
  EXPECT_EQ(View.AnswerBox, "");
  EXPECT_EQ(State.HintStep, 1);
  EXPECT_EQ(View.QuestionLine, State.Question);
}

TEST_F(DrillTest, ReversedCardHasNoHintsSoOneMissGivesItUp) {
  Start(RunEntry + "\r\n", "\x07", false, TModeButton::RadioButton2);
  ASSERT_EQ(View.QuestionLine, "бежать");
  // The word ran is the first hint when asked the other way round; here the answer is run, so it
  // is a plain miss.
  Answer("ran");
  EXPECT_EQ(View.FeedbackLine, "NO!");
}

TEST_F(DrillTest, CardWithSevenHintsAllowsEightTries) {
  // The entry lists eight hints but the count stops at 7, so h8 is never shown. Miss N shows hN,
  // and the seventh leaves HintStep at 8, above the count, which makes the eighth miss give the
  // card up.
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

TEST_F(DrillTest, ShowAnswerThenTypingItCountsAsCorrect) {
  Start(RunEntry + "\r\n", "\x07");
  Answer("wrong");
  const std::uint8_t HintStep = State.HintStep;
  // A value the drill would not write, so the check below proves that ShowAnswer puts the question
  // back.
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
  // The miss raised 5 to 7 and moved the step to 2; ShowNote adds nothing to either.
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
  EXPECT_TRUE(MarkLearned(View));
  EXPECT_EQ(F.ScoreOf(Asked), 0);
  EXPECT_EQ(CurrentEntry(), 3 - Asked);  // the learned one is never drawn again
  // Marking learned empties the feedback line but leaves the marker alone, unlike a right answer,
  // which sets it in this view.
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
  // The only entry goes to 0, so there is no next card: the result is false and the program is
  // asked to end once.
  EXPECT_FALSE(MarkLearned(View));
  EXPECT_EQ(F.Host.EndRequests, 1);
}

TEST_F(DrillTest, StartDrillShowsTheFirstCard) {
  // Loaded without Start, which would call StartDrill before the box is filled. The field pet is
  // the note and c the one hint, so HintCount is 1.
  ASSERT_TRUE(F.Load("cat_кот_pet_c\r\n", "\x05"));
  View.AnswerBox = "typed before";
  EXPECT_TRUE(StartDrill(View));
  EXPECT_EQ(State.CurrentPos, 1);
  EXPECT_EQ(State.Question, "cat");
  EXPECT_EQ(State.Answer, "кот");
  EXPECT_EQ(State.HintCount, 1);
  EXPECT_EQ(State.HintStep, 1);
  EXPECT_EQ(View.QuestionLine, "cat");
  EXPECT_EQ(View.FeedbackLine, "?");
  EXPECT_EQ(View.AnswerBox, "");
  EXPECT_EQ(State.Items[1].Score, 5);
}

// ---- The end of the work: each command that can learn the last entry.

enum class TLastCommand { RightAnswer, MarkLearned, StartDrill };

struct TEndRow {
  const char* Name;
  TLastCommand Command;
  // Kept as std::string because a profile may contain zero bytes: each byte is one entry's score
  // and 0 means learned.
  std::string WordList, Profile;
  bool Compact;
};

void PrintTo(const TEndRow& Row, std::ostream* Out) { *Out << Row.Name; }

// A score of 1 is one right answer from learned. In the second row the first entry is learned
// already, so the card can only be dog and marking it ends the work. In the third nothing is left
// to draw. The lengths are given because a literal would end at its first zero byte.
const TEndRow EndRows[] = {
    {"LastRightAnswer", TLastCommand::RightAnswer, "cat_кот\r\n", "\x01", false},
    {"LastEntryMarkedLearned", TLastCommand::MarkLearned, "cat_кот\r\ndog_собака\r\n",
     std::string("\x00\x07", 2), true},
    {"StartWithNothingLeft", TLastCommand::StartDrill, "cat_кот\r\ndog_собака\r\n",
     std::string(2, '\0'), false},
};

class LastEntryLearned : public DrillTest, public ::testing::WithParamInterface<TEndRow> {
 protected:
  // The first card, where the command comes after it, and the view as typed into.
  void SetUp() override {
    const TEndRow& Row = GetParam();
    // Start cannot be used here: it asserts that StartDrill returns true, while in this row no
    // card is left to find.
    if (Row.Command == TLastCommand::StartDrill) {
      ASSERT_TRUE(F.Load(Row.WordList, Row.Profile));
      F.Host.Messages.clear();
      return;
    }
    Start(Row.WordList, Row.Profile, Row.Compact);
    View.AnswerBox = Row.Command == TLastCommand::RightAnswer ? State.Answer : "half";
  }
  bool Run() {
    switch (GetParam().Command) {
      case TLastCommand::RightAnswer:
        return CheckAnswer(View);
      case TLastCommand::MarkLearned:
        return MarkLearned(View);
      case TLastCommand::StartDrill:
        break;
    }
    return StartDrill(View);
  }
};

// The profile is erased and the program told to end; no card is prepared and
// nothing more is shown.
TEST_P(LastEntryLearned, EndsTheWorkShowingNothingMore) {
  const TDrillView Before = View;
  const std::string Question = State.Question;
  EXPECT_FALSE(Run());
  EXPECT_EQ(F.Host.Messages, std::vector<std::string>{"work's over. erasing profile"});
  EXPECT_EQ(F.Host.EndRequests, 1);
  // Only the word list is left in the folder, so the profile file is gone.
  EXPECT_EQ(F.Dir.Names(), std::vector<std::string>{"words.txt"});
  EXPECT_EQ(State.CurrentPos, 0);
  EXPECT_EQ(State.Question, Question);
  EXPECT_EQ(View.QuestionLine, Before.QuestionLine);
  EXPECT_EQ(View.FeedbackLine, Before.FeedbackLine);
  EXPECT_EQ(View.FeedbackColor, Before.FeedbackColor);
  EXPECT_EQ(View.Marker, Before.Marker);
  EXPECT_EQ(View.AnswerBox, Before.AnswerBox);
}

// A profile that cannot be erased: the window shows the error and then ends the
// program; the view is left as it was.
TEST_P(LastEntryLearned, PassesAFailedEraseOnToTheWindow) {
  std::filesystem::remove(F.ProfilePath());
  // A folder under the profile's name makes erasing the file fail.
  std::filesystem::create_directory(F.ProfilePath());
  const std::string Feedback = View.FeedbackLine;
  EXPECT_THROW((void)Run(), EProfileNotErased);
  EXPECT_EQ(F.Host.EndRequests, 0);
  EXPECT_EQ(View.FeedbackLine, Feedback);
}

INSTANTIATE_TEST_SUITE_P(EachCommand, LastEntryLearned, ::testing::ValuesIn(EndRows),
                         [](const ::testing::TestParamInfo<TEndRow>& Info) {
                           return std::string(Info.param.Name);
                         });

// The "#" command, before the run: small gray lines, once.
TEST(CompactView, TurnsTheLinesGrayOnce) {
  const TFreshState Fresh;
  TDrillView View;
  View.MarkerColor = TColor::Red;
  SetCompactView(View);
  EXPECT_TRUE(State.CompactView);
  EXPECT_TRUE(View.Compact);
  EXPECT_EQ(View.QuestionColor, TColor::Gray);
  EXPECT_EQ(View.FeedbackColor, TColor::Gray);
  EXPECT_EQ(View.AnswerColor, TColor::Gray);
  EXPECT_EQ(View.MarkerColor, TColor::Red);  // the marker keeps its colour
  EXPECT_EQ(View.QuestionLine, "");
  EXPECT_EQ(View.FeedbackLine, "");
  EXPECT_TRUE(View.AnswerBoxEnabled);

  // If the second call coloured the lines again, this would turn gray.
  View.FeedbackColor = TColor::Black;  // a second press changes nothing
  SetCompactView(View);
  EXPECT_EQ(View.FeedbackColor, TColor::Black);
  EXPECT_TRUE(State.CompactView);
}

// The disguise in the middle of a card, in both views: the decoy, then the drill
// back where it stood in the plain colour of the view.
struct TDisguiseRow {
  const char* Name;
  bool Compact;
  TColor PlainColor;
};

void PrintTo(const TDisguiseRow& Row, std::ostream* Out) { *Out << Row.Name; }

class Disguise : public DrillTest, public ::testing::WithParamInterface<TDisguiseRow> {};

INSTANTIATE_TEST_SUITE_P(Views, Disguise,
                         ::testing::Values(TDisguiseRow{"Normal", false, TColor::Black},
                                           TDisguiseRow{"Compact", true, TColor::Gray}),
                         [](const ::testing::TestParamInfo<TDisguiseRow>& Info) {
                           return std::string(Info.param.Name);
                         });

TEST_P(Disguise, OpensAndClosesLeavingTheDrillAsItWas) {
  const TDisguiseRow& Row = GetParam();
  ASSERT_TRUE(F.Load(RunEntry + "\r\n", "\x05"));
  // Done through the command, not through State alone as in Start, because the gray lines matter
  // here.
  if (Row.Compact) SetCompactView(View);
  ASSERT_TRUE(StartDrill(View));
  EXPECT_TRUE(Answer("wrong"));
  View.Marker = "[+]";
  View.AnswerBox = "half";
  // Keeps only the question and feedback lines. The marker and the typed text are not saved, so
  // both are empty after closing.
  TSavedCaptions Saved;

  OpenDisguise(View, Saved);
  EXPECT_TRUE(State.DisguiseOn);
  EXPECT_TRUE(View.DisguiseShown);
  EXPECT_EQ(Saved.SavedQuestionCaption, "run");
  EXPECT_EQ(Saved.SavedFeedbackCaption, "<-> 1  ran");
  EXPECT_EQ(View.FeedbackLine, "SMR Antivirus monitor Ver 1.5");
  EXPECT_EQ(View.FeedbackColor, TColor::Black);
  EXPECT_EQ(View.QuestionLine, "state: ON");
  EXPECT_EQ(View.QuestionColor, TColor::Black);
  EXPECT_EQ(View.Marker, "");
  // Matches the whole text by its shape: a first number from 00 to 08 with its leading zero, then
  // two from 0 to 59 without padding, so 03:7.42 fits and 09:7.42 does not.
  EXPECT_TRUE(std::regex_match(View.AnswerBox,
                               std::regex("WP  0[0-8]:([0-9]|[1-5][0-9])\\.([0-9]|[1-5][0-9])")))
      << View.AnswerBox;
  EXPECT_FALSE(View.AnswerBoxEnabled);

  CloseDisguise(View, Saved);
  EXPECT_FALSE(State.DisguiseOn);
  EXPECT_FALSE(View.DisguiseShown);
  EXPECT_EQ(View.QuestionLine, "run");
  EXPECT_EQ(View.FeedbackLine, "<-> 1  ran");
  EXPECT_EQ(View.QuestionColor, Row.PlainColor);
  EXPECT_EQ(View.FeedbackColor, Row.PlainColor);  // the red of the miss is not restored
  EXPECT_EQ(View.AnswerColor, Row.PlainColor);
  EXPECT_EQ(View.Marker, "");
  EXPECT_EQ(View.AnswerBox, "");
  EXPECT_TRUE(View.AnswerBoxEnabled);
  EXPECT_EQ(State.HintStep, 2);
  EXPECT_EQ(State.Items[1].Score, 7);
  EXPECT_EQ(State.CurrentPos, 1);
}

// "&" without the disguise brings back the lines of the last one: none yet.
TEST_F(DrillTest, ClosingWithoutADisguiseShowsTheLastSavedLines) {
  Start("cat_кот\r\n", "\x07");
  View.Marker = "[+]";
  View.AnswerBox = "u";
  TSavedCaptions Saved;
  CloseDisguise(View, Saved);
  EXPECT_EQ(View.QuestionLine, "");
  EXPECT_EQ(View.FeedbackLine, "");
  EXPECT_EQ(View.AnswerBox, "");
  // The marker is cleared by opening, not by closing; the answer box is emptied by closing.
  EXPECT_EQ(View.Marker, "[+]");
  EXPECT_FALSE(State.DisguiseOn);
}

TEST(TrainingState, ArraysAreNumberedFromOne) {
  const TFreshState Fresh;
  EXPECT_THROW(State.Entries[0], std::out_of_range);
  EXPECT_THROW(State.Items[MaxEntries + 1], std::out_of_range);
  EXPECT_THROW(State.Hints[0], std::out_of_range);
  EXPECT_THROW(State.Hints[HintCapacity + 1], std::out_of_range);
  EXPECT_NO_THROW(State.Scores[MaxEntries]);
}

TEST(TrainingState, CommandsWithoutACardDoNothing) {
  TRecordingHost Host;
  const TFreshState Fresh(&Host);
  TDrillView View;
  View.AnswerBox = "x";
  // False here means no card, not the end of the work: no message appears and no end is requested.
  EXPECT_FALSE(CheckAnswer(View));
  EXPECT_FALSE(MarkLearned(View));
  EXPECT_EQ(View.AnswerBox, "x");
  EXPECT_EQ(View.FeedbackLine, "");
  EXPECT_TRUE(Host.Messages.empty());
  EXPECT_EQ(Host.EndRequests, 0);
}

}  // namespace
