# Cross-builds for 64-bit ARM Linux with Debian's cross compiler and the arm64 libraries installed
# beside the host's (multiarch). Programs built here run under user-mode emulation, so the tests and
# the test player run unchanged through CTest and the scripts.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64 libraries")

# Libraries and headers come from the arm64 packages only; tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The arm64 loader and libraries sit in the host's own root.
set(TORVANE_ARM64_ROOT / CACHE PATH "root holding the arm64 loader and libraries")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${TORVANE_ARM64_ROOT})
