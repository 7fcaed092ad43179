// This file defines the windowed deletion of a set of characters: a window
// at a time, the runs of bytes between the deleted ones moved down whole.
#pragma once

#include "text/windowed/common.h"

#include "text/windowed/window.h"

namespace text::windowed {
namespace {

// Each window is compared with eight characters, a smaller set repeating
// its first one; a larger set, which the dialogue never asks for, goes to
// the scalar deletion.
constexpr std::size_t compared_characters = 8;

// A bit mask tells which bytes of the window to delete, and the runs of
// bytes between those are moved down with window stores. Every run, up to
// 64 bytes long, is moved with one store of a whole window read at its
// start, which is quicker than working out how many bytes it has: the
// bytes stored past the run's end are overwritten by what comes next. That
// is safe once 64 bytes or more have been deleted: the stores then end
// before the start of the run, so no byte still to be read is written over.
// Until then, a window with something to delete goes byte by byte, and one
// with nothing, while nothing has been deleted yet, stays as it is.
template <typename Window>
void delete_characters(std::string& text, const CharacterSet& set) {
  if (set.size() == 0) return;
  if (set.size() > compared_characters) {
    scalar::delete_characters(text, set);
    return;
  }
  char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t read = 0;
  std::size_t write = 0;
  std::array<char, compared_characters> wanted{};
  for (std::size_t k = 0; k < compared_characters; ++k) wanted[k] = set[k < set.size() ? k : 0];
  const auto to_delete = [wanted](auto bytes) {
    return ((bytes == wanted[0]) | (bytes == wanted[1])) | ((bytes == wanted[2]) | (bytes == wanted[3])) |
           ((bytes == wanted[4]) | (bytes == wanted[5])) | ((bytes == wanted[6]) | (bytes == wanted[7]));
  };
  // A run starts at most 63 bytes into the window and is read 64 bytes
  // long, so 128 bytes must follow the window's start.
  while (size - read >= 2 * window_size) {
    std::uint64_t deleted = Window(data + read).mask(to_delete);
    const std::size_t removed = read - write;
    if (removed < window_size) {
      if (deleted != 0 || removed != 0) {
        write = scalar::delete_from(data, read, read + window_size, write, set);
      } else {
        write += window_size;
      }
      read += window_size;
      continue;
    }
    std::size_t run_start = 0;  // in the window
    for (;;) {
      const std::size_t run_end = deleted != 0 ? static_cast<std::size_t>(__builtin_ctzll(deleted)) : window_size;
      Window(data + read + run_start).store(data + write);
      write += run_end - run_start;
      if (deleted == 0) break;
      run_start = run_end + 1;
      deleted &= deleted - 1;
    }
    read += window_size;
  }
  text.resize(scalar::delete_from(data, read, size, write, set));
}

}  // namespace
}  // namespace text::windowed
