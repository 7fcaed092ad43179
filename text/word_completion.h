// This file declares what Tab offers at the search prompt: the entries of
// the word list that begin with what was typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/word_list.h"

namespace text {

// Every distinct entry of `list` that begins with `typed`, byte for byte
// (so letter case and diacritics count), sorted by code point, which is
// the order of their UTF-8 bytes.
std::vector<std::string> entries_beginning_with(const WordList& list, std::string_view typed);

// Enough of those entries to extend a line by what they all begin with, in
// one pass that keeps no entry but two: the first one, and the first of
// those that share the least with it, whose common prefix is then the one
// all of them share. One entry when all are equal, none when none begins
// with `typed`. The pass stops once the common prefix is `typed` itself,
// so on a large text a short prefix costs little.
std::vector<std::string> bounding_entries(const WordList& list, std::string_view typed);

}  // namespace text
