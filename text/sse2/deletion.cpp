// This file implements the deletion of a set of characters with SSE2: a
// window at a time, the runs of bytes between the deleted ones moved down
// whole.
#include "text/scalar/steps.h"
#include "text/sse2/kernels.h"
#include "text/sse2/window.h"

namespace text::sse2 {

// A bit mask tells which bytes of the window to delete, and the runs of
// bytes between those are moved down with 16-byte loads and stores. Every
// run, up to 64 bytes long, is moved with four of each, which is quicker
// than working out how many it needs: the bytes stored past the run's end
// are overwritten by what comes next. That is safe once 64 bytes or more
// have been deleted: the stores then end before the start of the run, so no
// byte still to be read is written over. Until then, a window with
// something to delete goes byte by byte, and one with nothing, while
// nothing has been deleted yet, stays as it is.
void delete_characters(std::string& text, const CharacterSet& set) {
  if (set.size() == 0) return;
  char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t read = 0;
  std::size_t write = 0;
  // Every window is compared with eight characters; a smaller set repeats
  // its first one.
  __m128i wanted[CharacterSet::capacity];
  for (std::size_t k = 0; k < CharacterSet::capacity; ++k) wanted[k] = _mm_set1_epi8(set[k < set.size() ? k : 0]);
  const auto to_delete = [&wanted](__m128i bytes) {
    const auto equal = [&bytes, &wanted](std::size_t k) { return _mm_cmpeq_epi8(bytes, wanted[k]); };
    return _mm_or_si128(_mm_or_si128(_mm_or_si128(equal(0), equal(1)), _mm_or_si128(equal(2), equal(3))),
                        _mm_or_si128(_mm_or_si128(equal(4), equal(5)), _mm_or_si128(equal(6), equal(7))));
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

}  // namespace text::sse2
