// This file implements the completion of a word from the entries of the
// word list.
#include "text/word_completion.h"

#include <algorithm>
#include <unordered_set>

namespace text {
namespace {

// Calls `visit` with each entry of the list that begins with `typed`, in
// order, while it returns true. An entry has no space in it, so a typed
// space matches none. Where something was typed, the places where it
// stands are searched for, and only those at the start of an entry count:
// the rare letters of a typical prefix are found at the speed of memchr.
template <typename Visit>
void for_each_entry_beginning_with(const WordList& list, std::string_view typed, Visit visit) {
  if (typed.empty()) {
    for (const std::string_view entry : list) {
      if (!visit(entry)) return;
    }
    return;
  }
  if (typed.find(' ') != std::string_view::npos) return;
  const std::string_view text = list.text();
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t found = text.find(typed, from);
    if (found == std::string_view::npos) return;
    if (found != 0 && text[found - 1] != ' ') {
      from = found + 1;
      continue;
    }
    std::size_t entry_end = text.find(' ', found + typed.size());
    if (entry_end == std::string_view::npos) entry_end = text.size();
    if (!visit(text.substr(found, entry_end - found))) return;
    from = entry_end + 1;
  }
}

}  // namespace

std::vector<std::string> entries_beginning_with(const WordList& list, std::string_view typed) {
  std::unordered_set<std::string_view> seen;
  for_each_entry_beginning_with(list, typed, [&seen](std::string_view entry) {
    seen.insert(entry);
    return true;
  });
  std::vector<std::string> entries(seen.begin(), seen.end());
  // std::string compares its bytes as unsigned values.
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::vector<std::string> bounding_entries(const WordList& list, std::string_view typed) {
  std::string_view first;
  std::string_view least_shared;
  bool found_first = false;
  bool found_other = false;
  std::size_t shared = 0;  // what `first` and `least_shared` have in common
  for_each_entry_beginning_with(list, typed, [&](std::string_view entry) {
    if (!found_first) {
      first = entry;
      found_first = true;
      return true;
    }
    const std::size_t common =
        static_cast<std::size_t>(std::mismatch(first.begin(), first.end(), entry.begin(), entry.end()).first - first.begin());
    if (common == first.size() && common == entry.size()) return true;  // equal to the first
    if (!found_other || common < shared) {
      least_shared = entry;
      shared = common;
      found_other = true;
    }
    return shared > typed.size();
  });
  std::vector<std::string> entries;
  if (found_first) entries.emplace_back(first);
  if (found_other) entries.emplace_back(least_shared);
  return entries;
}

}  // namespace text
