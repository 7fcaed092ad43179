# The common part of the cross builds for Linux on other processors, with
# Debian's cross compilers (g++-<triple>) and qemu-user to run what they
# make. Included by a toolchain file that has set CMAKE_SYSTEM_PROCESSOR
# (which is also the name of qemu's emulator for it) and linux_cross_triple.
set(CMAKE_SYSTEM_NAME Linux)

# The target's C and C++ libraries are the compilers' own, in
# /usr/<triple>. Libraries from Debian's multiarch packages of the target
# (libreadline-dev:arm64, for one) are in /usr/lib/<triple>, with the
# headers that they share with every architecture in /usr/include; the
# compilers look there too, and CMake looks in lib/<triple> of each prefix,
# so no root path for finding them is set. The build machine's own
# libraries, in /usr/lib/x86_64-linux-gnu, are never seen.
set(CMAKE_C_COMPILER ${linux_cross_triple}-gcc)
set(CMAKE_CXX_COMPILER ${linux_cross_triple}-g++)

# The programs made here run under qemu-user, with the dynamic loader of
# the cross compiler's C library (-L: the target's /lib is looked up in
# /usr/<triple>/lib first). The libraries of that same C library must come
# with it, so they are looked up there before anywhere else: the loader
# would otherwise take the C library of a multiarch package from the
# cache of the build machine (/etc/ld.so.cache), and a loader and a C
# library of two builds do not work together (a program that starts a
# thread hangs). Libraries found nowhere else, GNU Readline among them,
# still come from the multiarch folders.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-${CMAKE_SYSTEM_PROCESSOR}
    -L /usr/${linux_cross_triple} -E LD_LIBRARY_PATH=/usr/${linux_cross_triple}/lib)
