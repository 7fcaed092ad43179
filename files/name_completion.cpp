// This file implements `complete_name`: the names Tab offers at the
// file-name prompt, read from the folder the typed line points into.
#include "files/name_completion.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "files/path.h"
#include "files/platform.h"

namespace files {
namespace {

// Where the folder part of the typed line ends: after its last separator,
// or, on Windows, after a drive ("C:notatki" looks in the current folder
// of drive C). Zero when the line names an entry of the current folder.
std::size_t folder_part_length(std::string_view typed) noexcept {
  std::size_t length = typed.size();
  while (length > 0 && !is_separator(typed[length - 1])) --length;
  return length != 0 ? length : platform::drive_length(typed);
}

// The whole line that an entry of the folder would make, or nothing when
// the entry cannot lead to a usable file.
std::optional<std::string> offered_line(std::string_view folder_part, const std::string& name,
                                        const std::filesystem::directory_entry& entry, const NameTest& usable) {
  std::string line(folder_part);
  line += name;
  // A link to a folder is a way into it, so the folder's own status counts.
  std::error_code error;
  if (entry.is_directory(error)) return line + "/";
  if (usable(line)) return line;
  return std::nullopt;
}

}  // namespace

NamesFound complete_name(std::string_view typed, const NameTest& usable, std::size_t limit) {
  // No file system entry has a NUL byte in its name; cut at it, the name
  // would point somewhere else.
  if (typed.find('\0') != std::string_view::npos) return {};
  const std::string_view folder_part = typed.substr(0, folder_part_length(typed));
  const std::string_view rest = typed.substr(folder_part.size());
  // Like shells, hidden entries only for those who ask for them.
  const bool offer_hidden = rest.starts_with('.');

  NamesFound found;
  std::vector<std::string>& lines = found.names;
  try {
    std::error_code error;
    const std::filesystem::path folder = folder_part.empty() ? std::filesystem::path(".") : system_path(folder_part);
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return {};
    // The iterator never yields "." and "..".
    for (const std::filesystem::directory_entry& entry : entries) {
      try {
        const std::string name = program_name(entry.path().filename());
        if (!name.starts_with(rest) || (name.starts_with('.') && !offer_hidden)) continue;
        std::optional<std::string> line = offered_line(folder_part, name, entry, usable);
        if (!line) continue;
        if (lines.size() == limit) {
          found.more = true;
          break;
        }
        lines.push_back(std::move(*line));
      } catch (...) {
        // A name with no UTF-8 form (on Windows) cannot be typed back; it
        // is left out and the others are still offered.
      }
    }
  } catch (...) {
    // A folder that fails while it is read offers nothing.
    return {};
  }
  // std::string compares its bytes as unsigned values.
  std::sort(lines.begin(), lines.end());
  return found;
}

}  // namespace files
