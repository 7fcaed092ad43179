// This file defines the windowed count of the entries equal to a word: the
// places where an entry of the word's length stands come from the spaces of
// two windows, and only those entries are compared.
#pragma once

#include "text/windowed/common.h"

#include "text/windowed/window.h"

namespace text::windowed {
namespace {

// An entry equal to the word is a place where the word's bytes stand with
// a space, or the start of the text, right before them and a space, or the
// end of the text, right after them (the word has no space in it, or no
// entry could equal it). For a word of 1 to 16 bytes, the places of 64
// positions at once whose neighbours at that distance are both spaces come
// from two bit masks: these are the entries of the word's length, and only
// their bytes are compared. The loads stay in the text: a window of
// positions goes this way while 128 bytes follow its start, as the spaces
// of the next window are looked at too. The rest goes to the scalar count.
// The word's bytes are compared 16 at a time with SSE2, which every
// implementation has.
template <typename Window>
std::uint64_t count_equal(std::string_view all, std::string_view word) noexcept {
  const std::size_t length = word.size();
  if (length < 1 || length > 16 || word.find(' ') != std::string_view::npos) {
    return scalar::count_equal(all, word);
  }
  std::uint64_t count = 0;
  const char* const text = bytes_of(all);
  const std::size_t size = all.size();
  std::size_t start = 0;  // positions before it have been judged
  char padded[16] = {};
  std::memcpy(padded, word.data(), length);
  const __m128i wanted = _mm_loadu_si128(reinterpret_cast<const __m128i*>(padded));
  const unsigned all_of_word = (1U << length) - 1;
  std::uint64_t space_before_window = 1;  // the start of the text counts as one
  std::uint64_t spaces = size >= 2 * window_size ? spaces_of(Window(text)) : 0;
  for (; size - start >= 2 * window_size; start += window_size) {
    // The spaces `length` bytes after each position: the rest of this
    // window's, then the first of the next window's.
    const std::uint64_t next_spaces = spaces_of(Window(text + start + window_size));
    const std::uint64_t spaces_after = (spaces >> length) | (next_spaces << (64 - length));
    std::uint64_t places = ((spaces << 1) | space_before_window) & spaces_after;
    space_before_window = spaces >> 63;
    spaces = next_spaces;
    if constexpr (requires { Window::places_of(text, word); }) {
      // A window that compares cheaply finds where the word's bytes stand
      // at all 64 positions at once, without a branch per place.
      count += static_cast<std::uint64_t>(__builtin_popcountll(places & Window::places_of(text + start, word)));
      continue;
    }
    while (places != 0) {
      const char* const at = text + start + __builtin_ctzll(places);
      const auto same = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), wanted)));
      if ((same & all_of_word) == all_of_word) ++count;
      places &= places - 1;
    }
  }
  // The entries that start at `start` or later. The one that `start` may
  // fall inside of began earlier and has been judged.
  const char* from = text + start;
  const char* const end = text + size;
  if (start != 0 && from[-1] != ' ') {
    const char* const space = scalar::find_space(from, end);
    if (space == end) return count;
    from = space + 1;
  }
  return count + scalar::count_equal(std::string_view(from, static_cast<std::size_t>(end - from)), word);
}

}  // namespace
}  // namespace text::windowed
