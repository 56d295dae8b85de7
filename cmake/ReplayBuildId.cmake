# Run at every build (cmake -P): writes the header naming the commit the game is built from,
# so a replay recorded by one build is told apart from another's even when the tree was not
# configured again. The file is rewritten only when the commit changed, so nothing else rebuilds.
#   -DSOURCE_DIR=<tree> -DOUT=<header> -DFALLBACK=<id when git cannot tell>
execute_process(COMMAND git rev-parse --short=12 HEAD WORKING_DIRECTORY ${SOURCE_DIR}
                OUTPUT_VARIABLE id OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR NOT id)
  set(id "${FALLBACK}")
endif()
set(text "#pragma once\n// Written by cmake/ReplayBuildId.cmake at every build.\n#define REEF_BUILD_ID \"${id}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
