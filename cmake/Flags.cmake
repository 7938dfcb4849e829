# SPDX-License-Identifier: MIT
# Flags shared by every build. The numbers the saver draws must come out bit for
# bit the same natively, in 32-bit and in 64-bit Windows: no contraction into FMA,
# no x87 (the i686 toolchain file adds SSE2), no fast-math.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
# Warnings fail our own builds (the presets and CI turn this on), not a packager's, whose
# newer compiler may warn where ours does not.
option(PURUNIMO_WERROR "Make every compiler warning an error" OFF)
if(PURUNIMO_WERROR)
  add_compile_options(-Werror)
endif()

# CMake reads CFLAGS and CXXFLAGS but not CPPFLAGS: take those from the first configure, as a
# distribution's build passes them, leaving out what the compiler flags already hold
# (debhelper copies CPPFLAGS into both).
set(PURUNIMO_CPPFLAGS "$ENV{CPPFLAGS}" CACHE STRING
    "Preprocessor flags for every compilation (CPPFLAGS at the first configure)")
separate_arguments(purunimo_cppflags UNIX_COMMAND "${PURUNIMO_CPPFLAGS}")
separate_arguments(purunimo_given_flags UNIX_COMMAND "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}")
foreach(flag IN LISTS purunimo_cppflags)
  if(NOT flag IN_LIST purunimo_given_flags)
    add_compile_options("${flag}")
  endif()
endforeach()

# The sanitize preset: clang with ASan and UBSan, every finding fatal, and libFuzzer's
# coverage hooks everywhere so the fuzz targets (tests/fuzz) see into the core.
option(PURUNIMO_SANITIZE "Build with clang's ASan, UBSan and fuzzer instrumentation" OFF)
if(PURUNIMO_SANITIZE)
  set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${sanitizers} -fsanitize=fuzzer-no-link -fno-omit-frame-pointer -g)
  add_link_options(${sanitizers})
  # The asserts stay live in this test build.
  set(CMAKE_CXX_FLAGS_RELEASE "-O2")
  set(CMAKE_C_FLAGS_RELEASE "-O2")
else()
  set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
  set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
endif()

if(WIN32)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                          _WIN32_WINNT=0x0601 __USE_MINGW_ANSI_STDIO=1)
  # Everything static: the .scr needs no DLL beyond the system's own.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # The stack protector (libssp, linked statically with the rest); line tables for the
  # symbols file that the build splits off the shipped program (src/CMakeLists.txt).
  add_compile_options(-fstack-protector-strong -g1)
  add_link_options(-fstack-protector-strong)
  # The same sources give the same files wherever and whenever they are built: no build
  # folder in file names or debug information (the build tree's map comes last, so it wins
  # inside the source tree), no link time in the PE header.
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=/purunimo
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}=/purunimo/build)
  add_link_options(-Wl,--no-insert-timestamp)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # 32-bit: the whole 4 GB address space where 64-bit Windows offers it.
    add_link_options(-Wl,--large-address-aware)
  endif()
endif()

# The Linux programs hardened as Debian builds its packages: the stack protector, libc's
# fortified calls (which need the optimisation), full RELRO with immediate binding, and
# position-independent executables. Not in the sanitize build, whose ASan replaces them, nor
# in the Windows and browser builds, which have their own.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT PURUNIMO_SANITIZE)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # A fortify level given by the builder wins: defining ours beside it would redefine it.
  if(NOT "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS} ${PURUNIMO_CPPFLAGS}" MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()
  add_link_options(-Wl,-z,relro,-z,now)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
endif()

# WebAssembly: -msimd128 vectorises the surface's generic vector code (the x86 builtins are
# kept for x86). Programs run under node get the host's files (tests read and write real
# files), a growing heap, their exit status, and a synchronous start, since emscripten
# 3.1.6 fetches a separate .wasm through node's fetch(), which takes no file paths.
# The source folder is left out of the assertions' file names, so that the page's module is
# the same wherever the sources lie. The compatibility header gives its libc++ 13 the
# std::bit_cast it lacks.
if(EMSCRIPTEN)
  add_compile_options(-msimd128 -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                      "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/web/libcxx_compat.h>")
  set(PURUNIMO_NODE_LINK_OPTIONS -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
      -sWASM_ASYNC_COMPILATION=0)
endif()
