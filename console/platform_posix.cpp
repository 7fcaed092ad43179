// This file implements the console's platform needs on POSIX systems.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "console/platform.h"
#include "errors/diagnostic_text.h"
#include "errors/error_text.h"
#include "errors/general_failure.h"

namespace console::platform {
namespace {

// Everything below that a handler reads is set before the handlers are
// installed, or, for the colour, published with a signal fence.
volatile sig_atomic_t exit_status_on_ending = 1;
volatile sig_atomic_t stdout_is_terminal = 0;
volatile sig_atomic_t stderr_is_terminal = 0;

// Whether standard output is a pipe, which can be given pages by reference
// (vmsplice) rather than copies of them; cleared once the system declines.
bool stdout_takes_pages = false;

// The modes of the terminal on standard input when the run started. Every
// ending and every stop puts them back, whatever line editing made of them
// in between, so that the shell gets its terminal as it gave it.
termios modes_at_start{};
volatile sig_atomic_t have_modes_at_start = 0;

// The modes in force when the last stop came, and whether the colours were
// reset for it: what the continued run puts back, once it is in the
// terminal's foreground again.
termios modes_at_stop{};
volatile sig_atomic_t have_modes_at_stop = 0;
volatile sig_atomic_t colour_to_put_back = 0;

// The colour sequence last written to a terminal standard output. The main
// flow fills the slot not in use and then switches to it, so that a handler
// never reads a half-written one.
struct Colour {
  char bytes[32];
  std::size_t size;
};
Colour colours[2] = {};
volatile sig_atomic_t current_colour = 0;

// The signals that end the run like an interrupt: every signal whose
// default action ends the process, but for those that a fault raises
// (SEGV, BUS, ILL, FPE, TRAP, SYS, ABRT), which must keep their default
// death and core, and SIGPIPE and SIGXFSZ, which are ignored so that a
// write fails instead. Each has its name in the diagnostic; SIGINT has the
// interrupt's own text.
struct Ending {
  int number;
  std::string_view name;
};
constexpr Ending endings[] = {
    {SIGINT, {}},
    {SIGTERM, "SIGTERM"},
    {SIGHUP, "SIGHUP"},
    {SIGQUIT, "SIGQUIT"},
    {SIGUSR1, "SIGUSR1"},
    {SIGUSR2, "SIGUSR2"},
    {SIGALRM, "SIGALRM"},
    {SIGVTALRM, "SIGVTALRM"},
    {SIGPROF, "SIGPROF"},
    {SIGXCPU, "SIGXCPU"},
    {SIGIO, "SIGIO"},
#if defined(SIGPWR)
    {SIGPWR, "SIGPWR"},
#endif
#if defined(SIGSTKFLT)
    {SIGSTKFLT, "SIGSTKFLT"},
#endif
#if defined(SIGEMT)
    {SIGEMT, "SIGEMT"},
#endif
#if defined(SIGLOST)
    {SIGLOST, "SIGLOST"},
#endif
#if defined(SIGINFO) && SIGINFO != SIGPWR
    {SIGINFO, "SIGINFO"},
#endif
};

// The real-time signals end a run too; they are named by their place after
// SIGRTMIN, written out before any handler is installed.
#if defined(SIGRTMIN) && defined(SIGRTMAX)
constexpr int most_real_time_signals = 64;
struct RealTimeName {
  char bytes[16];
  std::size_t size;
};
RealTimeName real_time_names[most_real_time_signals] = {};
volatile sig_atomic_t first_real_time = 0;
volatile sig_atomic_t real_time_count = 0;

void name_real_time_signals() noexcept {
  first_real_time = SIGRTMIN;
  const int count = SIGRTMAX - SIGRTMIN + 1;
  real_time_count = count < most_real_time_signals ? count : most_real_time_signals;
  for (int offset = 0; offset < real_time_count; ++offset) {
    const std::string name = offset == 0 ? std::string("SIGRTMIN") : "SIGRTMIN+" + std::to_string(offset);
    RealTimeName& slot = real_time_names[offset];
    slot.size = name.copy(slot.bytes, sizeof slot.bytes);
  }
}
#else
volatile sig_atomic_t first_real_time = 0;
volatile sig_atomic_t real_time_count = 0;
void name_real_time_signals() noexcept {}
#endif

// The name of an ending signal other than SIGINT, for its diagnostic.
std::string_view name_of(int number) noexcept {
  for (const Ending& ending : endings) {
    if (ending.number == number) return ending.name;
  }
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  const int offset = number - first_real_time;
  if (offset >= 0 && offset < real_time_count) {
    return {real_time_names[offset].bytes, real_time_names[offset].size};
  }
#endif
  return "?";
}

// While the line editor has the terminal, it is in the editor's modes and
// reports a paste between two marks ("bracketed paste"); what a handler
// gives back to the shell must not report pastes that way.
volatile sig_atomic_t line_editing = 0;
constexpr std::string_view bracketed_paste_off = "\x1b[?2004l";
constexpr std::string_view bracketed_paste_on = "\x1b[?2004h";

// Set when a stop took the terminal from the line editor, and then when
// the run has been continued, until the editor has drawn its line again.
volatile sig_atomic_t stopped_while_editing = 0;
volatile sig_atomic_t continued = 0;

void write_quietly(int descriptor, const char* data, std::size_t size) noexcept {
  while (size != 0) {
    const ssize_t written = ::write(descriptor, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

// How long a handler's write waits for a stream to take it. A terminal that
// hung up fails at once; one whose output is held (Ctrl+S), or a reader
// that stopped reading, must not keep the run from ending.
constexpr int handler_write_wait_ms = 500;

void write_from_handler(int descriptor, std::string_view text) noexcept {
  const char* data = text.data();
  std::size_t size = text.size();
  while (size != 0) {
    pollfd request{descriptor, POLLOUT, 0};
    if (::poll(&request, 1, handler_write_wait_ms) <= 0 || (request.revents & POLLOUT) == 0) return;
    const ssize_t written = ::write(descriptor, data, size);
    if (written < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

// Gives the terminal back from the line editor: the key that sent the
// signal shown as the terminal would echo it (the editor had echo off),
// pastes no longer reported between marks, and the cursor on a new line
// below the edited one.
void leave_line_editing(int number) noexcept {
  if (line_editing == 0 || stdout_is_terminal == 0) return;
  if (have_modes_at_start != 0 && (modes_at_start.c_lflag & ECHOCTL) != 0) {
    if (number == SIGINT) write_from_handler(STDOUT_FILENO, "^C");
    if (number == SIGQUIT) write_from_handler(STDOUT_FILENO, "^\\");
    if (number == SIGTSTP) write_from_handler(STDOUT_FILENO, "^Z");
  }
  write_from_handler(STDOUT_FILENO, bracketed_paste_off);
  write_from_handler(STDOUT_FILENO, "\r\n");
}

// Whether the run is in the foreground of the terminal on `descriptor`.
// Modes and colours are the foreground's to set: a run in the background,
// or on a terminal that hung up, leaves them alone.
bool in_foreground(int descriptor) noexcept { return ::tcgetpgrp(descriptor) == ::getpgrp(); }

void put_modes(const termios& modes) noexcept {
  // SIGTTOU blocked, a run that has just been put in the background is not
  // stopped by the change of modes; it is one the shell makes again anyway.
  sigset_t terminal_output;
  sigset_t before;
  sigemptyset(&terminal_output);
  sigaddset(&terminal_output, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &terminal_output, &before);
  while (::tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0 && errno == EINTR) {
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void put_back_modes_at_start() noexcept {
  if (have_modes_at_start != 0 && in_foreground(STDIN_FILENO)) put_modes(modes_at_start);
}

// A signal can come in the middle of any work, a long pass over a large
// file included, so the handler ends the run itself, with only
// async-signal-safe calls: the terminal's modes, the reset of the colours,
// the diagnostic in one write, _exit.
extern "C" void on_ending(int number) {
  put_back_modes_at_start();
  leave_line_editing(number);
  if (stdout_is_terminal != 0) write_from_handler(STDOUT_FILENO, "\x1b[0m");
  char line[128];
  std::size_t size = 0;
  const auto append = [&line, &size](std::string_view text) {
    const std::size_t room = sizeof line - size;
    const std::size_t taken = text.size() < room ? text.size() : room;
    std::memcpy(line + size, text.data(), taken);
    size += taken;
  };
  if (stderr_is_terminal != 0) append("\n");
  append(errors::diagnostic_prefix);
  if (number == SIGINT) {
    append(errors::interrupted);
  } else {
    append(errors::ended_by_signal);
    append(name_of(number));
  }
  append("\n");
  write_from_handler(STDERR_FILENO, std::string_view(line, size));
  _exit(exit_status_on_ending);
}

// What a stop took away, put back once the run is in the foreground again;
// continued in the background, it waits for the next continuation.
void put_back_after_stop() noexcept {
  if (have_modes_at_stop != 0 && in_foreground(STDIN_FILENO)) {
    put_modes(modes_at_stop);
    have_modes_at_stop = 0;
  }
  if (colour_to_put_back != 0 && in_foreground(STDOUT_FILENO)) {
    std::atomic_signal_fence(std::memory_order_acquire);
    const Colour& colour = colours[current_colour];
    write_from_handler(STDOUT_FILENO, std::string_view(colour.bytes, colour.size));
    if (line_editing != 0) write_from_handler(STDOUT_FILENO, bracketed_paste_on);
    colour_to_put_back = 0;
    if (stopped_while_editing != 0) continued = 1;
    stopped_while_editing = 0;
  }
}

// Ctrl+Z: the shell gets its terminal in the modes it gave and without a
// colour, then the run stops as it would without the handler. The kernel
// drops the stop when no shell could continue the run; it then goes on at
// once.
extern "C" void on_stop(int) {
  const int saved_errno = errno;
  if (have_modes_at_start != 0 && in_foreground(STDIN_FILENO)) {
    if (::tcgetattr(STDIN_FILENO, &modes_at_stop) == 0) have_modes_at_stop = 1;
    put_modes(modes_at_start);
  }
  if (stdout_is_terminal != 0 && in_foreground(STDOUT_FILENO)) {
    leave_line_editing(SIGTSTP);
    stopped_while_editing = line_editing;
    write_from_handler(STDOUT_FILENO, "\x1b[0m");
    colour_to_put_back = 1;
  }
  struct sigaction stop {};
  struct sigaction own {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, &own);
  // SIGTSTP is blocked while its handler runs: raised, it waits, and it
  // stops the run the moment it is unblocked.
  ::raise(SIGTSTP);
  sigset_t terminal_stop;
  sigemptyset(&terminal_stop);
  sigaddset(&terminal_stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &terminal_stop, nullptr);
  ::sigprocmask(SIG_BLOCK, &terminal_stop, nullptr);
  ::sigaction(SIGTSTP, &own, nullptr);
  put_back_after_stop();
  errno = saved_errno;
}

extern "C" void on_continue(int) {
  const int saved_errno = errno;
  put_back_after_stop();
  errno = saved_errno;
}

// Waits until the descriptor, left non-blocking by whoever started us, is
// ready, instead of failing with EAGAIN.
void wait_ready(int descriptor, short events) {
  pollfd request{descriptor, events, 0};
  while (::poll(&request, 1, -1) < 0 && errno == EINTR) {
  }
}

void ignore(int number) {
  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  sigemptyset(&ignored.sa_mask);
  ::sigaction(number, &ignored, nullptr);
}

}  // namespace

void set_up_streams(int failure_status) {
  exit_status_on_ending = failure_status;
  stdout_is_terminal = ::isatty(STDOUT_FILENO) ? 1 : 0;
  stderr_is_terminal = ::isatty(STDERR_FILENO) ? 1 : 0;
#if defined(__linux__) && defined(SPLICE_F_NONBLOCK)
  struct stat output_status {};
  stdout_takes_pages = ::fstat(STDOUT_FILENO, &output_status) == 0 && S_ISFIFO(output_status.st_mode);
#endif
  if (::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &modes_at_start) == 0) have_modes_at_start = 1;

  name_real_time_signals();
  struct Handled {
    int number;
    void (*handler)(int);
  };
  std::vector<Handled> handled;
  for (const Ending& ending : endings) handled.push_back({ending.number, on_ending});
  for (int offset = 0; offset < real_time_count; ++offset) handled.push_back({first_real_time + offset, on_ending});
  handled.push_back({SIGTSTP, on_stop});
  handled.push_back({SIGCONT, on_continue});
  // No handler runs inside another, and none is stopped by a change of the
  // terminal's modes.
  sigset_t all_handled;
  sigemptyset(&all_handled);
  for (const Handled& signal : handled) sigaddset(&all_handled, signal.number);
  struct sigaction action {};
  action.sa_mask = all_handled;
  sigaddset(&action.sa_mask, SIGTTOU);
  // A read that a stop broke goes on; the line editor's wait for a key
  // wakes at a continuation all the same, as no wait is restarted.
  action.sa_flags = SA_RESTART;
  for (const Handled& signal : handled) {
    // A signal ignored by whoever started us stays ignored, as shells
    // expect: a background job must not die of the Ctrl+C meant for the
    // foreground, nor a run under nohup of the hang-up.
    struct sigaction inherited {};
    if (::sigaction(signal.number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN &&
        signal.number != SIGCONT) {
      continue;
    }
    action.sa_handler = signal.handler;
    ::sigaction(signal.number, &action, nullptr);
  }
  // A mask inherited with these blocked would make Ctrl+C do nothing.
  ::sigprocmask(SIG_UNBLOCK, &all_handled, nullptr);

  // Without this a reader that went away would kill the program silently
  // in the middle of a write; ignored, the write fails with EPIPE and the
  // failure is reported like any other.
  ignore(SIGPIPE);
  // The same for output past the file size limit (ulimit -f): the write
  // fails with EFBIG instead.
  ignore(SIGXFSZ);

#if defined(F_SETPIPE_SZ)
  // A larger pipe lets one write hand over a whole block of output, which
  // halves the cost of printing a large text to a pipe. Refusal is harmless.
  ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
#endif
}

void write_output(const char* data, std::size_t size) {
  while (size != 0) {
    const ssize_t written = ::write(STDOUT_FILENO, data, size);
    if (written < 0) {
      const int error_number = errno;
      if (error_number == EINTR) continue;
      if (error_number == EAGAIN || error_number == EWOULDBLOCK) {
        wait_ready(STDOUT_FILENO, POLLOUT);
        continue;
      }
      throw errors::GeneralFailure("nie można pisać na standardowe wyjście: " + errors::describe_error(error_number));
    }
    if (written == 0) throw errors::GeneralFailure("nie można pisać na standardowe wyjście: zapis niczego nie przyjął");
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void write_lasting_output(const char* data, std::size_t size) {
#if defined(__linux__) && defined(SPLICE_F_NONBLOCK)
  // The pipe holds references to the pages, which the reader copies from
  // whenever it reads, after the run if it is slow: the bytes stay as they
  // are until then, as the caller promises. A partial take leaves the rest
  // for the next call. Any error ends this way for good, and the rest goes
  // through write_output, which retries or reports it: a reader that went
  // away, or a system that refuses to give pages (EINVAL, ENOSYS, EPERM).
  while (stdout_takes_pages && size != 0) {
    iovec pages{const_cast<char*>(data), size};
    const ssize_t taken = ::vmsplice(STDOUT_FILENO, &pages, 1, 0);
    if (taken > 0) {
      data += taken;
      size -= static_cast<std::size_t>(taken);
      continue;
    }
    const int error_number = errno;
    if (taken < 0 && error_number == EINTR) continue;
    if (taken < 0 && (error_number == EAGAIN || error_number == EWOULDBLOCK)) {
      wait_ready(STDOUT_FILENO, POLLOUT);
      continue;
    }
    stdout_takes_pages = false;
  }
#endif
  write_output(data, size);
}

std::size_t read_input(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    const int error_number = errno;
    if (error_number == EINTR) continue;
    if (error_number == EAGAIN || error_number == EWOULDBLOCK) {
      wait_ready(STDIN_FILENO, POLLIN);
      continue;
    }
    throw errors::GeneralFailure("nie można czytać ze standardowego wejścia: " + errors::describe_error(error_number));
  }
}

bool output_is_terminal() noexcept { return stdout_is_terminal != 0; }
bool error_is_terminal() noexcept { return stderr_is_terminal != 0; }

void write_error(std::string_view text) noexcept { write_quietly(STDERR_FILENO, text.data(), text.size()); }

void note_colour(std::string_view sequence) noexcept {
  const int next = 1 - current_colour;
  Colour& slot = colours[next];
  if (sequence.size() > sizeof slot.bytes) return;
  std::memcpy(slot.bytes, sequence.data(), sequence.size());
  slot.size = sequence.size();
  std::atomic_signal_fence(std::memory_order_release);
  current_colour = next;
}

void restore_terminal() noexcept {
  put_back_modes_at_start();
  if (line_editing != 0 && stdout_is_terminal != 0) write_from_handler(STDOUT_FILENO, bracketed_paste_off);
}

void note_line_editing(bool active) noexcept { line_editing = active ? 1 : 0; }

bool take_continuation() noexcept {
  if (continued == 0) return false;
  continued = 0;
  return true;
}

void end_at_once(std::string_view what) noexcept {
  restore_terminal();
  if (stdout_is_terminal != 0) write_from_handler(STDOUT_FILENO, "\x1b[0m");
  char line[256];
  std::size_t size = 0;
  for (const std::string_view text : {std::string_view(stderr_is_terminal != 0 ? "\n" : ""), errors::diagnostic_prefix, what,
                                      std::string_view("\n")}) {
    const std::size_t taken = std::min(text.size(), sizeof line - size);
    std::memcpy(line + size, text.data(), taken);
    size += taken;
  }
  write_from_handler(STDERR_FILENO, std::string_view(line, size));
  _exit(exit_status_on_ending);
}

// While `system` waits, it ignores SIGINT itself, so an interrupt sent to
// this process alone in that moment is lost; Ctrl+C at the terminal
// reaches the interpreter as well, and its end by the interrupt tells.
bool ended_by_interrupt(int command_status) noexcept {
  return command_status != -1 && WIFSIGNALED(command_status) && WTERMSIG(command_status) == SIGINT;
}

}  // namespace console::platform
