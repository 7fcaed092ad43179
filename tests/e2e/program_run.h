// This file declares how the end-to-end tests run the real program: in a
// given folder, with given bytes on standard input, capturing both outputs.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
  std::string out;   // everything written to standard output
  std::string err;   // everything written to standard error
  int exit_status = -1;  // the exit status, or -1 when it did not exit
  int signal = 0;        // the signal that ended it, or 0
  bool timed_out = false;
};

// A resource limit (setrlimit) that the program starts with: the soft
// limit, in the resource's unit (bytes for RLIMIT_FSIZE, RLIMIT_STACK and
// RLIMIT_AS).
struct Limit {
  int resource = 0;
  unsigned long long value = 0;
};

// How SIGINT is when the program starts.
enum class InterruptAtStart {
  at_default,  // the default action, not blocked
  blocked,     // in the signal mask, as a careless launcher may leave it
  ignored,     // ignored, as a shell starts a background job
};

struct RunOptions {
  std::string folder;              // the current folder of the program
  std::string standard_input;      // bytes fed to standard input, then its end
  std::chrono::seconds time_limit{30};
  std::vector<Limit> limits = {};
  // A path opened as standard input in place of `standard_input`'s bytes.
  std::string input_path = {};
};

// Runs `command` (the program and its arguments) and waits for it, killing
// it when it takes longer than the time limit.
RunResult run_program(const std::vector<std::string>& command, const RunOptions& options);

// A fresh empty folder under the system's temporary folder, and its removal
// with everything in it.
std::string make_temporary_folder();
void remove_folder(const std::string& folder);

// Where a session's standard output goes.
enum class OutputTo {
  captured,     // a pipe read into RunResult::out as the program writes
  full_device,  // /dev/full: every write fails with ENOSPC
  closed,       // no descriptor 1 at all
  gone_reader,  // a pipe whose reader has gone before the program starts
};

// How the pseudo-terminal of a session is set up.
enum class TerminalKind {
  none,       // no terminal: pipes, as `output` says
  quiet,      // the usual signal keys, but neither echo nor output processing:
              // RunResult::out holds what the program wrote
  as_a_user,  // as a person's terminal is: echo and output processing too,
              // so RunResult::out holds what the screen was sent
};

struct SessionOptions {
  std::string folder;  // the current folder of the program
  OutputTo output = OutputTo::captured;
  // All three standard streams on a pseudo-terminal that is the program's
  // controlling terminal, with TERM=xterm and no line editor settings file
  // (INPUTRC=/dev/null), so that the keys do the same everywhere, and in
  // the C locale, as on a machine with none set up: Polish letters are then
  // edited by the program's own choice of UTF-8. `output`
  // is not used then. What the terminal shows is kept without carriage
  // returns and without the line editor's switching of bracketed paste on
  // and off, so that the texts of the dialogue stand in it as printed.
  // The window is 80 columns wide and 24 lines high.
  TerminalKind terminal = TerminalKind::none;
  // With a terminal, one of the standard streams may be a pipe instead. A
  // piped input takes what is typed, the terminal only its keys; a piped
  // output is RunResult::out, and RunResult::err is then what the terminal
  // shows; a piped error is RunResult::err, and RunResult::out what the
  // terminal shows.
  enum class Piped { none, input, output, error };
  Piped piped = Piped::none;
  InterruptAtStart interrupt = InterruptAtStart::at_default;
  std::vector<Limit> limits;
  // Other signals as whoever started the program left them: ignored, or in
  // the signal mask.
  std::vector<int> ignored_signals = {};
  std::vector<int> blocked_signals = {};
  // Standard streams (0, 1, 2) that the program gets non-blocking, as a
  // careless starter may leave them.
  std::vector<int> non_blocking_streams = {};
  // Variables added to the program's environment ("NAME=value"), each in
  // place of one of the same name.
  std::vector<std::string> environment = {};
};

// A run of the program that the test drives while it runs: typing on its
// standard input, which stays open until `end_input`, watching its output,
// sending it signals. Standard error is captured through a pipe, or is the
// terminal. SIGPIPE is at its default in the program, SIGINT and the
// other signals the options name as they say, and no other signal is
// blocked.
class Session {
 public:
  Session(const std::vector<std::string>& command, const SessionOptions& options);
  ~Session();  // kills the program when it still runs
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Writes the bytes to the program's standard input; false when it stopped
  // taking them (it ended, or closed its input).
  bool type(const std::string& bytes);

  // The end of input: the pipe is closed, or the terminal's end-of-file key
  // (Ctrl+D) is typed.
  void end_input();

  // Waits until the output so far ends with `text`, or holds at least
  // `size` bytes; false when the program ended first or time ran out.
  bool wait_for_output(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(20));
  bool wait_for_output_size(std::size_t size, std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Waits until the output so far holds `text` anywhere.
  bool wait_for_output_containing(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(20));

  // Ctrl+C: the interrupt key typed on the terminal, or else SIGINT sent to
  // the program.
  void interrupt();

  // The reader of a captured standard output goes away: the pipe's read end
  // is closed, and later writes to it fail.
  void stop_reading_output();

  void send_signal(int number);

  // The terminal's window gets a new size, as when it is resized.
  void resize_terminal(unsigned short columns, unsigned short lines);

  // The name of the terminal's program side, for looking at its modes; empty
  // when the session has no terminal.
  const std::string& terminal_name() const { return terminal_name_; }

  // The program's process id, for looking at it from outside while it runs.
  int process_id() const { return child_; }

  // The modes the terminal had when the program started.
  const termios& terminal_modes_at_start() const { return terminal_modes_at_start_; }

  // The terminal goes away, as when its window is closed: its master side
  // is closed, and the program gets SIGHUP from the system.
  void hang_up();

  // Waits for the program to end, killing it after the limit, and returns
  // everything it wrote.
  RunResult finish(std::chrono::seconds limit = std::chrono::seconds(30));

 private:
  struct Collector;  // reads one stream on a thread of its own

  bool write_to(int descriptor, const std::string& bytes);
  void close_inputs();

  int child_ = -1;
  bool ended_ = false;
  RunResult result_;
  int input_ = -1;   // write end of the input pipe, or the terminal's master side
  int master_ = -1;  // the terminal's master side, for its keys; -1 without one
  bool terminal_ = false;
  std::string terminal_name_;
  termios terminal_modes_at_start_{};
  std::unique_ptr<Collector> output_;  // none when the output is not captured
  std::unique_ptr<Collector> error_;   // none on a terminal
};

}  // namespace e2e
