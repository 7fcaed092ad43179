// This file compiles the windowed kernels with the AVX2 window, for the
// processors that have AVX2 (text/processor.h).
#include "text/windowed/common.h"

#include <immintrin.h>

#include "text/processor.h"
#include "text/target_region.h"

LICZNIK_TARGET_REGION("avx2,bmi,popcnt")
#include "text/avx2/window.h"
#include "text/windowed/kernels.h"
LICZNIK_END_TARGET_REGION

namespace text::avx2 {

constinit const Implementation implementation =
    windowed::implementation_with<Window>("avx2", []() noexcept { return instruction_sets().avx2; });

}  // namespace text::avx2
