// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one file-fault injector of the tests. While a TFileSeam lives, every call of
// the core's file layer passes through it: it is counted, a chosen call can fail
// with an errno or come up short, the process can be killed just before a call, and
// (when given a folder) each call is written to a trace ("Openat <temp>", "Rename
// <temp> vorn", names relative to that folder, the program's temporary files all as
// "<temp>"). Without a folder nothing is traced, which keeps the fuzz checks fast.
// One seam at a time; it puts the system calls back when it goes.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/common.h"
#include "core/fileio.h"
#include "core/fileops.h"

class TFileSeam {
 public:
  // Instead of an errno, a call that comes up short. Each names what it does:
  static constexpr int ReadOneByte = -1001;  // a Read delivers one byte although more were asked
  static constexpr int WriteHalf = -1002;    // a Write or Pwrite puts down half (none of one byte)
  static constexpr int WriteOneShort = -1003;  // a Write or Pwrite puts down one byte less

  // The error box's text when a call fails with Errno (or a write comes up short).
  static std::string TextOf(int Errno);

  TFileSeam();                             // counts and injects; no trace
  explicit TFileSeam(std::string Folder);  // traces too, names shown relative to Folder
  ~TFileSeam();
  TFileSeam(const TFileSeam&) = delete;
  TFileSeam& operator=(const TFileSeam&) = delete;

  // Call number Nth (from 1) of Op fails with Errno; with Every, each call from then on.
  void Fail(TFileOp Op, int Nth, int Errno, bool Every = false);
  // File call number CallNo (from 1, any op) fails with Errno.
  void FailCall(int CallNo, int Errno);
  // The process dies by SIGKILL just before file call number CallNo (from 1, any op).
  void KillBefore(int CallNo);
  // Every Read delivers at most Chunk bytes, as a pipe or a slow filesystem may.
  void LimitReads(std::size_t Chunk);
  // The calls the seam passes on to: the system's, unless a test puts its own in
  // (any callable of the entry's signature, a lambda with state of its own too).
  TFileOps& Below();

  void Note(const std::string& Line);  // adds a line of the caller's own to the trace
  const std::vector<std::string>& Trace() const;
  // The calls that the system (or Below) refused, with their errno, injected faults aside.
  const std::vector<std::pair<TFileOp, int>>& Refusals() const;
  int Calls() const;              // file calls so far
  int Calls(TFileOp Op) const;    // calls of Op so far, a failed one included
  int OpenDescriptors() const;    // opened through the seam and not closed
  std::size_t BytesRead() const;  // delivered by Read, over all files
  bool Fired() const;             // the fault has struck at least once
};

// Shows messages and end requests as trace lines: "Message <text>", "EndProgram".
class TTraceHost : public THost {
 public:
  explicit TTraceHost(TFileSeam& Target) : Seam(Target) {}
  void ShowMessage(const std::string& Text) override;
  void EndProgram() override;

 private:
  TFileSeam& Seam;
};
