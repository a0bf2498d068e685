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
)
