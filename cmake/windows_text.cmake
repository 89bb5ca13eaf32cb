# Copies a text file with CR LF line ends, as Windows text files have them;
# given FROM, from the first line that begins with FROM on:
#
#     cmake -DINPUT=LICENSE -DOUTPUT=LICENSE.txt -P cmake/windows_text.cmake
#     cmake -DINPUT=CHANGELOG.md -DOUTPUT=CHANGELOG.txt "-DFROM=## " \
#       -P cmake/windows_text.cmake
file(READ ${INPUT} text)
if(NOT FROM STREQUAL "")
  string(FIND "\n${text}" "\n${FROM}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${INPUT} has no line that begins with \"${FROM}\"")
  endif()
  string(SUBSTRING "${text}" ${at} -1 text)
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
