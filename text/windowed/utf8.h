// This file defines the windowed strict UTF-8 decoding with line ends
// unified: runs of common text a window at a time, the rest one character
// at a time by the scalar step.
#pragma once

#include "text/windowed/common.h"

#include "text/windowed/window.h"

namespace text::windowed {
namespace {

// How many bytes from the start of the window are well-formed UTF-8 that
// needs no change, judged from the window alone: ASCII other than CR,
// two-byte sequences (lead C2..DF, then one continuation byte), which is
// all that Latin-script text, Polish included, is made of, and three-byte
// sequences whose lead allows any continuation bytes (E1..EC, EE, EF: the
// rest of the Basic Multilingual Plane, typographic quotes and dashes
// among it). It stops before the first byte that is anything else (a CR,
// another sequence, a fault) and before a sequence that the window cuts.
template <typename Window>
std::size_t common_prefix(const Window& window) noexcept {
  // As signed bytes: 80..BF are -128..-65, C2..DF are -62..-33, E1..EF
  // are -31..-17 and ED is -19.
  const std::uint64_t non_ascii = window.mask([](auto bytes) { return bytes < 0; });
  const std::uint64_t continuations = window.mask([](auto bytes) { return bytes < -64; });
  const std::uint64_t two_byte_leads = window.mask([](auto bytes) { return (bytes > -63) & (bytes < -32); });
  const std::uint64_t three_byte_leads =
      window.mask([](auto bytes) { return (bytes > -32) & (bytes < -16) & ~(bytes == -19); });
  const std::uint64_t carriage_returns = window.mask([](auto bytes) { return bytes == '\r'; });
  // A byte is out of place when it is a CR, a non-ASCII byte of another
  // kind, a continuation where no lead calls for one, or anything else
  // where one does.
  const std::uint64_t leads = two_byte_leads | three_byte_leads;
  const std::uint64_t called_for = (leads << 1) | (three_byte_leads << 2);
  const std::uint64_t out_of_place =
      carriage_returns | (non_ascii & ~(continuations | leads)) | (continuations ^ called_for);
  std::size_t taken = out_of_place == 0 ? window_size : static_cast<std::size_t>(__builtin_ctzll(out_of_place));
  // Everything before that place is in order but the last sequence, which
  // may be cut short by it: then it is left out.
  const std::uint64_t leads_before = taken == window_size ? leads : leads & ((std::uint64_t{1} << taken) - 1);
  if (leads_before != 0) {
    const auto last = static_cast<std::size_t>(63 - __builtin_clzll(leads_before));
    const std::size_t length = ((three_byte_leads >> last) & 1U) != 0 ? 3 : 2;
    if (last + length > taken) taken = last;
  }
  return taken;
}

// One pass over the bytes: runs of common text are checked a window at a
// time with a few vector operations and moved with one window store; whatever
// stops a run (a line end, a longer sequence, a fault) goes through the
// scalar step, which applies every rule and tells where and why a fault is.
// So do the last bytes.
template <typename Window>
Utf8Result decode_part(char* bytes, std::size_t available, bool complete, Utf8Progress& progress) {
  return scalar::decode_part_with(bytes, available, complete, progress, [](std::uint8_t* data, std::size_t size,
                                                                           std::size_t& read, std::size_t& write) {
    if (size - read < window_size) return false;
    const Window window(data + read);
    const std::size_t taken = common_prefix(window);
    // Once a line end has shrunk the text, the window is stored whole: the
    // bytes past the taken prefix land where later bytes will be written,
    // but must not land on bytes still to be read. That holds when the
    // whole window is taken, and when a window or more has been removed
    // (write + 64 <= read); else the taken bytes are moved one by one.
    const std::size_t removed = read - write;
    if (removed == 0) {
      // Nothing has moved yet: the bytes are already where they belong.
    } else if (taken == window_size || removed >= window_size) {
      window.store(data + write);
    } else {
      for (std::size_t k = 0; k < taken; ++k) data[write + k] = data[read + k];
    }
    read += taken;
    write += taken;
    return taken == window_size;
  });
}

template <typename Window>
Utf8Result decode_in_place(std::string& bytes) {
  return scalar::decode_whole(bytes, decode_part<Window>);
}

}  // namespace
}  // namespace text::windowed
