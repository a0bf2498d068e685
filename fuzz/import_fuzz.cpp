// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry point; the rules it checks are in import_check.cpp.
#include <cstdio>
#include <cstdlib>

#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  try {
    CheckImport(Data, Size);
  } catch (const TCheckFailure& Failure) {
    std::fprintf(stderr, "check failed: %s\n", Failure.what());
    std::abort();
  }
  return 0;
}
