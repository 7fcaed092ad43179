// The entries of a word list for the fuzz targets, straight from their
// definition: the text cut at every space, one find at a time. The
// program's own list and what is built from it are checked against them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reference {

inline std::vector<std::string> entries_of(std::string_view text) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = text.find(' ', start);
    entries.emplace_back(text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
    if (space == std::string_view::npos) return entries;
    start = space + 1;
  }
}

}  // namespace reference
