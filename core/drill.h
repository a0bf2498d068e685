// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the drill keys, the "#" command and the disguise screen do to the training
// state and to the drill window's display. A TDrillView is that whole display; the
// window copies it onto its widgets after each command, so every rule here is
// testable without a window.
//
// A command that may move on to another card answers whether one follows: false
// means the work is over, the profile is gone and the program has been told to
// end, so the window shows nothing more.

#include <string>
#include <string_view>

enum class TColor { Black, Red, Green, Gray, Silver };

struct TDrillView {  // the drill window's display, as the core sees it
  // Question line Label1, feedback line Label2, marker Label3, answer box Edit1.
  std::string QuestionLine, FeedbackLine, Marker, AnswerBox;
  TColor QuestionColor = TColor::Black;
  TColor FeedbackColor = TColor::Black;
  TColor MarkerColor = TColor::Black;
  TColor AnswerColor = TColor::Black;
  bool AnswerBoxEnabled = true;  // off while the disguise shows
  bool Compact = false;          // the compact layout: a narrower strip with small lines
  // The decoy status line shows: the drill keys do nothing, and leaving saves nothing.
  bool DisguiseShown = false;
  // The last drill key brought up a new card (its hints start again at 1): its
  // question is news to announce.
  bool NewCard = false;
};

// The two lines as they were when the disguise opened; the drill window keeps them.
struct TSavedCaptions {
  std::string SavedQuestionCaption;
  std::string SavedFeedbackCaption;
};

// How the feedback line shows hint Step (from 1) after a wrong answer.
std::string HintLine(int Step, std::string_view Hint);

// The run command's first card: draws and prepares it, shows its question with
// "?" on the feedback line, hint 1 next.
[[nodiscard]] bool StartDrill(TDrillView& View);

// Draws and prepares the next card, empties the answer box and shows the question.
[[nodiscard]] bool NextCard(TDrillView& View);

// The drill keys. Without a card (before the first, after the last) the two that
// move on do nothing and answer false.
[[nodiscard]] bool CheckAnswer(TDrillView& View);  // Enter
void ShowAnswer(TDrillView& View);                 // "1"
void ShowNote(TDrillView& View);                   // "2"
[[nodiscard]] bool MarkLearned(TDrillView& View);  // "0"

// The setup window's "#" command, once: small gray lines from now on.
void SetCompactView(TDrillView& View);

// Space: the decoy status line replaces the drill, whose lines go into Saved.
void OpenDisguise(TDrillView& View, TSavedCaptions& Saved);
// "&" on the Exit button, whether or not the disguise is open: the saved lines come
// back in the plain colour of the view and the answer box is emptied; the marker
// and the colours of the results are not restored.
void CloseDisguise(TDrillView& View, const TSavedCaptions& Saved);
