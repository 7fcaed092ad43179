// This file implements the scalar space finder of the word list: the C
// library's memchr.
#include "text/scalar/kernels.h"
#include "text/scalar/steps.h"

namespace text::scalar {

const char* next_space(SpaceScan& scan) noexcept {
  const char* const space = find_space(scan.scanned, scan.end);
  scan.scanned = space == scan.end ? space : space + 1;
  return space;
}

}  // namespace text::scalar
