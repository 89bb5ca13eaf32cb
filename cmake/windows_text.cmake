# Copies a text file with CR LF line ends, as Windows text files have them:
#
#     cmake -DINPUT=LICENSE -DOUTPUT=LICENSE.txt -P cmake/windows_text.cmake
file(READ ${INPUT} text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
