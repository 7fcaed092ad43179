// Tests of console::last_colour: which colour a text leaves in force, as
// the output notes it for a stop and the line editor draws it again.
#include "console/colour_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct LastColourCase {
  std::string text;
  std::string colour;
};

const LastColourCase last_colour_cases[] = {
    {"", ""},
    {"Ala ma kota", ""},
    {"\x1b[1;37;41m BŁĄD: ", "\x1b[1;37;41m"},
    {"\x1b[1;31;40mNazwa\x1b[0m", "\x1b[0m"},
    {"\x1b[m", "\x1b[m"},
    {"\x1b[38;5;208mpomarańcz", "\x1b[38;5;208m"},
    // Another control sequence after the colour leaves it in force.
    {"\x1b[1;30;40m==\x1b[2K", "\x1b[1;30;40m"},
    // What is no whole sequence is not one.
    {"\x1b[1;32;40mWyraz\x1b[1", "\x1b[1;32;40m"},
    {"\x1b[1;32;40m\x1b", "\x1b[1;32;40m"},
    {"\x1b(0m", ""},
    {"\x1b[1\n;31m", ""},
    {"\x1b[", ""},
};

TEST(LastColourTest, IsTheLastWholeColourSequence) {
  for (const LastColourCase& row : last_colour_cases) {
    SCOPED_TRACE(testing::PrintToString(row.text));
    EXPECT_EQ(console::last_colour(row.text), row.colour);
  }
}

}  // namespace
