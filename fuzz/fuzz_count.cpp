// Fuzz target: the count of the entries equal to a word, each wider
// implementation against the scalar one. The first byte tells how many of
// the next bytes are the word; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/scalar_and_fast.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Up to 20 bytes: past the 16 that a fast count may take at once.
  const std::size_t word_size = data[0] % 21;
  if (size < 1 + word_size) return 0;
  const std::string_view word(reinterpret_cast<const char*>(data) + 1, word_size);
  const std::string_view text(word.data() + word_size, size - 1 - word_size);

  const std::uint64_t expected = fuzz::scalar().count_equal(text, word);
  for (const text::Implementation* fast : fuzz::fast()) {
    if (fast->count_equal(text, word) != expected) fuzz::disagree(fast, "other count");
  }
  return 0;
}
