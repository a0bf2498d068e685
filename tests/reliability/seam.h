// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recording FileOps for the reliability tests. While a TSeam lives, every call of
// the core's file layer is written to a trace ("Openat <temp>", "Rename <temp> vorn",
// names relative to the folder under test, the program's temporary files all as
// "<temp>"), and a chosen call can fail with an errno,
// come up short, or kill the process just before it runs. A THost that writes its
// messages into the same trace shows where in the file work each message came.

#include <cstddef>
#include <string>
#include <vector>

#include "core/common.h"
#include "tests/support/support.h"

using TOp = TFileOp;  // the file calls, named as the core tests name them

class TSeam {
 public:
  // Instead of an errno: a Read that delivers one byte although more were asked, a
  // Write or Pwrite that puts down half of what it was given (nothing of a single byte).
  static constexpr int ShortTransfer = -1000;

  explicit TSeam(std::string Folder);  // installs itself into FileOps
  ~TSeam();                            // puts the system calls back
  TSeam(const TSeam&) = delete;
  TSeam& operator=(const TSeam&) = delete;

  // Call number Nth (from 1) of Op fails with Errno; with Every, each call from then on.
  void Fail(TOp Op, int Nth, int Errno, bool Every = false);
  // The process dies by SIGKILL just before file call number CallNo (from 1, any op).
  void KillBefore(int CallNo);

  void Note(const std::string& Line);  // adds a line of the caller's own to the trace
  const std::vector<std::string>& Trace() const;
  int Calls() const;              // file calls so far
  int OpenDescriptors() const;    // opened through the seam and not closed
  std::size_t BytesRead() const;  // delivered by Read, over all files
  bool Fired() const;             // the fault has struck at least once
};

// Shows messages and end requests as trace lines: "Message <text>", "EndProgram".
class TTraceHost : public THost {
 public:
  explicit TTraceHost(TSeam& Target) : Seam(Target) {}
  void ShowMessage(const std::string& Text) override;
  void EndProgram() override;

 private:
  TSeam& Seam;
};
