// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the drill keys do to the training state and to the drill window's four
// display elements. The window copies a TDrillView onto its widgets after each
// command, so every rule here is testable without a window.

#include <string>

enum class TColor { Black, Red, Green, Gray, Silver };

struct TDrillView {  // the drill window's display elements, as the core sees them
  std::string QuestionLine, FeedbackLine, Marker, AnswerBox;
  TColor FeedbackColor = TColor::Black, MarkerColor = TColor::Black;
};

// Draws and prepares the next card, empties the answer box and shows the question.
// When the work is over the program is told to end and State.CurrentPos is 0.
void NextCard(TDrillView& View);

void CheckAnswer(TDrillView& View);  // Enter
void ShowAnswer(TDrillView& View);   // "1"
void ShowNote(TDrillView& View);     // "2"
void MarkLearned(TDrillView& View);  // "0"
