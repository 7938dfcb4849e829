# SPDX-License-Identifier: MIT
# 32-bit x86 Linux with Debian's cross compilers (g++-i686-linux-gnu), which find the target's
# libraries in its sysroot and, installed for that architecture, in the multiarch folders.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
# pkg-config reads the target's own descriptions, as Debian's i686-linux-gnu-pkg-config does.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
