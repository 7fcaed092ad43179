// Fuzz target: the bracketed form of the word list, each wider
// implementation against the scalar one, with a buffer small enough for its
// end to fall anywhere. The first byte sets the buffer's size; the rest,
// when it is valid UTF-8 as the text of a file read is, is the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/scalar_and_fast.h"
#include "fuzz/reference_utf8.h"

namespace {

std::string form_of(const text::Implementation& implementation, std::string_view text, std::size_t buffer_size) {
  std::string form;
  implementation.write_bracketed(text, [&form](std::string_view piece) { form.append(piece); }, buffer_size);
  return form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t buffer_size = 64 + data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (!reference::is_valid(text)) return 0;

  const std::string expected = form_of(fuzz::scalar(), text, buffer_size);
  for (const text::Implementation* fast : fuzz::fast()) {
    if (form_of(*fast, text, buffer_size) != expected) fuzz::disagree(fast, "other form");
  }
  return 0;
}
