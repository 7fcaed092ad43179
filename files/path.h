// This file declares how the program's names meet the platform's paths:
// which characters separate the parts of a name, and the conversion of a
// name to the file system's path type and back.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace files {

// A backslash separates only on Windows; elsewhere it is part of a name.
constexpr bool is_separator(char character) noexcept {
#if defined(_WIN32)
  return character == '/' || character == '\\';
#else
  return character == '/';
#endif
}

// Names are UTF-8 inside the program. On Windows the system's paths are
// wide, and a path made from the bytes as they are would be read in the
// ANSI code page; a name that is not UTF-8 has no wide form and throws.
inline std::filesystem::path system_path(std::string_view name) {
#if defined(_WIN32)
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
  return std::filesystem::path(std::string(name));
#endif
}

// The program's UTF-8 name for a path of the system. On Windows a name
// with no UTF-8 form (a lone surrogate) throws.
inline std::string program_name(const std::filesystem::path& path) {
#if defined(_WIN32)
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
#else
  return path.string();
#endif
}

}  // namespace files
