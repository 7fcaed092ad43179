// This file compiles the windowed kernels with the SSE2 window: the
// implementation that every x86-64 processor runs.
#include "text/windowed/common.h"

#include "text/sse2/window.h"
#include "text/windowed/kernels.h"

namespace text::sse2 {

constinit const Implementation implementation =
    windowed::implementation_with<Window>("sse2", []() noexcept { return true; });

}  // namespace text::sse2
