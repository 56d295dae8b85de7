# Plays one journey from a fresh save: cmake -DGAME=… -DJOURNEY=… -DWORK=… -P RunJourney.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GAME} --journey ${JOURNEY} --data-dir ${WORK}/data --pictures ${WORK}/pictures
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT result EQUAL 0)
  string(REGEX MATCHALL "[^\n]*\\] \\[error\\][^\n]*" errors "${err}")
  string(JOIN "\n" errors ${errors})
  message(FATAL_ERROR "journey ${JOURNEY} failed (exit ${result}); pictures in ${WORK}/pictures\n${errors}")
endif()
