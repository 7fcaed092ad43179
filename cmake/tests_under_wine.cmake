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

# The console itself: keystroke scripts typed at the .exe running under
# wine in a tmux pane, and the screen compared (tests/console). Each row is
# a test of its own, bounded in time; a row that wine's console cannot run
# is skipped with the reason a probe of the console shows. The probe is a
# small .exe that reads one line as the program does and prints what the
# console handed over.
find_program(python_for_console_tests NAMES python3 REQUIRED)
add_executable(read_console_probe ${PROJECT_SOURCE_DIR}/tests/console/read_console_probe.cpp)
target_link_libraries(read_console_probe PRIVATE licznik_warnings)
set(console_test_script ${PROJECT_SOURCE_DIR}/tests/console/windows_console_test.py)
execute_process(COMMAND ${python_for_console_tests} ${console_test_script} --list
                OUTPUT_VARIABLE console_test_rows OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${console_test_script})
foreach(row IN LISTS console_test_rows)
  add_test(NAME windows_console.${row}
    COMMAND ${python_for_console_tests} ${console_test_script} --row ${row} --wine ${wine_program}
            --program $<TARGET_FILE:licznik-wyrazow> --probe $<TARGET_FILE:read_console_probe>)
  set_tests_properties(windows_console.${row} PROPERTIES
    ENVIRONMENT "${wine_environment}" FIXTURES_REQUIRED wine TIMEOUT 180 SKIP_RETURN_CODE 77)
endforeach()
