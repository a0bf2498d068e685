// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/drill.h"

#include "core/common.h"
#include "core/selection.h"
#include "core/wordlist.h"

namespace {

// Before the first card and after the last there is nothing to answer or mark.
bool HaveCard() { return State.CurrentPos >= 1; }

// Replaces the hint line that CheckAnswer has just written. When no card is left that line stays
// and false is passed up.
bool GiveUpCard(TDrillView& View) {
  if (!NextCard(View)) return false;
  if (State.CompactView) {
    View.Marker = "<->";
    View.FeedbackLine.clear();
  } else {
    View.FeedbackLine = "NO!";
  }
  return true;
}

}  // namespace

std::string HintLine(int Step, std::string_view Hint) {
  return "<-> " + std::to_string(Step) + "  " + std::string(Hint);
}

bool StartDrill(TDrillView& View) {
  if (!NextCard(View)) return false;
  View.FeedbackLine = "?";
  return true;
}

bool NextCard(TDrillView& View) {
  State.CurrentPos = PickNextItem();
  // Position 0 means nothing is left to draw. The view keeps its last card, and HaveCard then
  // turns down further answers and marks.
  if (State.CurrentPos == 0) return false;
  // CurrentPos is a place in Items, not an entry number; EntryNo leads from there to the text.
  PrepareCard(State.Entries[State.Items[State.CurrentPos].EntryNo]);
  State.HintStep = 1;
  View.NewCard = true;
  View.AnswerBox.clear();
  View.QuestionLine = State.Question;
  return true;
}

bool CheckAnswer(TDrillView& View) {
  View.NewCard = false;
  if (!HaveCard()) return false;
  TItem& Item = State.Items[State.CurrentPos];
  if (View.AnswerBox == State.Answer) {
    // The score is an unsigned byte, so lowering 0 would wrap to 255. It changes before NextCard
    // so that the next draw sees it.
    if (Item.Score > 0) --Item.Score;
    if (!NextCard(View)) return false;
    if (State.CompactView) {
      View.FeedbackLine.clear();
      View.Marker = "[+]";
      View.MarkerColor = TColor::Gray;
    } else {
      View.FeedbackLine = "yes";
      View.FeedbackColor = TColor::Green;
    }
    return true;
  }

  if (State.CompactView) {
    View.FeedbackColor = TColor::Gray;
    View.MarkerColor = TColor::Gray;
  } else {
    View.FeedbackColor = TColor::Red;
  }
  // One wrong answer undoes all progress on the card: a score of 2 goes back to 7.
  Item.Score = InitialScore;
  // Past the last hint there is nothing to show; the card is given up below.
  const std::string Hint = State.HintStep <= State.HintCount ? State.Hints[State.HintStep] : "";
  View.FeedbackLine = HintLine(State.HintStep, Hint);
  ++State.HintStep;
  // With two hints, the first two wrong answers show hints 1 and 2 and the third, raising HintStep
  // to 4, gives the card up. A card without hints is given up at the first.
  if (State.HintStep > State.HintCount + 1) return GiveUpCard(View);
  return true;
}

// Score and HintStep stay as they are, so a wrong answer afterwards goes on with the hint that was
// due.
void ShowAnswer(TDrillView& View) {
  View.NewCard = false;
  View.FeedbackLine = State.Answer;
  View.QuestionLine = State.Question;
}

void ShowNote(TDrillView& View) {
  View.NewCard = false;
  View.FeedbackLine = State.Note;
  View.QuestionLine = State.Question;
}

bool MarkLearned(TDrillView& View) {
  View.NewCard = false;
  if (!HaveCard()) return false;
  State.Items[State.CurrentPos].Score = 0;
  if (!NextCard(View)) return false;
  View.FeedbackLine.clear();
  return true;
}

void SetCompactView(TDrillView& View) {
  if (State.CompactView) return;
  State.CompactView = true;
  View.Compact = true;
  View.QuestionColor = TColor::Gray;
  View.FeedbackColor = TColor::Gray;
  View.AnswerColor = TColor::Gray;
}

void OpenDisguise(TDrillView& View, TSavedCaptions& Saved) {
  State.DisguiseOn = true;
  View.DisguiseShown = true;
  View.FeedbackColor = TColor::Black;
  // Both captions must be copied before the lines below overwrite them, since CloseDisguise
  // restores from these copies.
  Saved.SavedQuestionCaption = View.QuestionLine;
  Saved.SavedFeedbackCaption = View.FeedbackLine;
  View.FeedbackLine = "SMR Antivirus monitor Ver 1.5";
  View.QuestionLine = "state: ON";
  View.QuestionColor = TColor::Black;
  View.Marker.clear();
  // Reads like a clock time; the three numbers are drawn in this order.
  const int Digit = Random(9);
  const int Minutes = Random(60);
  const int Seconds = Random(60);
  // Numbers are not padded: draws of 4, 7 and 30 give "WP  04:7.30".
  View.AnswerBox = "WP  0" + std::to_string(Digit) + ":" + std::to_string(Minutes) + "." +
                   std::to_string(Seconds);
  View.AnswerBoxEnabled = false;
}

void CloseDisguise(TDrillView& View, const TSavedCaptions& Saved) {
  State.DisguiseOn = false;
  View.DisguiseShown = false;
  // Colours are not saved but chosen anew from the view mode, so feedback that was red comes back
  // black, or gray in the compact view.
  const TColor Color = State.CompactView ? TColor::Gray : TColor::Black;
  View.QuestionColor = Color;
  View.FeedbackColor = Color;
  View.AnswerColor = Color;
  View.FeedbackLine = Saved.SavedFeedbackCaption;
  View.QuestionLine = Saved.SavedQuestionCaption;
  View.AnswerBox.clear();
  View.AnswerBoxEnabled = true;
}
