// This file gathers the windowed kernels, for an implementation's unit to
// compile with its Window, and the implementation made of them.
#pragma once

#include "text/windowed/bracketed.h"
#include "text/windowed/count.h"
#include "text/windowed/deletion.h"
#include "text/windowed/spaces.h"
#include "text/windowed/utf8.h"

namespace text::windowed {
namespace {

// The implementation made of the windowed kernels with `Window`. Only ever
// evaluated while compiling, for an implementation's constant.
template <typename Window>
consteval Implementation implementation_with(std::string_view name, bool (*runs_here)() noexcept) {
  return {
      .name = name,
      .runs_here = runs_here,
      .decode_in_place = decode_in_place<Window>,
      .decode_part = decode_part<Window>,
      .delete_characters = delete_characters<Window>,
      .next_space = next_space<Window>,
      .count_equal = count_equal<Window>,
      .write_bracketed = write_bracketed<Window>,
  };
}

}  // namespace
}  // namespace text::windowed
