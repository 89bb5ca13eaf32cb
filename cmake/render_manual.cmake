# Renders the build's man page as plain text for readers without man(1),
# with CR LF line ends, as Windows text files have them:
#
#     cmake -DGROFF=groff -DMAN_PAGE=build/release/keysort.1 \
#       -DOUTPUT=keysort.txt -P cmake/render_manual.cmake
#
# Plain ASCII, without the overstrikes and escape sequences that a terminal
# would turn into bold and underlined text.

execute_process(
  COMMAND ${GROFF} -man -Tascii -P-c -P-b -P-o -P-u ${MAN_PAGE}
  OUTPUT_VARIABLE text
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR text STREQUAL "")
  message(FATAL_ERROR "groff could not render ${MAN_PAGE}: ${status} ${errors}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
