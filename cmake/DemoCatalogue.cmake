# The demo catalogue (music.mdb and music_fieldord.txt) beside the ollinar
# executable, written by a small program of our own through the engine. It
# runs at every build but never replaces a file that is already there: in a
# build folder used as the program folder, that file is the user's catalogue.
add_executable(corvane_makedemo ${CMAKE_SOURCE_DIR}/tools/makedemo.cpp)
target_link_libraries(corvane_makedemo PRIVATE corvane_logic)
target_compile_options(corvane_makedemo PRIVATE ${CORVANE_WARNINGS})
add_custom_target(demo_catalogue ALL
  COMMAND corvane_makedemo $<TARGET_FILE_DIR:ollinar>
  DEPENDS corvane_makedemo ollinar
  COMMENT "Demo catalogue beside ollinar"
  VERBATIM)
