// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// EXPECT_FILE_ERROR(statement, "File access denied"): the statement throws
// EFileError with exactly this text (the error box's, without the full stop).

#include <gtest/gtest.h>

#include <string>

#include "core/fileio.h"

// The text of the EFileError that Command throws, or a note that it threw none.
template <typename TCommand>
std::string FileErrorOf(TCommand&& Command) {
  try {
    Command();
  } catch (const EFileError& Error) {
    return Error.what();
  }
  return "(no EFileError)";
}

#define EXPECT_FILE_ERROR(Statement, Text) \
  EXPECT_EQ(FileErrorOf([&] { Statement; }), std::string(Text)) << "from: " #Statement
