// Fuzz target: strict UTF-8 reading with line ends unified. The reference
// decoder decides whether the bytes are accepted, where the first
// ill-formed sequence starts, and which code points the text holds; any
// disagreement of an implementation, scalar or wider, aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/reference_utf8.h"
#include "text/implementations.h"

namespace {

[[noreturn]] void disagree(const text::Implementation& implementation, const char* what, const std::string& input) {
  std::fprintf(stderr, "%.*s decoding disagrees with the reference: %s (input of %zu bytes)\n",
               static_cast<int>(implementation.name.size()), implementation.name.data(), what, input.size());
  std::abort();
}

void check(const text::Implementation& implementation, const std::string& input, const reference::Decoded& expected) {
  std::string bytes = input;
  const text::Utf8Result result = implementation.decode_in_place(bytes);

  if (result.ok() != expected.ok) {
    disagree(implementation, expected.ok ? "rejected valid text" : "accepted invalid text", input);
  }
  if (!expected.ok) {
    if (result.position != expected.error_position) disagree(implementation, "error at another position", input);
    return;
  }
  if (bytes.size() > input.size()) disagree(implementation, "text grew", input);
  // The result is UTF-8 again, without any CR, and holds the same code
  // points; equal code points mean equal bytes.
  const reference::Decoded got = reference::decode(bytes, false);
  if (!got.ok) disagree(implementation, "produced invalid UTF-8", input);
  if (got.code_points != expected.code_points) disagree(implementation, "other code points", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const reference::Decoded expected = reference::decode(input, true);
  for (const text::Implementation* implementation : text::implementations()) {
    if (implementation->runs_here()) check(*implementation, input, expected);
  }
  return 0;
}
