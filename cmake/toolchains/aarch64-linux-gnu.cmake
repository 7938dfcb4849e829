# SPDX-License-Identifier: MIT
# 64-bit Arm Linux with Debian's cross compilers (g++-aarch64-linux-gnu), which find the target's
# libraries in its sysroot and, installed for that architecture, in the multiarch folders.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# pkg-config reads the target's own descriptions, as Debian's aarch64-linux-gnu-pkg-config does.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
