# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures, builds and runs the consumer project in a scratch folder.
set(Build ${BINARY_DIR}/standalone-consumer)
file(REMOVE_RECURSE ${Build})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/standalone -B ${Build} -G ${GENERATOR}
          -DWORDSTRIP_SOURCE_DIR=${SOURCE_DIR}
          # The core's own warnings as errors, which must stay inside it.
          -DWORDSTRIP_WARNINGS_AS_ERRORS=ON
          # The same compiler cache as the build that runs the check, if any.
          -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}
  RESULT_VARIABLE Result)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "configure failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${Build} RESULT_VARIABLE Result)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "build failed")
endif()
execute_process(COMMAND ${Build}/consumer RESULT_VARIABLE Result)
if(NOT Result EQUAL 0)
  message(FATAL_ERROR "consumer failed: ${Result}")
endif()
