# Copies the files listed in data/shipped.txt beside the executable, with
# the list itself, so a build folder is a complete program folder.
set(SHIPPED_MANIFEST ${CMAKE_SOURCE_DIR}/data/shipped.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SHIPPED_MANIFEST})
file(STRINGS ${SHIPPED_MANIFEST} SHIPPED_LINES)
set(SHIPPED_OUTPUTS "")
foreach(line ${SHIPPED_LINES})
  string(STRIP "${line}" entry)
  if(entry STREQUAL "" OR entry MATCHES "^#")
    continue()
  endif()
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/data/${entry})
    message(FATAL_ERROR "data/shipped.txt lists ${entry}, which is not in data/")
  endif()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${entry}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/data/${entry} ${CMAKE_BINARY_DIR}/${entry}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/${entry}
    COMMENT "Shipping ${entry}")
  list(APPEND SHIPPED_OUTPUTS ${CMAKE_BINARY_DIR}/${entry})
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/shipped.txt
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SHIPPED_MANIFEST} ${CMAKE_BINARY_DIR}/shipped.txt
  DEPENDS ${SHIPPED_MANIFEST})
add_custom_target(shipped_files ALL DEPENDS ${SHIPPED_OUTPUTS} ${CMAKE_BINARY_DIR}/shipped.txt)
add_dependencies(ollinar shipped_files)
