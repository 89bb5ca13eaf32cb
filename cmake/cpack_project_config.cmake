# Read by cpack as it starts on each package: the time and time zone that
# the packages are stamped with, so that the same source gives the same
# bytes. Files inside the packages take the time SOURCE_DATE_EPOCH gives;
# when it is not set, the time of the last commit, or, when the source is
# not the top of a git checkout (an archive of it, unpacked anywhere, even
# inside another checkout), the day of the release on top of CHANGELOG.md.
# The zip stores local times, so the time zone is UTC whatever the user's.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "")
  execute_process(
    COMMAND git rev-parse --show-toplevel
    WORKING_DIRECTORY "${CPACK_KEYSORT_SOURCE_DIR}"
    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status ERROR_QUIET)
  file(REAL_PATH "${CPACK_KEYSORT_SOURCE_DIR}" source)
  if(status EQUAL 0 AND NOT top STREQUAL "")
    file(REAL_PATH "${top}" top)
  endif()
  if(status EQUAL 0 AND top STREQUAL source)
    execute_process(
      COMMAND git log -1 --format=%ct
      WORKING_DIRECTORY "${CPACK_KEYSORT_SOURCE_DIR}"
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status ERROR_QUIET)
  endif()
  if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    file(STRINGS "${CPACK_KEYSORT_CHANGELOG}" release
         REGEX "^## [^ ]+ \\([0-9]+-[0-9]+-[0-9]+\\)$" LIMIT_COUNT 1)
    string(REGEX MATCH "[0-9]+-[0-9]+-[0-9]+" day "${release}")
    execute_process(COMMAND date -u -d "${day}" +%s
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
set(ENV{TZ} UTC)
