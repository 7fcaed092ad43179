// This file defines what the fuzz targets that hold each fast
// implementation of a text algorithm against the plain one share: the plain
// implementation, the fast ones, and the way a disagreement ends the run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "text/implementations.h"

namespace fuzz {

inline const text::Implementation& plain() { return text::implementations().front(); }

// Every implementation but the plain one; none in a build of the plain
// implementations only.
inline std::span<const text::Implementation> fast() { return text::implementations().subspan(1); }

[[noreturn]] inline void disagree(const text::Implementation& fast, const char* what) {
  std::fprintf(stderr, "%.*s disagrees with plain: %s\n", static_cast<int>(fast.name.size()), fast.name.data(), what);
  std::abort();
}

}  // namespace fuzz
