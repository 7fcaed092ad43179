# Every file that the installed README links to or shows is installed
# beside it, as the .deb and the zip hold it:
#   cmake -DBUILD_DIR=build/default -DPREFIX=/tmp/x -P check_installed_readme.cmake
# installs the build into PREFIX (emptied first) and looks at each link
# of the README found there that is a path rather than an address.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed")
endif()
file(GLOB_RECURSE readmes "${PREFIX}/*README.md")
list(LENGTH readmes count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the install holds ${count} README.md files: ${readmes}")
endif()
get_filename_component(readme_dir "${readmes}" DIRECTORY)
file(READ "${readmes}" text)
string(REGEX MATCHALL "\\]\\([^)]+\\)" links "${text}")
set(missing "")
foreach(link IN LISTS links)
  string(REGEX REPLACE "^\\]\\(([^) ]+).*\\)$" "\\1" target "${link}")
  if(target MATCHES "^[a-z]+:" OR target MATCHES "^#")
    continue()
  endif()
  if(NOT EXISTS "${readme_dir}/${target}")
    list(APPEND missing "${target}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
if(missing)
  message(FATAL_ERROR "the installed README links to files the install lacks: ${missing}")
endif()
