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
    # Debian's format wants the day of the week too; the release's day at
    # midnight UTC stands for its time.
    execute_process(COMMAND date -u -R -d "${day}"
      OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    set(trailer "\n -- ${CPACK_PACKAGE_CONTACT}  ${date}\n")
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

if(NOT top_version STREQUAL CPACK_PACKAGE_VERSION)
  message(FATAL_ERROR "${markdown_file} must begin with the release "
    "${CPACK_PACKAGE_VERSION}, not \"${top_version}\"")
endif()

set(docdir "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${CPACK_PACKAGE_NAME}")
file(WRITE "${docdir}/changelog" "${debian}")
execute_process(COMMAND gzip -9n "${docdir}/changelog" COMMAND_ERROR_IS_FATAL ANY)
