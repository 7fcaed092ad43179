// This file declares what the console facility needs from the platform:
// raw reads and writes of the standard streams, and the handling of the
// signals and keys that end or stop a run.
// Each platform implements it in a unit of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"

namespace console::platform {

// Called once before any other function here. See console::set_up_streams.
void set_up_streams(int failure_status);

// Writes all of `data` to standard output, retrying short writes. Throws
// GeneralFailure when the stream refuses it.
void write_output(const char* data, std::size_t size);

// Writes all of `data` to standard output as write_output does, for bytes
// that stay in place, unchanged, until the process ends (LastingText).
// Where standard output is a pipe and the system can, the pipe is given
// the pages that hold them, which saves copying them; whatever that does
// not take goes through write_output, and so does every error.
void write_lasting_output(const char* data, std::size_t size);

// Reads what standard input has, at most `capacity` bytes, waiting for at
// least one. Returns 0 at the end of input. Throws GeneralFailure on an
// error.
std::size_t read_input(char* buffer, std::size_t capacity);

// True when standard input and standard output are both terminals: lines
// are then read with `read_edited_line`. Otherwise they come from
// `read_input` as the bytes they are.
bool edits_lines() noexcept;

// Writes `prompt` and reads one line typed at the terminal into `line`,
// without its line end, Tab completing it from `complete`. Output buffered
// before must be flushed first. Returns false at the end of input. Throws
// GeneralFailure on an error.
bool read_edited_line(std::string_view prompt, const Completer& complete, std::string& line);

bool output_is_terminal() noexcept;
bool error_is_terminal() noexcept;

// Writes to standard error as much as it takes; errors there have nowhere
// to go.
void write_error(std::string_view text) noexcept;

// Remembers `sequence`, an SGR colour sequence just sent towards a terminal
// standard output, as the colour in force: a run stopped with Ctrl+Z shows
// the shell no colour, and puts this one back when it is continued.
void note_colour(std::string_view sequence) noexcept;

// Puts the terminal of standard input back into the modes it had when the
// run started, if the run is in its foreground. Every ending does this
// before its diagnostic.
void restore_terminal() noexcept;

// Tells the handlers of stops and endings whether the line editor has the
// terminal (in its own modes, reporting pastes between marks), so that
// they give it back without the marks and take it again with them.
void note_line_editing(bool active) noexcept;

// True once after a stopped run was continued: the line editor's line is
// to be drawn again, as the shell drew over it meanwhile.
bool take_continuation() noexcept;

// Ends the run at once where no exception can be thrown (inside a C
// library's callback): the terminal as at the start, the colours reset,
// the diagnostic `what`, and the failure status.
[[noreturn]] void end_at_once(std::string_view what) noexcept;

// Whether an interrupt ended the command whose std::system status this is.
bool ended_by_interrupt(int command_status) noexcept;

}  // namespace console::platform
