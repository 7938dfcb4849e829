# Flags shared by every build. The numbers the saver draws must come out bit for
# bit the same natively, in 32-bit and in 64-bit Windows: no contraction into FMA,
# no x87 (the i686 toolchain file adds SSE2), no fast-math.
add_compile_options(-Wall -Wextra -Werror -ffp-contract=off -fno-fast-math)
set(CMAKE_CXX_FLAGS_RELEASE "-O2")
set(CMAKE_C_FLAGS_RELEASE "-O2")

if(WIN32)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                          _WIN32_WINNT=0x0601 __USE_MINGW_ANSI_STDIO=1)
  # Everything static: the .scr needs no DLL beyond the system's own.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()
