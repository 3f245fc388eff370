# Run at every build (cmake -P): writes the header with the game's version and, for a build from a
# git checkout, the commit it was built from. The file is rewritten only when its text changes, so
# an unchanged commit rebuilds nothing.
#   -DVERSION=1.2.3 -DSOURCE_DIR=... -DOUTPUT=.../BuildVersion.h
set(commit "")
if(EXISTS "${SOURCE_DIR}/.git")
  find_program(GIT git)
  if(GIT)
    execute_process(COMMAND ${GIT} -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
      OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed)
      set(commit "")
    endif()
  endif()
endif()
set(text "// Written by cmake/BuildVersion.cmake at build time.\n#pragma once\n#define PAWDASH_VERSION \"${VERSION}\"\n#define PAWDASH_COMMIT \"${commit}\"\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
