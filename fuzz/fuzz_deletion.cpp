// Fuzz target: the deletion of a set of characters, each fast
// implementation against the plain one. The first byte tells how many of
// the next bytes, made ASCII, are the set; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/plain_and_fast.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t set_size = data[0] % (text::CharacterSet::capacity + 1);
  if (size < 1 + set_size) return 0;
  text::CharacterSet set;
  for (std::size_t k = 0; k < set_size; ++k) set.add(static_cast<char>(data[1 + k] & 0x7F));
  const std::string input(reinterpret_cast<const char*>(data) + 1 + set_size, size - 1 - set_size);

  std::string expected = input;
  fuzz::plain().delete_characters(expected, set);
  for (const text::Implementation& fast : fuzz::fast()) {
    std::string text = input;
    fast.delete_characters(text, set);
    if (text != expected) fuzz::disagree(fast, "other text left");
  }
  return 0;
}
