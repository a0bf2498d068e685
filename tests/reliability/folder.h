// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers for the reliability tests: what a folder holds, and a piece of work
// run in a child process so that a hang, a crash or a kill cannot take the test
// binary with it.

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>

#include "tests/support/support.h"

// Every entry of the folder: a regular file maps to its bytes, anything else to
// "<dir>", "<fifo>", "<link>" or "<other>".
using TFolder = std::map<std::string, std::string>;
TFolder ReadFolder(const TTempDir& Dir);
void WriteFolder(const TTempDir& Dir, const TFolder& Files);

struct TChildResult {
  bool Exited = false;  // ended by _exit; Code is its status
  int Code = 0;
  int Signal = 0;         // the signal that ended it, if one did
  bool TimedOut = false;  // killed by the parent after TimeoutSeconds
  long PeakKiB = 0;       // the child's peak resident size (ru_maxrss)
};

// Runs Work in a forked child and waits for it. The child ends with _exit(Work()),
// or _exit(99) when Work throws.
TChildResult RunInChild(const std::function<int()>& Work, int TimeoutSeconds = 20);
