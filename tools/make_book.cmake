# Makes the engine's own opening book: runs "ENGINE -createbook GAMES" in
# OUT_DIR, which writes Quorvath.obk there, and fails the build when no book
# came of it (the engine itself always exits with status 0).
# cmake -DENGINE=... -DGAMES=... -DOUT_DIR=... -P make_book.cmake
file(MAKE_DIRECTORY ${OUT_DIR})
file(REMOVE ${OUT_DIR}/Quorvath.obk)
execute_process(COMMAND ${ENGINE} -createbook ${GAMES} WORKING_DIRECTORY ${OUT_DIR}
                OUTPUT_VARIABLE said ERROR_VARIABLE said RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT said MATCHES "Openingbook written to Quorvath.obk" OR NOT EXISTS ${OUT_DIR}/Quorvath.obk)
  message(FATAL_ERROR "The opening book could not be made from ${GAMES}:\n${said}")
endif()
file(SIZE ${OUT_DIR}/Quorvath.obk size)
if(size EQUAL 0)
  message(FATAL_ERROR "The opening book made from ${GAMES} is empty")
endif()
