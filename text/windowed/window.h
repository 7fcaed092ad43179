// This file defines what the windowed kernels of text/windowed/ ask of a
// window, the 64 bytes that each implementation looks at in one step, and
// the helpers they share.
//
// Each implementation (text/sse2/, text/avx2/, text/avx512/) defines a
// Window of its own: made from 64 bytes at any address, it writes them back
// with store(to), and window.mask(test) gives one bit per byte, lowest byte
// first, for the bytes that `test` accepts. `test` is a generic lambda: it
// gets the window's bytes one register at a time, compares them with `==`,
// `<` and `>` against a byte value (as signed bytes: 80..FF are -128..-1),
// and joins the results with `|`, `&` and `~`.
//
// The windowed headers are compiled once by each implementation's unit, for
// its instruction set, with its Window: they sit in an unnamed namespace so
// that no two units share a copy, and the linker can never take one unit's
// copy for another's.
#pragma once

#include "text/windowed/common.h"

namespace text::windowed {
namespace {

constexpr std::size_t window_size = 64;

// The spaces of a window.
template <typename Window>
std::uint64_t spaces_of(const Window& window) noexcept {
  return window.mask([](auto bytes) { return bytes == ' '; });
}

}  // namespace
}  // namespace text::windowed
