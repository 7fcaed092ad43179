// This file defines the fixture that runs a test once for every
// implementation of the text algorithms that the build has, the scalar one
// and the wider ones alike. An implementation that this processor does not
// run is skipped, and says so, so that a skip is never taken for a pass.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "text/implementations.h"

namespace text {

// Names the implementation in a failure's parameter line.
inline void PrintTo(const Implementation* implementation, std::ostream* out) { *out << implementation->name; }

}  // namespace text

class EveryImplementation : public testing::TestWithParam<const text::Implementation*> {
 protected:
  void SetUp() override {
    if (!implementation().runs_here()) {
      GTEST_SKIP() << "this processor does not run the " << implementation().name << " implementation";
    }
  }

  static const text::Implementation& implementation() { return *GetParam(); }
};

// The implementation's name, at the end of each test's name.
inline std::string implementation_name(const testing::TestParamInfo<const text::Implementation*>& parameter) {
  return std::string(parameter.param->name);
}

// Runs the tests of `suite`, a fixture derived from EveryImplementation,
// for every implementation.
#define INSTANTIATE_FOR_EVERY_IMPLEMENTATION(suite) \
  INSTANTIATE_TEST_SUITE_P(Every, suite, testing::ValuesIn(text::implementations()), implementation_name)
