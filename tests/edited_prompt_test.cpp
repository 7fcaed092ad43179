// Tests of console::split_for_editing: which part of a prompt the line
// editor draws, and which of its bytes take no column.
#include "console/edited_prompt.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SplitCase {
  std::string prompt;
  std::string earlier;
  std::string last_line;  // hidden parts between { and }
};

const SplitCase split_cases[] = {
    {.prompt = "Wpisz wyraz: ", .earlier = "", .last_line = "Wpisz wyraz: "},
    {.prompt = "", .earlier = "", .last_line = ""},
    {.prompt = "\n\nPodaj nazwę.\nPlik: ", .earlier = "\n\nPodaj nazwę.\n", .last_line = "Plik: "},
    {.prompt = "jeden\n", .earlier = "jeden\n", .last_line = ""},
    // The colour set on an earlier line is still in force on the last one.
    {.prompt = "\x1b[1;33;40mCoś.\n\nNaciśnik ENTER...\x1b[0m",
     .earlier = "\x1b[1;33;40mCoś.\n\n",
     .last_line = "{\x1b[1;33;40m}Naciśnik ENTER...{\x1b[0m}"},
    // A reset on an earlier line leaves none in force.
    {.prompt = "\x1b[31mA\x1b[0m\nB: ", .earlier = "\x1b[31mA\x1b[0m\n", .last_line = "B: "},
    {.prompt = "\x1b[31mA\x1b[m\nB: ", .earlier = "\x1b[31mA\x1b[m\n", .last_line = "B: "},
    // Every control sequence of the last line is hidden, colours or not.
    {.prompt = "\x1b[1mA\x1b[2KB\x1b[0m", .earlier = "", .last_line = "{\x1b[1m}A{\x1b[2K}B{\x1b[0m}"},
    // What is no whole sequence stays as it is.
    {.prompt = "A\x1b", .earlier = "", .last_line = "A\x1b"},
    {.prompt = "A\x1b[1", .earlier = "", .last_line = "A\x1b[1"},
    {.prompt = "A\x1bx", .earlier = "", .last_line = "A\x1bx"},
};

TEST(EditedPromptTest, SplitsAtTheLastLineAndHidesSequences) {
  for (const SplitCase& row : split_cases) {
    const console::EditedPrompt split = console::split_for_editing(row.prompt, '{', '}');
    EXPECT_EQ(split.earlier, row.earlier) << row.prompt;
    EXPECT_EQ(split.last_line, row.last_line) << row.prompt;
  }
}

}  // namespace
