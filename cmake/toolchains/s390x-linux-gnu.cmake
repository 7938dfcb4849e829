# SPDX-License-Identifier: MIT
# IBM Z Linux (64-bit, big-endian) with Debian's cross compilers (g++-s390x-linux-gnu),
# which find the target's libraries in its sysroot and, installed for that architecture, in
# the multiarch folders.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
# pkg-config reads the target's own descriptions, as Debian's s390x-linux-gnu-pkg-config does.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/s390x-linux-gnu/pkgconfig:/usr/share/pkgconfig)
