// This file implements the scalar strict UTF-8 decoding with line ends
// unified: one character at a time.
#include "text/scalar/kernels.h"
#include "text/scalar/steps.h"

namespace text::scalar {

Utf8Result decode_part(char* data, std::size_t available, bool complete, Utf8Progress& progress) {
  return decode_part_with(data, available, complete, progress,
                          [](const std::uint8_t*, std::size_t, std::size_t&, std::size_t&) { return false; });
}

Utf8Result decode_in_place(std::string& bytes) { return decode_whole(bytes, decode_part); }

}  // namespace text::scalar
