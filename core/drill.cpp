// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/drill.h"

#include "core/common.h"
#include "core/selection.h"
#include "core/wordlist.h"

namespace {

// After the last entry is learned there is no card: the command that asked for
// one stops, since the program is on its way out.
bool HaveCard() { return State.CurrentPos >= 1; }

void GiveUpCard(TDrillView& View) {
  NextCard(View);
  if (!HaveCard()) return;
  if (State.CompactView) {
    View.Marker = "<->";
    View.FeedbackLine.clear();
  } else {
    View.FeedbackLine = "NO!";
  }
}

}  // namespace

void NextCard(TDrillView& View) {
  State.CurrentPos = PickNextItem();
  if (!HaveCard()) return;
  PrepareCard(State.Entries[State.Items[State.CurrentPos].EntryNo]);
  State.HintStep = 1;
  View.AnswerBox.clear();
  View.QuestionLine = State.Question;
}

void CheckAnswer(TDrillView& View) {
  if (!HaveCard()) return;
  TItem& Item = State.Items[State.CurrentPos];
  if (View.AnswerBox == State.Answer) {
    if (Item.Score > 0) --Item.Score;
    NextCard(View);
    if (!HaveCard()) return;
    if (State.CompactView) {
      View.FeedbackLine.clear();
      View.Marker = "[+]";
      View.MarkerColor = TColor::Gray;
    } else {
      View.FeedbackLine = "yes";
      View.FeedbackColor = TColor::Green;
    }
    return;
  }

  if (State.CompactView) {
    View.FeedbackColor = TColor::Gray;
    View.MarkerColor = TColor::Gray;
  } else {
    View.FeedbackColor = TColor::Red;
  }
  Item.Score = InitialScore;
  // Past the last hint there is nothing to show; the card is given up below.
  const std::string Hint =
      State.HintStep >= 1 && State.HintStep <= State.HintCount ? State.Hints[State.HintStep] : "";
  View.FeedbackLine = "<-> " + std::to_string(State.HintStep) + "  " + Hint;
  ++State.HintStep;
  if (State.HintStep > State.HintCount + 1) GiveUpCard(View);
}

void ShowAnswer(TDrillView& View) {
  View.FeedbackLine = State.Answer;
  View.QuestionLine = State.Question;
}

void ShowNote(TDrillView& View) {
  View.FeedbackLine = State.Note;
  View.QuestionLine = State.Question;
}

void MarkLearned(TDrillView& View) {
  if (!HaveCard()) return;
  State.Items[State.CurrentPos].Score = 0;
  NextCard(View);
  if (!HaveCard()) return;
  View.FeedbackLine.clear();
}
