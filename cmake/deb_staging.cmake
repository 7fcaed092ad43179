# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the files staged for a package,
# before they are packed. For the Debian package it adds what Debian's rules
# ask of every package and a plain install does not need: manual pages and
# changelog compressed with gzip -9n, a changelog, and the copyright file.
# Other packages are left as they are.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

find_program(gzip_program gzip REQUIRED)
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc_dir "${root}/${CPACK_LICZNIK_DOCDIR}")

function(compress file)
  execute_process(COMMAND "${gzip_program}" -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${file}")
  endif()
endfunction()

file(GLOB_RECURSE pages "${root}/${CPACK_LICZNIK_MANDIR}/*.1")
foreach(page IN LISTS pages)
  compress("${page}")
endforeach()

# A native package's changelog: one entry for the version packaged, dated
# now, or at SOURCE_DATE_EPOCH when that is set (string(TIMESTAMP) reads it).
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${doc_dir}/changelog"
  "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
  "  * Version ${CPACK_PACKAGE_VERSION}; see README.md.\n\n"
  " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}\n")
compress("${doc_dir}/changelog")

# The copyright file in Debian's machine-readable format, made from the
# licence file: its copyright line, and the licence text as the format's
# continuation lines (a space before each line, " ." for an empty one). It
# also names the licence of GNU Readline, which the program is linked with,
# so that the package as a whole is seen to be under GPL-3+ terms.
file(STRINGS "${CPACK_LICZNIK_LICENSE_FILE}" license_lines)
set(copyright_holder "")
set(license_text "")
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    set(copyright_holder "${CMAKE_MATCH_1}")
  elseif(copyright_holder)
    if(line STREQUAL "")
      string(APPEND license_text " .\n")
    else()
      string(APPEND license_text " ${line}\n")
    endif()
  endif()
endforeach()
if(NOT copyright_holder)
  message(FATAL_ERROR "no copyright line in ${CPACK_LICZNIK_LICENSE_FILE}")
endif()
string(REGEX REPLACE "^ \\.\n" "" license_text "${license_text}")
file(WRITE "${doc_dir}/copyright"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${CPACK_PACKAGE_NAME}\n"
  "Comment: The program is linked with GNU Readline, which is licensed under\n"
  " GPL-3+; on Debian systems its text is in /usr/share/common-licenses/GPL-3.\n"
  " The program's own files are licensed under the MIT licence below.\n"
  "\n"
  "Files: *\n"
  "Copyright: ${copyright_holder}\n"
  "License: Expat\n"
  "${license_text}")
