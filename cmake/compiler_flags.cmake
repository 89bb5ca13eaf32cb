# The flags every target is compiled and linked with, set here once, each for
# the compilers it fits: warnings, the sanitizers and libFuzzer's coverage.

option(KEYSORT_SANITIZE
       "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# Fuzzing: every object gets libFuzzer's coverage and the sanitizers, and
# keysort_fuzz is the fuzz target.
option(KEYSORT_FUZZ "Build the libFuzzer target keysort_fuzz (clang only)" OFF)

set(gnu_like $<CXX_COMPILER_ID:GNU,Clang>)

add_compile_options($<${gnu_like}:-Wall> $<${gnu_like}:-Wextra>
                    $<${gnu_like}:-Wpedantic>)

if(KEYSORT_SANITIZE OR KEYSORT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(FATAL_ERROR "the sanitizers need GCC or clang")
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KEYSORT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KEYSORT_FUZZ needs clang, for libFuzzer")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
