# SPDX-License-Identifier: GPL-3.0-or-later
# The Access reader (ollinar-mdbread): the program reads genuine Access files
# only through it, in a process of its own with time and memory limits. It
# is built beside ollinar, where the program looks for it; the tests get its
# path through CORVANE_ACCESS_READER_PROGRAM.
add_executable(ollinar-mdbread ${CMAKE_SOURCE_DIR}/tools/mdbread.cpp)
target_link_libraries(ollinar-mdbread PRIVATE corvane_core)
target_compile_options(ollinar-mdbread PRIVATE ${CORVANE_WARNINGS})
set_target_properties(ollinar-mdbread PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(ollinar ollinar-mdbread)
foreach(user corvane_testsupport bench_sources_bench)
  if(TARGET ${user})
    target_compile_definitions(${user} PUBLIC
      CORVANE_ACCESS_READER_PROGRAM="$<TARGET_FILE:ollinar-mdbread>")
    add_dependencies(${user} ollinar-mdbread)
  endif()
endforeach()
if(TARGET bench_sources_bench)
  target_compile_definitions(bench_sources_bench PRIVATE
    CORVANE_JET_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures/jet")
endif()
