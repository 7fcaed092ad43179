// This file implements the scalar count of the entries equal to a word: one
// entry at a time, comparing lengths first.
#include "text/scalar/kernels.h"
#include "text/scalar/steps.h"

namespace text::scalar {

std::uint64_t count_equal(std::string_view text, std::string_view word) noexcept {
  std::uint64_t count = 0;
  const char* entry = bytes_of(text);
  const char* const end = entry + text.size();
  for (;;) {
    const char* const stop = find_space(entry, end);
    const auto size = static_cast<std::size_t>(stop - entry);
    if (size == word.size() && std::string_view(entry, size) == word) ++count;
    if (stop == end) return count;
    entry = stop + 1;
  }
}

}  // namespace text::scalar
