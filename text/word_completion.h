// This file declares what Tab offers at the search prompt: the entries of
// the word list that begin with what was typed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/word_list.h"

namespace text {

// Some distinct entries of a list, and whether there are others.
struct EntriesFound {
  std::vector<std::string> entries;
  bool more = false;  // other entries would have qualified
};

// The distinct entries of `list` that begin with `typed`, byte for byte
// (so letter case and diacritics count), sorted by code point, which is
// the order of their UTF-8 bytes. At most `limit` of them, the first ones
// met in the text: the pass stops at the next distinct one and says that
// there are more, so that a text of millions of words costs no more than
// the entries that are kept.
EntriesFound entries_beginning_with(const WordList& list, std::string_view typed, std::size_t limit);

// Enough of those entries to extend a line by what they all begin with, in
// one pass that keeps no entry but two: the first one, and the first of
// those that share the least with it, whose common prefix is then the one
// all of them share. One entry when all are equal, none when none begins
// with `typed`. The pass stops once the common prefix is `typed` itself,
// so on a large text a short prefix costs little.
std::vector<std::string> bounding_entries(const WordList& list, std::string_view typed);

// How many entries the searches above looked at in their last call on
// this thread: where they stop early, this shows it.
std::size_t entries_visited() noexcept;

}  // namespace text
