# Run by CPack on the staged files before it packs them: writes CHANGELOG.md
# in Debian's changelog format as the package's changelog.gz, compressed
# the way Debian wants it, without a name or a time stamp inside.
# CHANGELOG.md says the shape it keeps; a line outside that shape, or a top
# release that is not the version packed, stops the package build rather
# than reach the package garbled or stale.
set(markdown_file "${CPACK_KEYSORT_CHANGELOG}")
file(READ "${markdown_file}" markdown)
if(NOT markdown MATCHES "\n$")
  string(APPEND markdown "\n")
endif()

set(debian "")
set(trailer "")
set(days "")
set(top_version "")
set(in_release FALSE)
set(in_item FALSE)
set(number 0)
while(NOT markdown STREQUAL "")
  string(FIND "${markdown}" "\n" end)
  string(SUBSTRING "${markdown}" 0 ${end} line)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${markdown}" ${end} -1 markdown)
  math(EXPR number "${number} + 1")

  if(line MATCHES "^## ([0-9][0-9A-Za-z.+~]*) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
    set(version "${CMAKE_MATCH_1}")
    set(day "${CMAKE_MATCH_2}")
    if(in_release)
      string(APPEND debian "${trailer}\n")
    else()
      set(top_version "${version}")
    endif()
    string(APPEND debian
      "${CPACK_PACKAGE_NAME} (${version}) unstable; urgency=medium\n\n")
    # The release's time is filled in below, once every release is known.
    list(LENGTH days release)
    list(APPEND days "${day}")
    set(trailer "\n -- ${CPACK_PACKAGE_CONTACT}  @RELEASE_TIME_${release}@\n")
    set(in_release TRUE)
    set(in_item FALSE)
  elseif(NOT in_release AND NOT line MATCHES "^##")
    # The title and the introduction, which belong to no release.
  elseif(in_release AND line MATCHES "^- (.+)$")
    string(APPEND debian "  * ${CMAKE_MATCH_1}\n")
    set(in_item TRUE)
  elseif(in_item AND line MATCHES "^  ([^ ].*)$")
    string(APPEND debian "    ${CMAKE_MATCH_1}\n")
  elseif(NOT line STREQUAL "")
    message(FATAL_ERROR "${markdown_file}:${number}: expected a heading "
      "\"## VERSION (YYYY-MM-DD)\", a list item or its continuation")
  endif()
endwhile()
string(APPEND debian "${trailer}")

# Debian's format wants a time, with the day of the week, and each release
# later than the one below it. The release's day at midnight UTC stands for
# its time, or, for a release on the same day as the one below it, a minute
# past that one's.
list(LENGTH days count)
set(later_than "")
while(count GREATER 0)
  math(EXPR count "${count} - 1")
  list(GET days ${count} day)
  execute_process(COMMAND date -u -d "${day}" +%s
    OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  if(NOT later_than STREQUAL "" AND NOT time GREATER later_than)
    math(EXPR time "${later_than} + 60")
  endif()
  set(later_than ${time})
  execute_process(COMMAND date -u -R -d "@${time}"
    OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "@RELEASE_TIME_${count}@" "${date}" debian "${debian}")
endwhile()

if(NOT top_version STREQUAL CPACK_PACKAGE_VERSION)
  message(FATAL_ERROR "${markdown_file} must begin with the release "
    "${CPACK_PACKAGE_VERSION}, not \"${top_version}\"")
endif()

set(docdir "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${CPACK_PACKAGE_NAME}")
file(WRITE "${docdir}/changelog" "${debian}")
execute_process(COMMAND gzip -9n "${docdir}/changelog" COMMAND_ERROR_IS_FATAL ANY)
