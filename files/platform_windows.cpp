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

// Windows keeps some names for devices (CON, NUL, AUX, COM1 to COM9, LPT1
// to LPT9, PRN, CONIN$, CONOUT$), with any extension, in any folder and
// any letter case: opening "CON.txt" reads the console. Such a name names
// no file here. What tells is the type of what opens: a file or folder on
// a disk, or a named pipe ("\\.\pipe\name", read as a FIFO is on Linux),
// and not a character device, which all of those are.
namespace {

bool holds_a_file(HANDLE handle) noexcept {
  const DWORD type = ::GetFileType(handle);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

// A name in the system's own namespace ("\\.\pipe\name", "\\?\C:\...")
// says what it names; opening a pipe there would take the writer's one
// connection.
bool names_in_system_namespace(std::string_view path) noexcept {
  return path.size() >= 4 && is_separator(path[0]) && is_separator(path[1]) && (path[2] == '.' || path[2] == '?') &&
         is_separator(path[3]);
}

}  // namespace

// The system's own look-up, which takes every form of a Windows path
// ("C:", "folder\", "folder/"), where _wstat64 refuses some of them. A
// name that opens as a device does not exist; one that does not open at
// all does, and opening it for reading tells why it cannot be read.
bool exists(std::string_view path) {
  const std::filesystem::path wide = system_path(path);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data) == 0) return false;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || names_in_system_namespace(path)) return true;
  constexpr DWORD any_sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const HANDLE handle =
      ::CreateFileW(wide.c_str(), GENERIC_READ, any_sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return true;
  const bool file = holds_a_file(handle);
  ::CloseHandle(handle);
  return file;
}

// A folder does not open as a file; the system calls that a refusal of
// access, which the user is told as what it is. A device is no file: that
// is said as for a name of nothing.
int open_for_reading(std::string_view path) noexcept {
  try {
    const std::filesystem::path wide = system_path(path);
    const int descriptor = ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
    if (descriptor < 0 && errno == EACCES) {
      const DWORD attributes = ::GetFileAttributesW(wide.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) errno = EISDIR;
    }
    if (descriptor >= 0 && !holds_a_file(reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor)))) {
      ::_close(descriptor);
      errno = ENOENT;
      return -1;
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
