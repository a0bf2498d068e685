# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Warning flags for our own code, linked privately by every target so that they
# never leak to projects that take a library in. Included once per build.
include_guard(GLOBAL)

add_library(wordstrip_warnings INTERFACE)
target_compile_options(wordstrip_warnings INTERFACE
  -Wall
  -Wextra
  -Wpedantic
  -Wshadow                # a local hiding a member or the training state
  -Wconversion            # scores and entry numbers are bytes: narrowing must be said
  -Wsign-conversion
  -Wold-style-cast
  -Werror
  # g++ 12 at -O3 reports -Wrestrict inside std::string's operator+ on ordinary
  # concatenations (GCC bug 105329, fixed in 13); the report is about libstdc++.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>
)
