# Cross-compiles for 64-bit Windows with the mingw-w64 compilers of Debian
# and Ubuntu. The -posix variant is the one whose C++ library has threads,
# std::mutex among them, which GoogleTest needs; it is chosen by the
# compiler's name. Libraries and headers come from the target's own tree,
# programs from the build machine's.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KEYSORT_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KEYSORT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KEYSORT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KEYSORT_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KEYSORT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
