// This file implements `print` and `input` over the platform's standard
// streams: one large output buffer, and line reading that never waits for
// more input than the line it returns.
#include "console/console.h"

#include <cstdlib>

#include "console/colour_sequence.h"
#include "console/line_reader.h"
#include "console/output_buffer.h"
#include "console/platform.h"
#include "errors/diagnostic_text.h"
#include "errors/general_failure.h"

namespace console {
namespace {

// Output goes out in writes of about this size: few system calls for a
// large text, and a pipe's reader gets full pieces.
constexpr std::size_t output_capacity = 1 << 20;

OutputBuffer& output() {
  static OutputBuffer buffer(platform::write_output, output_capacity);
  return buffer;
}

LineReader& standard_input() {
  static LineReader reader(platform::read_input);
  return reader;
}

// The colour in force after `text`, when `text` sets one. Only its end is
// looked at, so that a large text costs no more than a short one: the
// dialogue's own colours stand at the ends of the pieces it prints.
std::string_view colour_set_by(std::string_view text) noexcept {
  constexpr std::size_t looked_at = 64;
  if (text.size() > looked_at) text.remove_prefix(text.size() - looked_at);
  return last_colour(text);
}

// Keeps the colour that `text`, just written, leaves in force at a
// terminal.
void note_colour_of(std::string_view text) {
  if (platform::output_is_terminal()) {
    if (const std::string_view colour = colour_set_by(text); !colour.empty()) platform::note_colour(colour);
  }
}

}  // namespace

void set_up_streams(int failure_status) { platform::set_up_streams(failure_status); }

void write_value(std::string_view text) {
  output().put(text.data(), text.size());
  note_colour_of(text);
}

// A large lasting text goes out from where it lies, after what is
// buffered, as the platform can hand it on; a small one is buffered like
// any other.
void write_value(LastingText lasting) {
  const std::string_view text = lasting.text;
  if (text.size() < output_capacity / 2) {
    write_value(text);
    return;
  }
  flush();
  platform::write_lasting_output(text.data(), text.size());
  note_colour_of(text);
}

// A large text comes in pieces the size of the output buffer, which go out
// straight from the writer's own buffer.
void write_value(const PieceWriter& writer) {
  writer([](std::string_view piece) { output().put(piece.data(), piece.size()); }, output_capacity);
}

void write_line_end() { output().put("\n", 1); }

std::string input(std::string_view prompt, const Completer& complete) {
  std::string line;
  bool got_line = false;
  if (platform::edits_lines()) {
    flush();
    // The editor writes the prompt; its colour is in force all the same.
    if (const std::string_view colour = colour_set_by(prompt); !colour.empty()) platform::note_colour(colour);
    got_line = platform::read_edited_line(prompt, complete, line);
  } else {
    write_value(prompt);
    flush();
    got_line = standard_input().read_line(line);
  }
  if (!got_line) {
    throw errors::GeneralFailure("standardowe wejście się skończyło, zanim padła odpowiedź");
  }
  return line;
}

void flush() { output().flush(); }

void run_command(const char* command) {
  flush();
  if (platform::ended_by_interrupt(std::system(command))) {
    throw errors::GeneralFailure(std::string(errors::interrupted));
  }
}

void report_failure(std::string_view what) noexcept {
  // What was printed before the failure still reaches the user, and a
  // terminal is left neither in a colour nor in the modes of line editing.
  platform::restore_terminal();
  try {
    if (platform::output_is_terminal()) output().put("\x1b[0m", 4);
    flush();
  } catch (...) {
    // Standard output refuses it; the diagnostic below still goes out.
  }
  std::string line;
  try {
    if (platform::error_is_terminal()) line += '\n';
    line += errors::diagnostic_prefix;
    line += what;
    line += '\n';
  } catch (...) {
    line.clear();
  }
  platform::write_error(line.empty() ? std::string_view("licznik-wyrazow: błąd\n") : std::string_view(line));
}

}  // namespace console
