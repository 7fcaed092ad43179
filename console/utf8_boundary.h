// This file defines where the console may cut UTF-8 text without cutting a
// character: a piece of output converted for a Windows console, and a
// completed line typed at a prompt.
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

inline bool is_continuation(char byte) noexcept { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The place at or before `at` where `text` can be cut between two
// characters: `at` moved back over the continuation bytes of the character
// it falls in, at most three. Text that is not UTF-8 there is cut at `at`.
inline std::size_t character_boundary(std::string_view text, std::size_t at) noexcept {
  if (at >= text.size()) return text.size();
  for (std::size_t back = 0; back <= 3 && back <= at; ++back) {
    if (!is_continuation(text[at - back])) return at - back;
  }
  return at;
}

}  // namespace console
