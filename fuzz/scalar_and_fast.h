// This file defines what the fuzz targets that hold each wider
// implementation of a text algorithm against the scalar one share: the
// scalar implementation, the wider ones that this processor runs, and the
// way a disagreement ends the run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "text/implementations.h"

namespace fuzz {

inline const text::Implementation& scalar() { return *text::implementations().front(); }

// Every implementation but the scalar one that this processor runs; none
// in a build of the scalar implementations only. Those it does not run are
// named once, on the first call, so that a short list is never mistaken
// for a full one.
inline const std::vector<const text::Implementation*>& fast() {
  static const std::vector<const text::Implementation*> running = [] {
    std::vector<const text::Implementation*> list;
    for (const text::Implementation* implementation : text::implementations().subspan(1)) {
      if (implementation->runs_here()) {
        list.push_back(implementation);
      } else {
        std::fprintf(stderr, "skipped: this processor does not run the %.*s implementation\n",
                     static_cast<int>(implementation->name.size()), implementation->name.data());
      }
    }
    return list;
  }();
  return running;
}

[[noreturn]] inline void disagree(const text::Implementation* fast, const char* what) {
  std::fprintf(stderr, "%.*s disagrees with scalar: %s\n", static_cast<int>(fast->name.size()), fast->name.data(),
               what);
  std::abort();
}

}  // namespace fuzz
