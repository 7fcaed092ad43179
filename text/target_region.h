// This file defines the brackets around the code of an implementation that
// uses instructions the whole program may not have: every function defined
// between LICZNIK_TARGET_REGION("avx2,...") and LICZNIK_END_TARGET_REGION
// is compiled for them, as if each carried the target attribute (GCC's
// target pragma, clang's attribute pragma), and the rest of the program
// stays as it was built. Such functions run only once the processor has
// been found to have those instructions (text/processor.h).
#pragma once

#define LICZNIK_PRAGMA(text) _Pragma(#text)
#if defined(__clang__)
#define LICZNIK_TARGET_REGION(features) \
  LICZNIK_PRAGMA(clang attribute push(__attribute__((target(features))), apply_to = function))
#define LICZNIK_END_TARGET_REGION LICZNIK_PRAGMA(clang attribute pop)
#else
#define LICZNIK_TARGET_REGION(features) LICZNIK_PRAGMA(GCC push_options) LICZNIK_PRAGMA(GCC target(features))
#define LICZNIK_END_TARGET_REGION LICZNIK_PRAGMA(GCC pop_options)
#endif
