// This file implements the platform's file operations on Windows, where
// names become wide paths for the system.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>

#include "files/path.h"
#include "files/platform.h"

namespace files::platform {

// The system's own look-up, which takes every form of a Windows path
// ("C:", "folder\", "folder/"), where _wstat64 refuses some of them.
bool exists(std::string_view path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  return ::GetFileAttributesExW(system_path(path).c_str(), GetFileExInfoStandard, &data) != 0;
}

// A folder does not open as a file; the system calls that a refusal of
// access, which the user is told as what it is.
int open_for_reading(std::string_view path) noexcept {
  try {
    const std::filesystem::path wide = system_path(path);
    const int descriptor = ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
    if (descriptor < 0 && errno == EACCES) {
      const DWORD attributes = ::GetFileAttributesW(wide.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) errno = EISDIR;
    }
    return descriptor;
  } catch (...) {
    errno = ENOENT;
    return -1;
  }
}

std::size_t regular_file_size(int descriptor) noexcept {
  struct _stat64 status {};
  if (::_fstat64(descriptor, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG || status.st_size <= 0) {
    return 0;
  }
  return static_cast<std::size_t>(status.st_size);
}

long long read_some(int descriptor, char* buffer, std::size_t size) noexcept {
  return ::_read(descriptor, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

int close_descriptor(int descriptor) noexcept { return ::_close(descriptor); }

// The pages of the buffer come as they are touched.
void prepare_buffer(char*, std::size_t) noexcept {}

std::size_t drive_length(std::string_view typed) noexcept {
  const auto is_letter = [](char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
  };
  return typed.size() >= 2 && typed[1] == ':' && is_letter(typed[0]) ? 2 : 0;
}

// Content types come from the built-in table alone.
const char* type_table_file() noexcept { return nullptr; }

}  // namespace files::platform
