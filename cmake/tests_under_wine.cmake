# What the tests of the Windows build (cmake/mingw-w64-x86_64.cmake) need
# besides GoogleTest and the native runner of cmake/tests_under_emulator.cmake,
# which includes this file.
#
# - Wine gets a prefix of its own in the build folder, made when the build
#   is, so that its first-start messages go to the build log and not to the
#   standard error of a test.
# - Each test asks for the fixture `wine`, which starts a persistent
#   wineserver and warms it up with one run; without it, every run with
#   captured output pays seconds for wine's start, and with it hundredths.
# - The .exe writes CR LF for each line feed to a file or pipe, which the
#   end-to-end runner's --line-ends=crlf expects.

list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 wine_program)
get_filename_component(wine_folder ${wine_program} DIRECTORY)
set(wine_server ${wine_folder}/wineserver)
set(wine_prefix ${CMAKE_BINARY_DIR}/wine-prefix)
set(wine_environment WINEPREFIX=${wine_prefix} WINEDEBUG=-all)

# Every program of the tests runs in that prefix: the targets made in this
# folder from here on take this emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${wine_environment} ${CMAKE_CROSSCOMPILING_EMULATOR})

add_custom_command(
  OUTPUT ${wine_prefix}/system.reg
  COMMAND ${CMAKE_COMMAND} -E env ${wine_environment} ${wine_program} wineboot --init
  COMMAND ${CMAKE_COMMAND} -E env ${wine_environment} ${wine_server} --wait
  COMMENT "Creating the wine prefix for the tests"
  VERBATIM)
add_custom_target(wine_prefix ALL DEPENDS ${wine_prefix}/system.reg)

add_test(NAME wine_start
  COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/wine_session.sh start ${wine_server} ${wine_program}
          $<TARGET_FILE:licznik-wyrazow>)
add_test(NAME wine_stop COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/wine_session.sh stop ${wine_server})
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${wine_environment}")
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${wine_environment}")

list(APPEND emulated_test_options PROPERTIES FIXTURES_REQUIRED wine)
set(e2e_runner_options --line-ends=crlf)
