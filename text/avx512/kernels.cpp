// This file compiles the windowed kernels with the AVX-512 window, and the
// AVX-512 deletion, for the processors that have AVX-512 BW, VBMI and VBMI2
// and BMI2 (text/processor.h).
#include "text/windowed/common.h"

#include <immintrin.h>

#include "text/processor.h"
#include "text/target_region.h"

LICZNIK_TARGET_REGION("avx512f,avx512bw,avx512vbmi,avx512vbmi2,avx2,bmi,bmi2,popcnt")
#include "text/avx512/deletion.h"
#include "text/avx512/window.h"
#include "text/windowed/kernels.h"
LICZNIK_END_TARGET_REGION

namespace text::avx512 {

// The windowed kernels, but for the deletion, which compresses.
constinit const Implementation implementation = [] {
  Implementation kernels =
      windowed::implementation_with<Window>("avx512", []() noexcept { return instruction_sets().avx512; });
  kernels.delete_characters = delete_characters;
  return kernels;
}();

}  // namespace text::avx512
