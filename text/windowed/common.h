// This file gathers what the windowed kernels use from outside
// text/windowed/: an implementation's unit includes it before it opens its
// target region (text/target_region.h), so that these headers are compiled
// for the whole program's processor, not for the unit's instruction set.
// The windowed headers include nothing else from outside text/windowed/.
#pragma once

#include <emmintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "text/deletion.h"
#include "text/implementations.h"
#include "text/list_form.h"
#include "text/printable.h"
#include "text/scalar/kernels.h"
#include "text/scalar/steps.h"
#include "text/utf8.h"
#include "text/word_list.h"
