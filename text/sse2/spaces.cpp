// This file implements the space finder of the word list with SSE2: the
// spaces of a window at once, handed out one by one from a bit mask.
#include "text/sse2/kernels.h"
#include "text/sse2/window.h"

namespace text::sse2 {

const char* next_space(SpaceScan& scan) noexcept {
  for (;;) {
    if (scan.pending != 0) {
      const char* const space = scan.block + __builtin_ctzll(scan.pending);
      scan.pending &= scan.pending - 1;
      return space;
    }
    if (static_cast<std::size_t>(scan.end - scan.scanned) < window_size) break;
    scan.pending = spaces_of(Window(scan.scanned));
    scan.block = scan.scanned;
    scan.scanned += window_size;
  }
  return scalar::next_space(scan);
}

}  // namespace text::sse2
