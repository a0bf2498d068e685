// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A piece of work run in a forked child, so that a hang, a crash, a kill or a
// dropped identity cannot touch the test binary. The child ends with
// _exit(Work()), or _exit(99) when Work throws; what it passes to
// ReportToParent comes back in the result.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

struct TChildOptions {
  // Drop to uid and gid 65534 without supplementary groups before the work, so that
  // the kernel, not root's privilege, decides what may be read and written.
  TChildOptions& AsNobody() {
    DropToNobody = true;
    return *this;
  }
  // A mount namespace of the child's own in which /proc is an empty folder, as in a
  // bare chroot or container; set up while still root, before any drop.
  TChildOptions& WithoutProc() {
    HideProc = true;
    return *this;
  }
  TChildOptions& Timeout(int Seconds) {  // then the parent kills it
    TimeoutSeconds = Seconds;
    return *this;
  }
  // Kill the child this long after its first report (its "I start now").
  TChildOptions& KillAfterFirstReport(std::optional<std::chrono::microseconds> Delay) {
    KillDelay = Delay;
    return *this;
  }

  bool DropToNobody = false;
  bool HideProc = false;
  int TimeoutSeconds = 20;
  std::optional<std::chrono::microseconds> KillDelay;
};

struct TChildResult {
  bool Exited = false;  // ended by _exit; Code is its status
  int Code = 0;
  int Signal = 0;         // the signal that ended it, if one did
  bool TimedOut = false;  // killed by the parent after TimeoutSeconds
  long PeakKiB = 0;       // the child's peak resident size (ru_maxrss)
  std::string Report;     // everything the child passed to ReportToParent
  // From the child's first report (or its start, without one) to its end.
  std::chrono::microseconds Ran{};
};

// In the child: sends Text to the parent.
void ReportToParent(const std::string& Text);

// A child that runs while the parent does something else; Wait() collects it.
class TChild {
 public:
  explicit TChild(const std::function<int()>& Work, const TChildOptions& Options = {});
  ~TChild();  // kills and collects a child nobody waited for
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  bool Running();       // without blocking
  TChildResult Wait();  // once

 private:
  pid_t Pid;
  int ReportFd;
  TChildOptions Options;
  bool Collected = false;
  int Status = 0;
  long PeakKiB = 0;
};

// Runs Work in a child and waits for it.
TChildResult RunInChild(const std::function<int()>& Work, const TChildOptions& Options = {});
