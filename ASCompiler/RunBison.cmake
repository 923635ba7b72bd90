# cmake -DBISON=... -DGRAMMAR=... -DOUTPUT=... -DHEADER=... -P RunBison.cmake
# Generates the parser and fails unless bison finds exactly the conflicts the grammar states.
file(READ ${GRAMMAR} grammar)
if(NOT grammar MATCHES "Known conflicts: ([0-9]+) shift/reduce, ([0-9]+) reduce/reduce")
  message(FATAL_ERROR "${GRAMMAR} does not state its known conflicts")
endif()
set(known_sr ${CMAKE_MATCH_1})
set(known_rr ${CMAKE_MATCH_2})
execute_process(COMMAND ${BISON} -Wall -o ${OUTPUT} --defines=${HEADER} ${GRAMMAR}
                RESULT_VARIABLE rc ERROR_VARIABLE messages)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${messages}")
endif()
set(found_sr 0)
set(found_rr 0)
if(messages MATCHES "([0-9]+) shift/reduce conflict")
  set(found_sr ${CMAKE_MATCH_1})
endif()
if(messages MATCHES "([0-9]+) reduce/reduce conflict")
  set(found_rr ${CMAKE_MATCH_1})
endif()
if(NOT found_sr EQUAL known_sr OR NOT found_rr EQUAL known_rr)
  file(REMOVE ${OUTPUT} ${HEADER})
  message(FATAL_ERROR "${GRAMMAR}: ${found_sr} shift/reduce and ${found_rr} reduce/reduce conflicts, "
                      "${known_sr} and ${known_rr} known\n"
                      "${messages}")
endif()
