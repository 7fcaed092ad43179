// This file declares `guess_type`, the content type of a file guessed from
// the extension of its name, and the type table it looks the extension up in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace files {

// The extension of the name's last path component: what follows its last
// dot. Leading dots belong to the name (".txt", "..txt" have none), and a
// component that ends in a dot has none either. Empty when there is none.
std::string_view extension_of(std::string_view path) noexcept;

// The table of content types (MIME types) by extension: the built-in
// entries, the same on every platform, over those of a table file in the
// mime.types format, which answers for the extensions the built-in entries
// lack.
class TypeTable {
 public:
  // Reads the table file at `path` once; without one (null, or a file that
  // cannot be read) the built-in entries alone make the table.
  explicit TypeTable(const char* path);

  // The type held for the extension of `path`, or nothing. Extensions are
  // matched without regard to ASCII letter case: the table keeps them in
  // lower case, and the name's extension is looked up in lower case.
  std::optional<std::string_view> type_of(std::string_view path) const;

 private:
  std::unordered_map<std::string, std::string> types_;
};

// The content type that the program's table holds for the extension of
// `path`, or nothing. Only the name is looked at, never the file. The table
// is the built-in one over the platform's (platform::type_table_file: on
// POSIX systems /etc/mime.types), read at the first call.
std::optional<std::string_view> guess_type(std::string_view path);

}  // namespace files
