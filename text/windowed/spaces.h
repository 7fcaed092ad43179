// This file defines the windowed space finder of the word list: the spaces
// of a window at once, handed out one by one from a bit mask.
#pragma once

#include "text/windowed/common.h"
#include "text/windowed/window.h"

namespace text::windowed {
namespace {

template <typename Window>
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

}  // namespace
}  // namespace text::windowed
