// Fuzz target: the entries of the word list, each wider space finder against
// the scalar one.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/scalar_and_fast.h"

namespace {

std::vector<std::string_view> entries_of(std::string_view text, text::SpaceFinder find) {
  std::vector<std::string_view> entries;
  for (const std::string_view entry : text::WordList(text, find)) entries.push_back(entry);
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> expected = entries_of(text, fuzz::scalar().next_space);
  for (const text::Implementation* fast : fuzz::fast()) {
    // The same views of the same text: equal places, not only equal bytes.
    const std::vector<std::string_view> entries = entries_of(text, fast->next_space);
    if (entries.size() != expected.size()) fuzz::disagree(fast, "other number of entries");
    for (std::size_t k = 0; k < entries.size(); ++k) {
      if (entries[k].data() != expected[k].data() || entries[k].size() != expected[k].size()) {
        fuzz::disagree(fast, "other entry");
      }
    }
  }
  return 0;
}
