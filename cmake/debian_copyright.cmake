# Run by CPack on the staged files before it packs them: writes the
# package's copyright file in Debian's machine-readable format from
# packaging/copyright.in, with the notice and the license text taken from
# LICENSE, so that the two cannot disagree.
file(READ "${CPACK_RESOURCE_FILE_LICENSE}" license)
if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
  message(FATAL_ERROR "${CPACK_RESOURCE_FILE_LICENSE} has no line "
                      "\"Copyright (c) ...\" followed by the license text")
endif()
set(CONTACT "${CPACK_PACKAGE_CONTACT}")
set(COPYRIGHT "${CMAKE_MATCH_1}")
set(text "${CMAKE_MATCH_2}")
# The format continues a field on lines that begin with a blank, and an
# empty line of the text must be a lone full stop. One pass of the
# replacement would miss every second line of a run of empty lines.
while(text MATCHES "\n\n")
  string(REPLACE "\n\n" "\n.\n" text "${text}")
endwhile()
string(REPLACE "\n" "\n " LICENSE_TEXT " ${text}")
configure_file("${CPACK_KEYSORT_COPYRIGHT_TEMPLATE}"
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${CPACK_PACKAGE_NAME}/copyright"
  @ONLY)
