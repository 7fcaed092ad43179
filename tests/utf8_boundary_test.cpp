// Tests of console::character_boundary: where the console may cut UTF-8
// text, a piece converted for a Windows console or a completed prefix of
// names, without cutting a character.
#include "console/utf8_boundary.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

struct BoundaryCase {
  const char* what;
  std::string text;
  std::size_t at;
  std::size_t boundary;
};

const BoundaryCase boundary_cases[] = {
    {.what = "ASCII", .text = "abc", .at = 1, .boundary = 1},
    {.what = "the start", .text = "ż", .at = 0, .boundary = 0},
    {.what = "the end", .text = "aż", .at = 3, .boundary = 3},
    {.what = "past the end", .text = "aż", .at = 7, .boundary = 3},
    {.what = "before a two-byte letter", .text = "aż", .at = 1, .boundary = 1},
    {.what = "inside a two-byte letter", .text = "aż", .at = 2, .boundary = 1},
    {.what = "inside a three-byte sign, after its lead", .text = "a€", .at = 2, .boundary = 1},
    {.what = "inside a three-byte sign, before its last byte", .text = "a€", .at = 3, .boundary = 1},
    {.what = "inside a four-byte character, at its last byte", .text = "a\xF0\x9F\x98\x80", .at = 4, .boundary = 1},
    {.what = "after a four-byte character", .text = "\xF0\x9F\x98\x80" "b", .at = 4, .boundary = 4},
    // Bytes that are not UTF-8 are cut where asked, not searched further.
    {.what = "a run of continuation bytes", .text = "a\x80\x80\x80\x80\x80", .at = 5, .boundary = 5},
    {.what = "continuation bytes from the start", .text = "\x80\x80", .at = 1, .boundary = 1},
};

TEST(CharacterBoundaryTest, NeverCutsACharacter) {
  for (const BoundaryCase& test_case : boundary_cases) {
    SCOPED_TRACE(test_case.what);
    EXPECT_EQ(console::character_boundary(test_case.text, test_case.at), test_case.boundary);
  }
}

}  // namespace
