# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Warning flags for our own code, linked privately by every target so that they
# never leak to projects that take a library in. Included once per build.
include_guard(GLOBAL)

# Off by default: a newer compiler's new warning must not stop a distribution's
# build. The presets turn it on, so our own builds stay free of warnings.
option(WORDSTRIP_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(WORDSTRIP_SANITIZERS "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(WORDSTRIP_LIBRARY_ASSERTIONS
  "Check the standard library's preconditions (bounds of [], front() of empty)" OFF)

add_library(wordstrip_warnings INTERFACE)
target_compile_options(wordstrip_warnings INTERFACE
  -Wall
  -Wextra
  -Wpedantic
  -Wshadow                # a local hiding a member or the training state
  -Wconversion            # scores and entry numbers are bytes: narrowing must be said
  -Wsign-conversion
  -Wold-style-cast
  -Wnon-virtual-dtor      # a class with virtual functions deleted through its base
  -Woverloaded-virtual
  -Wnull-dereference
  -Wformat=2
  -Wimplicit-fallthrough
  -Wsuggest-override
  $<$<BOOL:${WORDSTRIP_WARNINGS_AS_ERRORS}>:-Werror>
  # g++ 12 at -O3 reports -Wrestrict inside std::string's operator+ on ordinary
  # concatenations (GCC bug 105329, fixed in 13); the report is about libstdc++.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>
)

# The sanitizers on our own targets only, never through CMAKE_CXX_FLAGS: they
# ride along with the warnings, which every target and executable links.
add_library(wordstrip_sanitizers INTERFACE)
if(WORDSTRIP_SANITIZERS)
  target_compile_options(wordstrip_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(wordstrip_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
target_link_libraries(wordstrip_warnings INTERFACE wordstrip_sanitizers)
# No change of ABI: code built with them links with code built without.
if(WORDSTRIP_LIBRARY_ASSERTIONS)
  target_compile_definitions(wordstrip_warnings INTERFACE _GLIBCXX_ASSERTIONS)
endif()
