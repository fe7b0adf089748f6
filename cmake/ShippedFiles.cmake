# Copies the files listed in data/shipped.txt beside the executable, with
# the list itself, so a build folder is a complete program folder.
set(SHIPPED_MANIFEST ${CMAKE_SOURCE_DIR}/data/shipped.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SHIPPED_MANIFEST})
file(STRINGS ${SHIPPED_MANIFEST} SHIPPED_LINES)
set(SHIPPED_OUTPUTS "")
set(SHIPPED_NAMES "")
foreach(line ${SHIPPED_LINES})
  string(STRIP "${line}" entry)
  if(entry STREQUAL "" OR entry MATCHES "^#")
    continue()
  endif()
  # "@name": a file the build itself writes beside the executable (the demo
  # catalogue); listed for the start-up copy, not copied from data/.
  if(entry MATCHES "^@")
    string(SUBSTRING "${entry}" 1 -1 entry)
    list(APPEND SHIPPED_NAMES "${entry}")
    continue()
  endif()
  list(APPEND SHIPPED_NAMES "${entry}")
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/data/${entry})
    message(FATAL_ERROR "data/shipped.txt lists ${entry}, which is not in data/")
  endif()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${entry}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/data/${entry} ${CMAKE_BINARY_DIR}/${entry}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/${entry}
    COMMENT "Shipping ${entry}")
  list(APPEND SHIPPED_OUTPUTS ${CMAKE_BINARY_DIR}/${entry})
endforeach()
# The list beside the executable names every shipped file, "@" removed.
list(JOIN SHIPPED_NAMES "\n" SHIPPED_TEXT)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/shipped.txt CONTENT "${SHIPPED_TEXT}\n" @ONLY)
add_custom_target(shipped_files ALL DEPENDS ${SHIPPED_OUTPUTS})
add_dependencies(ollinar shipped_files)
