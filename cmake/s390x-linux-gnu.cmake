# Cross build for Linux on IBM Z (s390x) with Debian's g++-s390x-linux-gnu;
# the programs run under qemu-user (cmake/linux-cross.cmake). The processor
# is big-endian: the tests run here show any reliance on the byte order of
# x86-64 and ARM64.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(linux_cross_triple s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
