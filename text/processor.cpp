// This file asks an x86-64 processor which instruction sets it has (CPUID)
// and whether the operating system saves the registers they use when it
// switches tasks (XGETBV): an instruction set whose registers the system
// does not save may not be used, whatever the processor has.
#include "text/processor.h"

#if defined(__x86_64__)
#include <cpuid.h>

#include <cstdint>
#endif

namespace text {

#if defined(__x86_64__)
namespace {

bool bit(unsigned value, unsigned number) noexcept { return ((value >> number) & 1U) != 0; }

// The state components that the system saves (XCR0). XGETBV itself exists
// only where CPUID says OSXSAVE, which the caller checks first.
std::uint64_t saved_state() noexcept {
  unsigned low = 0;
  unsigned high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (std::uint64_t{high} << 32) | low;
}

InstructionSets ask() noexcept {
  InstructionSets sets;
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return sets;
  const bool osxsave = bit(ecx, 27);
  const bool avx = bit(ecx, 28);
  const bool popcnt = bit(ecx, 23);
  if (!osxsave || !avx || !popcnt) return sets;
  const std::uint64_t state = saved_state();
  constexpr std::uint64_t sse_and_ymm = 0x6;            // XMM, upper halves of YMM
  constexpr std::uint64_t zmm_and_masks = 0xE0;         // opmask, upper halves of ZMM0-15, ZMM16-31
  if ((state & sse_and_ymm) != sse_and_ymm) return sets;
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return sets;
  const bool bmi1 = bit(ebx, 3);
  sets.avx2 = bit(ebx, 5) && bmi1;
  const bool avx512f = bit(ebx, 16);
  const bool avx512bw = bit(ebx, 30);
  const bool avx512vbmi = bit(ecx, 1);
  const bool avx512vbmi2 = bit(ecx, 6);
  const bool bmi2 = bit(ebx, 8);
  sets.avx512 = sets.avx2 && (state & zmm_and_masks) == zmm_and_masks && avx512f && avx512bw && avx512vbmi &&
                avx512vbmi2 && bmi2;
  return sets;
}

}  // namespace

InstructionSets instruction_sets() noexcept {
  static const InstructionSets sets = ask();
  return sets;
}
#else
InstructionSets instruction_sets() noexcept { return {}; }
#endif

}  // namespace text
