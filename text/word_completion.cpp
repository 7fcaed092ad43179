// This file implements the completion of a word from the entries of the
// word list.
#include "text/word_completion.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace text {
namespace {

thread_local std::size_t visited = 0;

// Where a run of copies of text[at - period, at), which starts at `at`,
// ends: the place after its last whole copy. Copies are compared a block
// at a time, the block doubling while they last, so a long run costs
// about two passes of memcmp over it.
std::size_t end_of_copies(std::string_view text, std::size_t at, std::size_t period) noexcept {
  constexpr std::size_t largest_block = std::size_t{1} << 20;
  std::size_t block = period;  // text[at - block, at) is whole copies
  for (;;) {
    if (block <= text.size() - at && std::memcmp(text.data() + at, text.data() + at - block, block) == 0) {
      at += block;
      if (block < largest_block) block *= 2;
    } else if (block > period) {
      block /= 2;
    } else {
      return at;
    }
  }
}

// Calls `visit` with each entry of the list that begins with `typed`, in
// order, while it returns true. `visit` must answer an entry equal to the
// one before it as it answered that one, and keep nothing of it: a run of
// one entry repeated is then passed over at the speed of memcmp.
//
// The search is linear in the text whatever is typed: every byte is looked
// at once by a search for the first typed byte and at most once more by a
// search for the next space. A place where the first byte stands inside an
// entry sends the search on to the next entry, and an entry start is
// compared with `typed` only up to the entry's end. (Searching for the
// whole of `typed` instead would compare it again at every byte of a long
// run of one letter.) Where the first typed letter is rare, whole stretches
// of the text are passed over at the speed of memchr. An entry has no
// space in it, so a typed space matches none.
template <typename Visit>
void for_each_entry_beginning_with(const WordList& list, std::string_view typed, Visit visit) {
  visited = 0;
  if (typed.empty()) {
    // Every entry begins with nothing: the list's own space finder walks
    // them fastest.
    for (const std::string_view entry : list) {
      ++visited;
      if (!visit(entry)) return;
    }
    return;
  }
  if (typed.find(' ') != std::string_view::npos) return;
  const std::string_view text = list.text();
  std::string_view previous;
  std::size_t previous_end = 0;
  bool have_previous = false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t found = text.find(typed.front(), start);
    if (found == std::string_view::npos) return;
    if (found != 0 && text[found - 1] != ' ') {
      const std::size_t space = text.find(' ', found);
      if (space == std::string_view::npos) return;
      start = space + 1;
      continue;
    }
    start = found;
    std::size_t entry_end = text.find(' ', start);
    if (entry_end == std::string_view::npos) entry_end = text.size();
    const std::string_view entry = text.substr(start, entry_end - start);
    ++visited;
    if (entry.starts_with(typed) && !visit(entry)) return;
    if (entry_end == text.size()) return;
    std::size_t next = entry_end + 1;
    if (have_previous && previous_end + 1 == start && entry == previous) next = end_of_copies(text, next, next - start);
    previous = entry;
    previous_end = entry_end;
    have_previous = true;
    start = next;
  }
}

}  // namespace

EntriesFound entries_beginning_with(const WordList& list, std::string_view typed, std::size_t limit) {
  EntriesFound found;
  std::unordered_set<std::string_view> seen;
  std::string_view last;  // a run of one entry costs one comparison an entry
  bool have_last = false;
  for_each_entry_beginning_with(list, typed, [&](std::string_view entry) {
    if (have_last && entry == last) return true;
    last = entry;
    have_last = true;
    if (seen.contains(entry)) return true;
    if (seen.size() == limit) {
      found.more = true;
      return false;
    }
    seen.insert(entry);
    return true;
  });
  found.entries.assign(seen.begin(), seen.end());
  // std::string compares its bytes as unsigned values.
  std::sort(found.entries.begin(), found.entries.end());
  return found;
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
    // Most entries share more with the first than the least found so far,
    // and one comparison of that many bytes tells, at the speed of memcmp.
    if (found_other && first.size() > shared && entry.size() > shared &&
        std::memcmp(first.data(), entry.data(), shared + 1) == 0) {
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

std::size_t entries_visited() noexcept { return visited; }

}  // namespace text
