# SPDX-License-Identifier: Apache-2.0
# Builds one control-name probe (cmake -P, with BUILD_DIR and TARGET set).
# With EXPECTED unset the build must succeed; otherwise it must fail, and
# every error the compiler reports must match EXPECTED (a regular
# expression, matched with the brackets and semicolons of the compiler's
# lines read as "_"), so that an error of another cause fails the test.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT DEFINED EXPECTED)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TARGET} did not build:\n${output}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} built, but must fail with: ${EXPECTED}")
endif()
# One list item per error line: the texts lose what a list would split on.
string(REGEX REPLACE "[][;]" "_" flat "${output}")
string(REGEX MATCHALL "[^\n]*error:[^\n]*" errors "${flat}")
if(NOT errors)
  message(FATAL_ERROR "${TARGET} failed without a compiler error:\n${output}")
endif()
foreach(error IN LISTS errors)
  if(NOT error MATCHES "${EXPECTED}")
    message(FATAL_ERROR "${TARGET} failed for another reason than \"${EXPECTED}\":\n${output}")
  endif()
endforeach()
message(STATUS "${TARGET} refused as expected: ${errors}")
