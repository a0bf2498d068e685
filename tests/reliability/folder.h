// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a folder holds, for the reliability tests; and the child processes they
// run their work in.

#include <map>
#include <string>

#include "tests/support/child.h"
#include "tests/support/support.h"

// Every entry of the folder: a regular file maps to its bytes, anything else to
// "<dir>", "<fifo>", "<link>" or "<other>".
using TFolder = std::map<std::string, std::string>;
TFolder ReadFolder(const TTempDir& Dir);
void WriteFolder(const TTempDir& Dir, const TFolder& Files);
