// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Uses the core from a project of its own; an unused variable here would fail the
// build if the core leaked -Werror to its consumers.
#include "core/common.h"
#include "core/wordlist.h"

int main() {
  int Unused;  // NOLINT: the point of this file
  ResetState();
  State.Mode = 1;
  PrepareCard("cat_кот");
  return State.Answer == "кот" ? 0 : 1;
}
