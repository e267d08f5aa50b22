# Cross build for arm64 with Debian's cross toolchain (crossbuild-essential-arm64) against a
# sysroot of Debian's arm64 packages that scripts/arm64-sysroot.sh unpacks; programs built
# here run under qemu-aarch64 (tests, and the tools the build itself runs).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT BLIMZ_ARM64_SYSROOT)
  set(BLIMZ_ARM64_SYSROOT ${CMAKE_BINARY_DIR}/sysroot/root)
endif()
set(BLIMZ_ARM64_SYSROOT ${BLIMZ_ARM64_SYSROOT} CACHE PATH "The unpacked arm64 packages")
# The compiler checks build in folders of their own: they are handed the same sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BLIMZ_ARM64_SYSROOT)
if(NOT EXISTS ${BLIMZ_ARM64_SYSROOT}/usr/include/SDL2/SDL.h)
  message(FATAL_ERROR "No arm64 sysroot at ${BLIMZ_ARM64_SYSROOT}: run scripts/arm64-sysroot.sh first")
endif()
set(CMAKE_SYSROOT ${BLIMZ_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${BLIMZ_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files alone and prefixes their paths with it.
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${BLIMZ_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    ${BLIMZ_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${BLIMZ_ARM64_SYSROOT}/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The libraries' own dependencies are found in the sysroot when linking.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT
  " -Wl,-rpath-link,${BLIMZ_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu"
  " -Wl,-rpath-link,${BLIMZ_ARM64_SYSROOT}/lib/aarch64-linux-gnu")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${BLIMZ_ARM64_SYSROOT})
