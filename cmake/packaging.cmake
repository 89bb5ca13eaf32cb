# Install and package: the tool and its man page, and a Debian package of
# them, built by the package presets (`cpack --preset release`) in the build
# folder; for Windows, a zip of the tool, its manual as plain text, a README
# for its users, the license and the changelog, at the top of the zip. Each
# package is written with its SHA-256 beside it. The scripts CPack runs
# before it packs strip the binary as Debian's packaging tools do, compress
# the man page as Debian installs man pages, add the copyright file and
# changelog Debian requires, made from LICENSE and CHANGELOG.md, and give
# every file and folder the same permissions whatever the umask.
# cmake/cpack_project_config.cmake fixes the time and time zone the packages
# are stamped with.

# The man page names the version built and the day of its release, which is
# that of the release on top of CHANGELOG.md; the build stops when that
# release is not the project's version, as the package build does.
file(STRINGS CHANGELOG.md KEYSORT_RELEASE REGEX "^## " LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
if(NOT KEYSORT_RELEASE MATCHES
   "^## ${version_pattern} \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
  message(FATAL_ERROR "CHANGELOG.md must begin with the release "
          "\"## ${PROJECT_VERSION} (YYYY-MM-DD)\", not \"${KEYSORT_RELEASE}\"")
endif()
set(KEYSORT_RELEASE_DATE ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS CHANGELOG.md)
# The page is written for the platform built for: a line of the source that
# holds for POSIX systems alone begins with @POSIX@, one for Windows alone
# with @WINDOWS@; the other platform's lines are left out.
if(WIN32)
  set(other_platform POSIX)
  set(own_platform WINDOWS)
else()
  set(other_platform WINDOWS)
  set(own_platform POSIX)
endif()
file(READ doc/keysort.1.in man_page)
string(REGEX REPLACE "\n@${other_platform}@[^\n]*" "" man_page "${man_page}")
string(REPLACE "\n@${own_platform}@" "\n" man_page "${man_page}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS doc/keysort.1.in)
set(KEYSORT_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/keysort.1)
file(CONFIGURE OUTPUT ${KEYSORT_MAN_PAGE} CONTENT "${man_page}" @ONLY)

# Folders that the install makes on its way, which would otherwise take the
# umask's permissions.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
set(CPACK_PACKAGE_NAME keysort)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${KEYSORT_SUMMARY}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_PROJECT_CONFIG_FILE
    ${CMAKE_CURRENT_SOURCE_DIR}/cmake/cpack_project_config.cmake)
set(CPACK_KEYSORT_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
set(CPACK_KEYSORT_CHANGELOG ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md)
set(CPACK_KEYSORT_NORMALIZE_PERMISSIONS
    ${CMAKE_CURRENT_SOURCE_DIR}/cmake/normalize_permissions.cmake)

if(WIN32)
  # The manual and the text files beside keysort.exe, with CR LF line ends
  # as Windows text files have them; the changelog from its first release
  # on, without the notes for its editors.
  find_program(KEYSORT_GROFF groff REQUIRED)
  add_custom_command(
    OUTPUT keysort.txt
    COMMAND ${CMAKE_COMMAND} -DGROFF=${KEYSORT_GROFF}
            -DMAN_PAGE=${KEYSORT_MAN_PAGE}
            -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/keysort.txt
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/render_manual.cmake
    DEPENDS ${KEYSORT_MAN_PAGE} cmake/render_manual.cmake
    COMMENT "Rendering the manual as plain text")
  set(windows_texts ${CMAKE_CURRENT_BINARY_DIR}/keysort.txt)
  foreach(text IN ITEMS packaging/windows/README.txt LICENSE CHANGELOG.md)
    get_filename_component(name ${text} NAME_WE)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt)
    set(from "")
    if(text STREQUAL "CHANGELOG.md")
      set(from "## ")
    endif()
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/${text}
              -DOUTPUT=${output} "-DFROM=${from}"
              -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/windows_text.cmake
      DEPENDS ${text} cmake/windows_text.cmake)
    list(APPEND windows_texts ${output})
  endforeach()
  add_custom_target(keysort_windows_texts ALL DEPENDS ${windows_texts})
  install(TARGETS keysort RUNTIME DESTINATION .)
  install(FILES ${windows_texts} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  # The files at the top of the zip, so that the folder it is unzipped into
  # is the folder that holds keysort.exe, as README.txt says.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PRE_BUILD_SCRIPTS ${CPACK_KEYSORT_NORMALIZE_PERMISSIONS})
  include(CPack)
  return()
endif()

include(GNUInstallDirs)
install(TARGETS keysort RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KEYSORT_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
# CPack puts the summary above it and indents it as Debian wants; an empty
# line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
keysort reads a keywords file, one keyword per line, and writes its
keywords to standard output in ascending byte order, leaving out comment
lines and empty lines. Keywords are kept byte for byte and compared as
bytes, with no locale and no case folding, so the order is the same on
every machine. A keyword line that is too long, a file that cannot be read
to its end or output that cannot be written stops the run with a message
and exit status 1, so that a list cut short never passes for a whole one.

It is meant for anyone who keeps lists of words, such as search terms,
tags or the reserved words of a language, and wants them in one fixed
order, by hand or in scripts and builds.]])
set(CPACK_PACKAGE_CONTACT "keysort maintainers <keysort@example.org>")
set(CPACK_KEYSORT_COPYRIGHT_TEMPLATE
    ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright.in)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_KEYSORT_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS
    ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian_strip.cmake
    ${CMAKE_CURRENT_SOURCE_DIR}/cmake/compress_man_pages.cmake
    ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian_copyright.cmake
    ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian_changelog.cmake
    ${CPACK_KEYSORT_NORMALIZE_PERMISSIONS})
set(CPACK_POST_BUILD_SCRIPTS
    ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian_member_modes.cmake)
include(CPack)
