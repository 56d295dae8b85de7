# Runs the stage digest program twice, in separate processes, and compares the
# lines; with RECORDED set, also compares them with the line recorded there by
# an optimised build; a missing recorded file fails, as any other lost fixture.
foreach(input script bot)
  foreach(run 1 2)
    execute_process(COMMAND ${DIGEST} ${WORK}/${input}${run} 1 600 20261222 ${input}
                    OUTPUT_VARIABLE out_${input}_${run} RESULT_VARIABLE rc ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the digest run (${input}, run ${run}) failed with ${rc}: ${out_${input}_${run}}")
    endif()
  endforeach()
  if(NOT out_${input}_1 STREQUAL out_${input}_2)
    message(FATAL_ERROR "two processes disagree:\n  ${out_${input}_1}\n  ${out_${input}_2}")
  endif()
  message(STATUS "${out_${input}_1}")
endforeach()
if(RECORDED)
  if(NOT EXISTS ${RECORDED})
    message(FATAL_ERROR "no recorded digest at ${RECORDED} (see tests/fixtures/app/README.md to record one)")
  endif()
  file(STRINGS ${RECORDED} recorded REGEX "^stage=")
  set(now "${out_script_1};${out_bot_1}")
  if(NOT recorded STREQUAL now)
    message(FATAL_ERROR "this build disagrees with the recorded digest (re-record after an intended "
                        "gameplay change, see tests/fixtures/app/README.md):\n  recorded: ${recorded}\n  now:      ${now}")
  endif()
endif()
