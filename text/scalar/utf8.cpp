// This file implements the scalar strict UTF-8 decoding with line ends
// unified: one character at a time.
#include "text/scalar/kernels.h"
#include "text/scalar/steps.h"

namespace text::scalar {

Utf8Result decode_in_place(std::string& bytes) {
  return decode_with(bytes, [](const std::uint8_t*, std::size_t, std::size_t&, std::size_t&) { return false; });
}

}  // namespace text::scalar
