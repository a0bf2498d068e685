# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures the project with no options, as a user or a distribution building
# from source does, where only a compiler, CMake and Qt are installed, and builds
# what gets installed. Everything else is hidden: PATH holds only links to the
# toolchain, the system's program folders are out of find_program's reach, and
# GoogleTest counts as missing.
set(Build ${BINARY_DIR}/bare-machine)
set(Tools ${Build}-tools)
file(REMOVE_RECURSE ${Build} ${Tools})
file(MAKE_DIRECTORY ${Tools})

# The compiler driver runs the assembler and the linker through PATH; gzip is
# on every system (Debian counts it as essential); ccache keeps reruns cheap.
set(Programs ${CMAKE_COMMAND} ${COMPILER} ${MAKE_PROGRAM})
foreach(Helper as ld ar ranlib gzip ccache)
  find_program(Found_${Helper} ${Helper})
  if(Found_${Helper})
    list(APPEND Programs ${Found_${Helper}})
  endif()
endforeach()
foreach(Program IN LISTS Programs)
  get_filename_component(Name ${Program} NAME)
  file(CREATE_LINK ${Program} ${Tools}/${Name} SYMBOLIC)
endforeach()

set(ENV{PATH} ${Tools})
unset(ENV{CXX})
unset(ENV{CMAKE_GENERATOR})
set(Hidden /usr/local/sbin /usr/local/bin /usr/sbin /usr/bin /sbin /bin)
execute_process(
  COMMAND cmake -S ${SOURCE_DIR} -B ${Build} -G ${GENERATOR}
          "-DCMAKE_SYSTEM_IGNORE_PATH=${Hidden}"
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
  RESULT_VARIABLE Result)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "configure failed")
endif()
execute_process(COMMAND cmake --build ${Build} --parallel 2 RESULT_VARIABLE Result)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "build failed")
endif()
