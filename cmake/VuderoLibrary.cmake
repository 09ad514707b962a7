# SPDX-License-Identifier: Apache-2.0
# vudero_library(NAME FOLDER SOURCES ... [PUBLIC ...] [PRIVATE ...])
#
# One static library per source folder. Its headers are reachable as
# "FOLDER/name.h" only by the library itself and by targets that link it:
# each library gets an include root of its own that holds just its folder,
# so an include that reaches into a library the target does not link (a
# layer crossed the wrong way) fails to compile.
# vudero_expose_folder(target folder [INTERFACE]): the include root; a
# header-only library exposes it as INTERFACE.
function(vudero_expose_folder target folder)
  set(scope PUBLIC)
  if(ARGC GREATER 2)
    set(scope ${ARGV2})
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} RESULT failed SYMBOLIC)
  endif()
  if(EXISTS ${root}/${folder})
    target_include_directories(${target} ${scope} ${root})
  else()
    # No symbolic links here (some Windows set-ups): build without the check.
    target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR}/src)
  endif()
endfunction()

function(vudero_library name folder)
  cmake_parse_arguments(L "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  vudero_expose_folder(${name} ${folder})
  if(L_PUBLIC)
    target_link_libraries(${name} PUBLIC ${L_PUBLIC})
  endif()
  if(L_PRIVATE)
    target_link_libraries(${name} PRIVATE ${L_PRIVATE})
  endif()
endfunction()
