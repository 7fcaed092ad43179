# The tests of a cross build, run on the build machine under the emulator
# that the toolchain file names: wine for the Windows build
# (cmake/mingw-w64-x86_64.cmake, with cmake/tests_under_wine.cmake), qemu-user
# for Linux on other processors (cmake/linux-cross.cmake). Included by
# tests/CMakeLists.txt in a cross build, in place of finding GoogleTest.
#
# - GoogleTest is built for the target from the sources that Debian's
#   libgtest-dev ships; the build machine's libraries are not for the target.
# - The end-to-end cases run the target's program through the same runner as
#   a native build, built for the build machine by a native build of this
#   project.

set(LICZNIK_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest sources to build for the target (Debian: libgtest-dev)")
if(NOT EXISTS ${LICZNIK_GTEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${LICZNIK_GTEST_SOURCE_DIR} (Debian: libgtest-dev)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${LICZNIK_GTEST_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# GoogleTest's own warnings are not the project's to fix: a cross compiler
# may find some where the build machine's does not.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
if(NOT TARGET GTest::gtest_main)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "The toolchain names no emulator to run the tests with")
endif()

# For gtest_discover_tests: listing the tests of a program that starts
# under an emulator may take longer than the usual 5 s.
set(emulated_test_options DISCOVERY_TIMEOUT 60)
# What the end-to-end runner is told of the program, before "--".
set(e2e_runner_options "")

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/tests_under_wine.cmake)
endif()

# The end-to-end cases: the build machine's runner, built by a native build
# of this project in the folder `native`, runs the program under the
# emulator.
function(licznik_add_e2e_tests_under_emulator)
  include(ExternalProject)
  set(native_folder ${CMAKE_BINARY_DIR}/native)
  ExternalProject_Add(native_e2e_runner
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${native_folder}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${native_folder} --target e2e_tests
    BUILD_BYPRODUCTS ${native_folder}/tests/e2e_tests
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  add_executable(e2e_runner IMPORTED)
  set_target_properties(e2e_runner PROPERTIES
    IMPORTED_LOCATION ${native_folder}/tests/e2e_tests
    CROSSCOMPILING_EMULATOR "")
  add_dependencies(e2e_runner native_e2e_runner)
  gtest_discover_tests(e2e_runner DISCOVERY_MODE PRE_TEST ${emulated_test_options}
    EXTRA_ARGS ${e2e_runner_options} -- ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:licznik-wyrazow>)
endfunction()
