// This file declares what the processor, with the operating system's
// support for its wider registers, runs beyond the x86-64 base: the
// instruction sets that the wider implementations of text/ need.
#pragma once

namespace text {

struct InstructionSets {
  bool avx2 = false;    // AVX2, BMI1 and POPCNT, with the YMM registers saved by the system
  bool avx512 = false;  // AVX-512 F, BW, VBMI and VBMI2, and BMI2, with the ZMM and mask registers saved
};

// Asked of the processor once (CPUID and XGETBV); none on other processors.
InstructionSets instruction_sets() noexcept;

}  // namespace text
