// This file implements the scalar deletion of a set of characters: one byte
// at a time.
#include "text/scalar/kernels.h"
#include "text/scalar/steps.h"

namespace text::scalar {

void delete_characters(std::string& text, const CharacterSet& set) {
  text.resize(delete_from(text.data(), 0, text.size(), 0, set));
}

}  // namespace text::scalar
