// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the checks share: a scratch folder of their own with plain POSIX access to
// it that bypasses the core's file seam. Faults and short reads come from the tests'
// TFileSeam.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common.h"
#include "tests/support/support.h"

namespace scratch {

std::string Path(const std::string& Name);  // a name inside the process's scratch folder
void Write(const std::string& Name, std::string_view Bytes);
std::optional<std::string> Read(const std::string& Name);  // nullopt when there is no such file
void Remove(const std::string& Name);
int TemporaryFiles();  // names of the core's temporary-file pattern in the folder

}  // namespace scratch

// Throws TCheckFailure with What unless Holds.
void Require(bool Holds, const std::string& What);
