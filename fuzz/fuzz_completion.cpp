// Fuzz target: the completion of a word from the word list. The first byte
// says how many of the following bytes are typed; the rest is the text.
// The entries offered must be exactly the distinct entries, found by
// walking the list one by one, that begin with the typed bytes, sorted;
// the two bounding entries must share what all of them share, and be two
// exactly when there are several.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/reference_entries.h"
#include "text/word_completion.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "word completion check failed: %s\n", what);
  std::abort();
}

// The distinct entries that begin with `typed`, sorted.
std::vector<std::string> reference_entries(std::string_view text, std::string_view typed) {
  std::set<std::string> found;
  for (std::string& entry : reference::entries_of(text)) {
    if (entry.starts_with(typed)) found.insert(std::move(entry));
  }
  return {found.begin(), found.end()};
}

std::size_t common_length(const std::vector<std::string>& entries) {
  if (entries.empty()) return 0;
  std::size_t length = entries.front().size();
  for (const std::string& entry : entries) {
    const auto [differs, ignored] = std::mismatch(entries.front().begin(), entries.front().begin() + static_cast<std::ptrdiff_t>(length),
                                                  entry.begin(), entry.end());
    length = static_cast<std::size_t>(differs - entries.front().begin());
  }
  return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t typed_size = std::min<std::size_t>(data[0] % 8, bytes.size());
  const std::string_view typed = bytes.substr(0, typed_size);
  const std::string_view text = bytes.substr(typed_size);

  const text::WordList list = text::split(text);
  const std::vector<std::string> all = text::entries_beginning_with(list, typed, SIZE_MAX).entries;
  if (all != reference_entries(text, typed)) fail("entries differ from the list walked one by one");
  // A listing cut at a limit keeps that many of them and says so.
  const std::size_t limit = data[0] / 8;
  const text::EntriesFound cut = text::entries_beginning_with(list, typed, limit);
  if (cut.entries.size() != std::min(limit, all.size()) || cut.more != (all.size() > limit)) fail("wrong cut of a listing");
  for (const std::string& entry : cut.entries) {
    if (!std::binary_search(all.begin(), all.end(), entry)) fail("a listed entry is no candidate");
  }
  const std::vector<std::string> bounding = text::bounding_entries(list, typed);
  if (bounding.size() != std::min<std::size_t>(all.size(), 2)) fail("wrong number of bounding entries");
  for (const std::string& entry : bounding) {
    if (!std::binary_search(all.begin(), all.end(), entry)) fail("a bounding entry is no candidate");
  }
  if (!all.empty() && common_length(bounding) != common_length(all)) fail("bounding entries share another prefix");
  return 0;
}
