# The flags of the build, set here once, each for the compilers it fits:
# warnings and the tool's language rules on the targets that link them; and,
# for every target, immediate binding, the sanitizers, libFuzzer's coverage,
# the standard library's debug mode and the hardening flags of Debian's own
# packages. Presets and users add to CMAKE_CXX_FLAGS; nothing here replaces
# it.

option(KEYSORT_SANITIZE
       "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# Fuzzing: every object gets libFuzzer's coverage and the sanitizers, and
# keysort_fuzz and keysort_structure_fuzz are the fuzz targets.
option(KEYSORT_FUZZ "Build the libFuzzer targets (clang only)" OFF)
option(KEYSORT_DEBIAN_FLAGS
       "Compile and link with the hardening flags of Debian's packages" OFF)
option(KEYSORT_GLIBCXX_DEBUG
       "Build with the debug mode of GCC's standard library" OFF)

set(gnu_like $<CXX_COMPILER_ID:GNU,Clang>)

# The warnings of every target of the project's own, tests included;
# GoogleTest, built from its source, keeps its own.
add_library(keysort_warnings INTERFACE)
target_compile_options(keysort_warnings INTERFACE
                       "$<${gnu_like}:-Wall;-Wextra;-Wpedantic>")

# The tool's own code throws nothing and asks no object its type; the targets
# that link this are held to that. The tests may use the whole language.
add_library(keysort_tool_language INTERFACE)
target_compile_options(keysort_tool_language INTERFACE
                       "$<${gnu_like}:-fno-exceptions;-fno-rtti>")
target_link_libraries(keysort_tool_language INTERFACE keysort_warnings)

# Every program is bound at start and its relocations made read-only after,
# so that no lookup of the dynamic linker runs later, on whatever stack the
# program has left, and the tables it filled cannot be written.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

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

# The debug mode changes the layout of the standard containers, so every
# object of the build takes it, GoogleTest's included (which is why that
# build compiles GoogleTest from its source).
if(KEYSORT_GLIBCXX_DEBUG)
  add_compile_definitions(_GLIBCXX_DEBUG _GLIBCXX_DEBUG_PEDANTIC)
endif()

# Debian's flags, as dpkg-buildflags gives them with every hardening feature
# on: the stack protector, _FORTIFY_SOURCE, read-only relocations and
# immediate binding (the compiler makes position-independent executables
# already), and the source folder mapped to "." in what the objects record,
# so that where the source lies changes no byte of the package. CMake does
# not read CPPFLAGS, so the preprocessor's flags join the compiler's. The
# build type still sets the optimisation, as it comes after them. Protection
# against stack clashes and control-flow protection, which later Debian
# releases add, are added where the compiler has them.
if(KEYSORT_DEBIAN_FLAGS)
  find_program(KEYSORT_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED
               DOC "Debian's dpkg-buildflags (package dpkg-dev)")
  foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${KEYSORT_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  string(APPEND CMAKE_CXX_FLAGS " ${debian_CPPFLAGS} ${debian_CXXFLAGS}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_LDFLAGS}")

  include(CheckCXXCompilerFlag)
  foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "KEYSORT_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      string(APPEND CMAKE_CXX_FLAGS " ${flag}")
    endif()
  endforeach()
endif()
