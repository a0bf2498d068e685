// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fault table's errnos: for each file call, the errors it can really meet,
// shared by every test that makes the core's file calls fail in turn.

#include <string>
#include <vector>

#include "core/fileops.h"

// The errnos each operation can really answer with; EINTR where the core retries,
// and TFileSeam's short reads and writes.
std::vector<int> ErrnosFor(TFileOp Op);
// "EACCES", "Short", ...: for test names.
std::string ErrnoName(int Errno);
