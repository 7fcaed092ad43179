# Cross build for Linux on ARM64 (AArch64) with Debian's
# g++-aarch64-linux-gnu; the programs run under qemu-user
# (cmake/linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(linux_cross_triple aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
