// This file declares the console facility: `print` and `input`, the only
// way the dialogue talks to the user, and the process-wide console set-up.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// Sets up the standard streams once, before anything is written: an
// interrupt (Ctrl+C) or another terminating signal at any moment ends the
// run with `failure_status` after a one-line diagnostic, with the terminal
// as it was at the start; a stop (Ctrl+Z) leaves the terminal without
// colour until the run goes on; a reader that went away, or a file size
// limit, gives a write error rather than a silent death; and large output
// gets large pipe buffers.
void set_up_streams(int failure_status);

// Receives a text piece by piece, in order.
using TextSink = std::function<void(std::string_view piece)>;

// Writes a text of its own in pieces to the sink it is given, each of
// about `piece_size` bytes and none ending inside a character. A text too
// large to be built whole before it is printed goes to `print` this way.
using PieceWriter = std::function<void(const TextSink& sink, std::size_t piece_size)>;

// A text whose bytes stay where they are, unchanged, until the process
// ends: its memory is neither written nor given back again. A pipe may
// then be handed its pages instead of a copy of them, to be read after the
// run if need be.
struct LastingText {
  std::string_view text;
};

// What `print` does with each kind of value it takes.
void write_value(std::string_view text);
void write_value(const PieceWriter& writer);
void write_value(LastingText text);
void write_line_end();

// Writes each value, a text or the pieces of a writer, one space between
// neighbours, then a line feed. Output is buffered; `input` and `flush` send it on.
template <typename... Values>
void print(const Values&... values) {
  static_assert(sizeof...(Values) >= 1 && sizeof...(Values) <= 3, "print takes one to three values");
  bool first = true;
  const auto write_one = [&first](const auto& value) {
    if (!first) write_value(std::string_view(" "));
    first = false;
    write_value(value);
  };
  (write_one(values), ...);
  write_line_end();
}

// How much a Tab asks of a completer. `common_prefix`: enough candidates
// to extend the line by what they all begin with, and to tell one from
// several; any subset with the same common prefix that holds two
// candidates whenever there are several will do, so that a completer over
// a large text need not gather them all. `listing`: the candidates to be
// listed, at most `listing_limit` of them.
enum class Wanted { common_prefix, listing };

// A listing never holds more candidates than this, whatever the text:
// gathering millions of words to list them would hold up the prompt and
// fill the memory, and no one reads that many.
inline constexpr std::size_t listing_limit = 10000;

// What a completer offers for one Tab.
struct Offered {
  // Whole lines that could replace the line typed so far, distinct and in
  // the order in which they are listed.
  std::vector<std::string> lines;
  // Other candidates exist beyond `lines`: a listing stopped at
  // `listing_limit`.
  bool more = false;
};

// What Tab offers at a prompt.
struct Completer {
  std::function<Offered(std::string_view typed, Wanted wanted)> offer;
  // The lines are paths: a listing shows each by its last part, after the
  // last separator, as shells list file names.
  bool paths = false;

  explicit operator bool() const noexcept { return static_cast<bool>(offer); }
};

// Writes the prompt, flushes all output, and reads one line from standard
// input. When standard input and standard output are both terminals, the
// line is edited as in the user's shell, and Tab completes it from
// `complete`; otherwise it is read as the bytes come. The line ends at LF,
// CR LF or a lone CR and is returned without its terminator, byte for byte
// as typed. Throws GeneralFailure at the end of input with nothing read,
// and on a read or write error.
std::string input(std::string_view prompt, const Completer& complete = {});

// Sends all buffered output on. Throws GeneralFailure on a write error.
void flush();

// Runs `command` with the system's command interpreter, as std::system
// does, with output flushed before. Its result does not matter, but an
// interrupt that ended it ends the run: then it throws GeneralFailure.
void run_command(const char* command);

// Writes the diagnostic line of the general failure path to standard error,
// after sending on what output is still buffered. The terminal gets back
// the modes it had at the start, and when standard output is a terminal,
// its colours are reset first, so that it is not left coloured.
void report_failure(std::string_view what) noexcept;

}  // namespace console
