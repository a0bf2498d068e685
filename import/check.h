// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// wordstrip-import --check: what in a word list the drill cannot take, line by
// line, before a learner runs into it.

#include <QString>
#include <string>
#include <vector>

struct TProblem {
  int Line = 0;
  std::string Reason;
};

// Whether a text fits the drill window in the windows' font; the program
// measures it, the tests may stand in.
class TFit {
 public:
  virtual ~TFit() = default;
  // Empty when Text fits as a question (Note false) or on the feedback line
  // (Note true); else why not ("is 130 pixels wide, the window has room for 120").
  virtual QString Misfit(const QString& Text, bool Note) const = 0;
};

// The problems of a word list's bytes, in line order.
std::vector<TProblem> CheckList(const std::string& Bytes, const TFit& Fit);
