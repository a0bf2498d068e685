// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// wordstrip-import --check: what in a word list the drill cannot take, line by
// line, before a learner runs into it. The list is read as the drill reads it
// (core/wordlist.h).

#include <QString>
#include <string>
#include <vector>

struct TProblem {
  int Line = 0;
  std::string Reason;
};

// Where in the drill window a text shows.
enum class TPlace {
  Question,   // the question line
  AnswerBox,  // typed in as the answer
  Feedback,   // the feedback line: a revealed answer, the note, a hint
};

// Whether a text fits the drill window in the windows' font; the program
// measures it, the tests may stand in.
class TFit {
 public:
  virtual ~TFit() = default;
  // Empty when Text fits in its Place; else why not ("is 130 pixels wide: the
  // drill window has room for 120").
  virtual QString Misfit(const QString& Text, TPlace Place) const = 0;
};

struct TWordList;

// The problems of a word list, in line order: read from its file (ReadWordListFile)
// or from its bytes.
std::vector<TProblem> CheckList(const TWordList& List, const TFit& Fit);
std::vector<TProblem> CheckList(const std::string& Bytes, const TFit& Fit);
