// Fuzz target: the deletion of a set of characters, each wider
// implementation against the scalar one. The first byte tells how many of
// the next bytes, made ASCII, are the set; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/scalar_and_fast.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Up to 24 characters: past the eight that some implementations compare
  // each window with, so that a larger set's way is fuzzed too.
  const std::size_t set_size = data[0] % 25;
  if (size < 1 + set_size) return 0;
  text::CharacterSet set;
  for (std::size_t k = 0; k < set_size; ++k) set.add(static_cast<char>(data[1 + k] & 0x7F));
  const std::string input(reinterpret_cast<const char*>(data) + 1 + set_size, size - 1 - set_size);

  std::string expected = input;
  fuzz::scalar().delete_characters(expected, set);
  for (const text::Implementation* fast : fuzz::fast()) {
    std::string text = input;
    fast->delete_characters(text, set);
    if (text != expected) fuzz::disagree(fast, "other text left");
  }
  return 0;
}
