// This file chooses, when the program is built, the implementation of the
// text algorithms that it uses: the SSE2 one where the build has it, else
// the plain one. It also lists every implementation built, for the tests.
#include "text/implementations.h"

#include <array>

#include "text/scalar/kernels.h"
#if defined(LICZNIK_SSE2)
#include "text/sse2/kernels.h"
#endif

namespace text {
namespace {

#if defined(LICZNIK_SSE2)
namespace chosen = sse2;
#else
namespace chosen = scalar;
#endif

constexpr std::array built = {
    Implementation{
        .name = "plain",
        .decode_in_place = scalar::decode_in_place,
        .delete_characters = scalar::delete_characters,
        .next_space = scalar::next_space,
        .count_equal = scalar::count_equal,
        .write_bracketed = scalar::write_bracketed,
    },
#if defined(LICZNIK_SSE2)
    Implementation{
        .name = "sse2",
        .decode_in_place = sse2::decode_in_place,
        .delete_characters = sse2::delete_characters,
        .next_space = sse2::next_space,
        .count_equal = sse2::count_equal,
        .write_bracketed = sse2::write_bracketed,
    },
#endif
};

}  // namespace

std::span<const Implementation> implementations() noexcept { return built; }

Utf8Result decode_in_place(std::string& bytes) { return chosen::decode_in_place(bytes); }

void delete_characters(std::string& text, const CharacterSet& set) { chosen::delete_characters(text, set); }

const char* next_space(SpaceScan& scan) noexcept { return chosen::next_space(scan); }

std::uint64_t count_equal(const WordList& list, std::string_view word) noexcept {
  return chosen::count_equal(list.text(), word);
}

void write_bracketed(const WordList& list, const TextSink& sink, std::size_t buffer_size) {
  chosen::write_bracketed(list.text(), sink, buffer_size);
}

}  // namespace text
