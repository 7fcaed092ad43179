// This file implements running the real program for the end-to-end tests.
#include "e2e/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace e2e {
namespace {

// Writes in binary mode so no newline is translated. The stream state is checked after the write,
// so a file that could not be opened throws here too.
void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  if (!file) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened gives an empty string, because both iterators then compare equal at
// once.
std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// In the child, between fork and exec, with only async-signal-safe calls:
// the signal state and the limits that the program starts with. False when
// a limit cannot be set.
bool set_start_state(InterruptAtStart interrupt, const std::vector<int>& ignored, const std::vector<int>& blocked,
                     const std::vector<Limit>& limits) noexcept {
  // Only the soft limit changes; the hard limit read back by getrlimit is kept. A value above the
  // hard limit makes setrlimit fail, and the child then exits with 127.
  for (const Limit& limit : limits) {
    rlimit value{};
    if (::getrlimit(limit.resource, &value) != 0) return false;
    value.rlim_cur = static_cast<rlim_t>(limit.value);
    if (::setrlimit(limit.resource, &value) != 0) return false;
  }
  ::signal(SIGPIPE, SIG_DFL);
  ::signal(SIGINT, interrupt == InterruptAtStart::ignored ? SIG_IGN : SIG_DFL);
  // This runs after SIGINT is set, so listing SIGINT here ignores it whatever `interrupt` says.
  // SIGPIPE can be ignored the same way.
  for (const int number : ignored) ::signal(number, SIG_IGN);
  // SIG_SETMASK replaces the inherited mask, so signals the test process blocks stay blocked for
  // the program only if they are listed.
  sigset_t mask;
  sigemptyset(&mask);
  if (interrupt == InterruptAtStart::blocked) sigaddset(&mask, SIGINT);
  for (const int number : blocked) sigaddset(&mask, number);
  ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  // Only a limit failure makes the result false; the signal calls are not checked.
  return true;
}

// Waits for the child to end, `limit` at the most, after which it is
// killed; puts how it ended into `result`.
void wait_for_end(pid_t child, std::chrono::steady_clock::duration limit, RunResult& result) {
  // Polls with WNOHANG every 5 ms rather than blocking, so the deadline can be checked. A 2 s
  // limit allows about 400 polls.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      // The killed child is reaped above, so `signal` also reads SIGKILL alongside timed_out.
      result.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A reaped child satisfies exactly one of these; the field left untouched keeps its RunResult
  // default.
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

}  // namespace

// mkdtemp replaces the six X characters in place and creates the folder. The filled-in name is
// returned for the caller to remove.
std::string make_temporary_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "licznik-e2e-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// The error_code overload swallows every failure, so a folder that is missing or already removed
// is not an error.
void remove_folder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// Runs the command to its end (or until it is killed) in `options.folder`. Its standard streams
// are files, so no pipe can fill up and block it.
RunResult run_program(const std::vector<std::string>& command, const RunOptions& options) {
  // The captured streams go through files outside the program's folder, so
  // that the folder holds only the fixtures and nothing can deadlock.
  const std::string capture = make_temporary_folder();
  const std::string in_path = capture + "/in";
  const std::string out_path = capture + "/out";
  const std::string err_path = capture + "/err";
  // Written even when input_path is set; in that case the file is simply not opened.
  write_file(in_path, options.standard_input);

  std::vector<char*> arguments;
  // execvp takes non-const pointers; the strings belong to `command`, which the child's copy of
  // memory still holds at exec.
  for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // A given input_path replaces the standard_input text. It is opened before chdir, so a
    // relative path resolves against the test's folder.
    const int in = ::open(options.input_path.empty() ? in_path.c_str() : options.input_path.c_str(), O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Any setup failure exits with 127, the same status a failed exec gives, so a test sees it in
    // exit_status.
    if (in < 0 || out < 0 || err < 0 || ::chdir(options.folder.c_str()) != 0) ::_exit(127);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // SIGINT at its default, with no extra ignored or blocked signals.
    if (!set_start_state(InterruptAtStart::at_default, {}, {}, options.limits)) ::_exit(127);
    ::execvp(arguments[0], arguments.data());
    ::_exit(127);
  }

  // The files are read only after the child is reaped, so they hold everything it wrote.
  RunResult result;
  wait_for_end(child, options.time_limit, result);
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  // Only the capture folder is removed; the program's folder and its fixtures stay.
  remove_folder(capture);
  return result;
}

}  // namespace e2e

// Sessions: the program driven while it runs.

namespace e2e {

// The line editor's switches of the terminal's bracketed paste mode, which
// the terminal does not show.
constexpr std::string_view paste_mode_switches[] = {"\x1b[?2004h", "\x1b[?2004l"};

// Takes what a terminal was sent, in pieces as they come, and keeps it
// without carriage returns and without the bracketed paste switches. A
// piece may end inside a switch: that part waits for the next piece.
class ScreenFilter {
 public:
  // Example: piece "ab\x1b[?20" keeps "ab" and holds "\x1b[?20" as a possible switch. The next
  // piece "04hc" completes "\x1b[?2004h", which is skipped, and "c" is kept. An escape sequence
  // that is not a prefix of a switch, such as "\x1b[A", is kept byte by byte.
  void add(std::string_view piece, std::string& kept) {
    pending_ += piece;
    std::size_t at = 0;
    while (at < pending_.size()) {
      const char byte = pending_[at];
      if (byte == '\r') {
        ++at;
        continue;
      }
      if (byte == '\x1b') {
        const std::string_view rest = std::string_view(pending_).substr(at);
        std::size_t matched = 0;
        bool may_match = false;
        for (const std::string_view switch_text : paste_mode_switches) {
          // `matched` needs the whole switch to be present. `may_match` is true when the text so
          // far is a prefix of a switch, which is only possible when the rest is shorter than the
          // switch.
          if (rest.starts_with(switch_text)) matched = switch_text.size();
          if (switch_text.starts_with(rest)) may_match = true;
        }
        if (matched != 0) {
          at += matched;
          continue;
        }
        // The escape and everything after it stay pending. If the stream ends here, those bytes
        // never reach `kept`.
        if (may_match) break;
      }
      kept += byte;
      ++at;
    }
    // Drops only the consumed prefix; a held partial switch stays for the next call.
    pending_.erase(0, at);
  }

 private:
  std::string pending_;
};

// A thread reads one descriptor into `data` under `mutex` and notifies `changed` on each block and
// at the stream's end. wait() and finish() read the data under the same mutex. The collector owns
// the descriptor and closes it in stop().
struct Session::Collector {
  Collector(int from, bool keep_screen) : descriptor(from), filtered(keep_screen), thread([this] { run(); }) {}
  ~Collector() { stop(); }

  void run() {
    // 64 KiB per read, kept on the thread's stack.
    std::array<char, 64 * 1024> block;
    while (!stopping) {
      pollfd request{descriptor, POLLIN, 0};
      // The 20 ms timeout bounds how long stop() waits for the thread to see `stopping`.
      const int ready = ::poll(&request, 1, 20);
      if (ready < 0 && errno != EINTR) break;
      if (ready <= 0) continue;
      const ssize_t got = ::read(descriptor, block.data(), block.size());
      // EAGAIN can occur because the terminal copy shares its open file description, and thus
      // O_NONBLOCK, with master_.
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // A terminal's master side reads EIO once the program's side is gone.
      if (got <= 0) break;
      const std::lock_guard<std::mutex> lock(mutex);
      const std::string_view piece(block.data(), static_cast<std::size_t>(got));
      if (filtered) {
        screen.add(piece, data);
      } else {
        data += piece;
      }
      // Waiters re-check their condition after every block.
      changed.notify_all();
    }
    const std::lock_guard<std::mutex> lock(mutex);
    // Set under the lock so a waiter cannot check `done` and then miss the notification.
    done = true;
    changed.notify_all();
  }

  // Waits until `ready` holds for the data so far or the stream ended.
  template <typename Ready>
  bool wait(std::chrono::milliseconds limit, Ready ready) {
    // Returns when `ready` holds, the stream ends or `limit` passes. The final check tells these
    // apart, so an ended stream without a match gives false.
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait_for(lock, limit, [&] { return ready(data) || done; });
    return ready(data);
  }

  // Lets the thread end at the stream's end, or after `grace` at the latest.
  std::string finish(std::chrono::milliseconds grace) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      // With a grace of 0 the predicate is checked once and there is no wait.
      changed.wait_for(lock, grace, [&] { return done; });
    }
    stop();
    // The thread has been joined, so this is the final data.
    const std::lock_guard<std::mutex> lock(mutex);
    return data;
  }

  void stop() {
    // Atomic because the thread reads it without taking the mutex.
    stopping = true;
    if (thread.joinable()) thread.join();
    // Closed only after the join, so the thread never reads a closed or reused descriptor.
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
  }

  int descriptor;
  // True for terminal master copies, whose data passes through the ScreenFilter.
  bool filtered;
  ScreenFilter screen;
  std::atomic<bool> stopping{false};
  std::mutex mutex;
  std::condition_variable changed;
  std::string data;
  bool done = false;
  std::thread thread;  // last, so that it starts when the rest is ready
};

namespace {

// -1 marks an end that was never made or is already closed, as close_if_open expects.
struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe make_pipe() {
  int ends[2];
  // Both ends are close-on-exec. dup2 clears that flag on the copies at 0 to 2, so only the
  // standard streams reach the program.
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  return {ends[0], ends[1]};
}

// Resetting to -1 makes a second call do nothing.
void close_if_open(int& descriptor) {
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
}

// The master side of a new pseudo-terminal, and its other side set up as
// the session describes.
void open_terminal(TerminalKind kind, int& master, int& slave, std::string& slave_name) {
  // O_NOCTTY keeps the test process from taking this terminal; the child takes it itself with
  // TIOCSCTTY.
  master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) throw std::runtime_error("no pty");
  char name[128];
  if (::ptsname_r(master, name, sizeof name) != 0) throw std::runtime_error("ptsname failed");
  slave_name = name;
  // Opened in the parent so the modes can be set before the child starts; the parent closes it
  // after the fork.
  slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) throw std::runtime_error("cannot open the pty");
  termios settings{};
  if (::tcgetattr(slave, &settings) != 0) throw std::runtime_error("tcgetattr failed");
  // Quiet turns off echo and output processing, so output arrives as written. Otherwise echo is on
  // and ONLCR turns "\n" into "\r\n", whose "\r" the ScreenFilter drops.
  if (kind == TerminalKind::quiet) {
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  } else {
    settings.c_lflag |= ECHO | ECHOE | ECHOK | ECHOCTL | ICANON | ISIG;
    settings.c_oflag |= OPOST | ONLCR;
  }
  // Ctrl-C and Ctrl-D, the bytes that interrupt() and end_input() write to the master.
  settings.c_cc[VINTR] = 0x03;
  settings.c_cc[VEOF] = 0x04;
  if (::tcsetattr(slave, TCSANOW, &settings) != 0) throw std::runtime_error("tcsetattr failed");
  // winsize lists rows first: 24 lines by 80 columns.
  const winsize window{24, 80, 0, 0};
  if (::ioctl(master, TIOCSWINSZ, &window) != 0) throw std::runtime_error("TIOCSWINSZ failed");
}

// Checking the size first keeps the subtraction from wrapping. An empty `text` always matches.
bool ends_with(const std::string& data, const std::string& text) {
  return data.size() >= text.size() && data.compare(data.size() - text.size(), text.size(), text) == 0;
}

}  // namespace

// Sets up the streams, builds the environment before forking, sets the child up and starts its
// program, then starts the collectors in the parent. Ignoring SIGPIPE is process-wide and outlasts
// the session; a write to a pipe nobody reads then fails with EPIPE, and write_to returns false.
Session::Session(const std::vector<std::string>& command, const SessionOptions& options)
    : terminal_(options.terminal != TerminalKind::none) {
  // A program that stops reading must not kill the tests that type to it.
  ::signal(SIGPIPE, SIG_IGN);

  std::vector<char*> arguments;
  for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);

  int terminal_slave = -1;
  Pipe input;
  Pipe output;
  Pipe error;
  using Piped = SessionOptions::Piped;
  // With a terminal, all three standard streams use it, except the one that `piped` replaces with
  // a pipe.
  if (terminal_) {
    open_terminal(options.terminal, master_, terminal_slave, terminal_name_);
    if (::tcgetattr(terminal_slave, &terminal_modes_at_start_) != 0) throw std::runtime_error("tcgetattr failed");
    if (options.piped == Piped::input) {
      input = make_pipe();
      input_ = input.write;
    } else {
      // The check input_ == master_ is how end_input() and close_inputs() recognise terminal
      // input.
      input_ = master_;
    }
    if (options.piped == Piped::output) output = make_pipe();
    if (options.piped == Piped::error) error = make_pipe();
  } else {
    input = make_pipe();
    input_ = input.write;
    error = make_pipe();
    // For gone_reader the read end is closed at once. The program's writes then raise SIGPIPE,
    // which set_start_state puts back to its default unless it is ignored or blocked.
    if (options.output == OutputTo::captured || options.output == OutputTo::gone_reader) output = make_pipe();
    if (options.output == OutputTo::gone_reader) close_if_open(output.read);
  }

  // The environment is made before the fork: after it, only
  // async-signal-safe calls are allowed.
  std::vector<std::string> environment;
  // An inherited variable is dropped when options.environment defines the same name, compared with
  // its "=". For example, "PATH=/x" drops the inherited PATH.
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view text(*variable);
    const bool replaced = text.starts_with("TERM=") || text.starts_with("INPUTRC=") || text.starts_with("LANG=") ||
                          text.starts_with("LC_ALL=") || text.starts_with("LC_CTYPE=");
    // Under a terminal these are always dropped and set below, unless options give them.
    if (terminal_ && replaced) continue;
    const bool added = std::any_of(options.environment.begin(), options.environment.end(),
                                   [text](const std::string& added_variable) {
                                     // An added entry without "=" gives npos + 1 == 0, an empty
                                     // prefix. Every inherited variable starts with it, so all of
                                     // them are dropped.
                                     return text.starts_with(added_variable.substr(0, added_variable.find('=') + 1));
                                   });
    if (added) continue;
    environment.emplace_back(text);
  }
  environment.insert(environment.end(), options.environment.begin(), options.environment.end());
  if (terminal_) {
    // The options are already appended, so a TERM, INPUTRC or LANG given there is kept and the
    // fixed value skipped.
    for (const std::string_view variable : {"TERM=xterm", "INPUTRC=/dev/null", "LANG=C"}) {
      const std::string_view name = variable.substr(0, variable.find('=') + 1);
      const bool given = std::any_of(options.environment.begin(), options.environment.end(),
                                     [name](const std::string& other) { return other.starts_with(name); });
      if (!given) environment.emplace_back(variable);
    }
  }
  std::vector<char*> environment_pointers;
  // Pointers into `environment`, which is not changed again, so they stay valid up to exec.
  for (std::string& variable : environment) environment_pointers.push_back(variable.data());
  environment_pointers.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Only async-signal-safe calls from here to exec.
    if (terminal_) {
      // setsid gives a new session with no controlling terminal, and TIOCSCTTY makes this one
      // controlling. Ctrl-C then reaches the program as a signal, and closing the master hangs it
      // up.
      if (::setsid() < 0 || ::ioctl(terminal_slave, TIOCSCTTY, 0) != 0) ::_exit(127);
      ::dup2(options.piped == Piped::input ? input.read : terminal_slave, STDIN_FILENO);
      ::dup2(options.piped == Piped::output ? output.write : terminal_slave, STDOUT_FILENO);
      ::dup2(options.piped == Piped::error ? error.write : terminal_slave, STDERR_FILENO);
    } else {
      ::dup2(input.read, STDIN_FILENO);
      ::dup2(error.write, STDERR_FILENO);
      // Without a terminal, stdin and stderr are always pipes, and only stdout varies.
      switch (options.output) {
        case OutputTo::captured:
        case OutputTo::gone_reader: ::dup2(output.write, STDOUT_FILENO); break;
        case OutputTo::full_device: {
          // Every write to /dev/full fails with ENOSPC.
          const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
          if (full < 0 || ::dup2(full, STDOUT_FILENO) < 0) ::_exit(127);
          break;
        }
        // With fd 1 closed, writes fail with EBADF, and the program's next open may be given
        // descriptor 1.
        case OutputTo::closed: ::close(STDOUT_FILENO); break;
      }
    }
    if (::chdir(options.folder.c_str()) != 0) ::_exit(127);
    // These are descriptor numbers after the dup2 calls. Terminal streams share one open file
    // description, so setting one sets all of them.
    for (const int stream : options.non_blocking_streams) {
      if (::fcntl(stream, F_SETFL, ::fcntl(stream, F_GETFL) | O_NONBLOCK) != 0) ::_exit(127);
    }
    if (!set_start_state(options.interrupt, options.ignored_signals, options.blocked_signals, options.limits)) {
      ::_exit(127);
    }
    ::execvpe(arguments[0], arguments.data(), environment_pointers.data());
    ::_exit(127);
  }
  // Made non-blocking so write_to can give up rather than hang; under a terminal this is master_
  // itself.
  child_ = child;
  ::fcntl(input_, F_SETFL, ::fcntl(input_, F_GETFL) | O_NONBLOCK);
  // The parent closes the child's ends, so a reader sees end of file, or EIO on the master, once
  // the program's side is closed everywhere.
  close_if_open(terminal_slave);
  close_if_open(input.read);
  close_if_open(output.write);
  close_if_open(error.write);
  if (terminal_) {
    // master_ is non-blocking whichever stream is piped, so interrupt()'s write cannot block.
    if (input_ != master_) ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    // A separate copy lets the collector close its descriptor while master_ stays usable for
    // typing, resizing and hang_up().
    const int master_copy = ::fcntl(master_, F_DUPFD_CLOEXEC, 0);
    if (master_copy < 0) throw std::runtime_error("dup failed");
    // Piped output: the pipe carries stdout unfiltered, and the terminal's screen becomes error_.
    if (options.piped == Piped::output) {
      output_ = std::make_unique<Collector>(output.read, false);
      error_ = std::make_unique<Collector>(master_copy, true);
    } else {
      output_ = std::make_unique<Collector>(master_copy, true);
      if (options.piped == Piped::error) error_ = std::make_unique<Collector>(error.read, false);
    }
  } else {
    // output.read is -1 for full_device, closed and gone_reader, so no collector is made and the
    // output waits return false.
    if (output.read >= 0) output_ = std::make_unique<Collector>(output.read, false);
    error_ = std::make_unique<Collector>(error.read, false);
  }
}

// The child is killed only if finish() has not run.
Session::~Session() {
  if (!ended_) {
    ::kill(child_, SIGKILL);
    int status = 0;
    ::waitpid(child_, &status, 0);
  }
  // Resetting joins each reader thread and closes its descriptor, which takes at most about one
  // poll period.
  output_.reset();
  error_.reset();
  close_inputs();
}

// With piped terminal input, this closes both the pipe and the master.
void Session::close_inputs() {
  if (input_ != master_) close_if_open(input_);
  input_ = -1;
  close_if_open(master_);
}

bool Session::type(const std::string& bytes) { return write_to(input_, bytes); }

// Short writes advance `data`. EAGAIN waits up to 20 ms for room and retries, until the 20 s
// deadline.
bool Session::write_to(int descriptor, const std::string& bytes) {
  // The input is non-blocking: a program that stops reading without ending
  // fails the typing after a while instead of hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size != 0) {
    // A closed input (-1) fails at once; an expired deadline fails even if part of `bytes` was
    // already written.
    if (descriptor < 0 || std::chrono::steady_clock::now() > deadline) return false;
    const ssize_t written = ::write(descriptor, data, size);
    if (written < 0 && (errno == EINTR || errno == EAGAIN)) {
      pollfd request{descriptor, POLLOUT, 0};
      ::poll(&request, 1, 20);
      continue;
    }
    // Zero or any other error, such as EPIPE or EIO, ends the typing.
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

void Session::end_input() {
  if (input_ == master_) {
    // VEOF: in canonical mode at the start of a line, the program's read returns 0.
    type("\x04");
  } else {
    close_if_open(input_);
  }
}

// Compares against the end of all data so far, so text that more output has already followed does
// not match.
bool Session::wait_for_output(const std::string& text, std::chrono::milliseconds limit) {
  if (!output_) return false;
  return output_->wait(limit, [&text](const std::string& data) { return ends_with(data, text); });
}

bool Session::wait_for_output_containing(const std::string& text, std::chrono::milliseconds limit) {
  if (!output_) return false;
  return output_->wait(limit, [&text](const std::string& data) { return data.find(text) != std::string::npos; });
}

bool Session::wait_for_output_size(std::size_t size, std::chrono::milliseconds limit) {
  if (!output_) return false;
  return output_->wait(limit, [size](const std::string& data) { return data.size() >= size; });
}

// 0x03 is VINTR, so with ISIG on, the line discipline sends SIGINT to the foreground process
// group.
void Session::interrupt() {
  if (terminal_) {
    write_to(master_, "\x03");
  } else {
    ::kill(child_, SIGINT);
  }
}

void Session::stop_reading_output() {
  if (!output_) return;
  // No grace period: what was collected so far is kept in result_ for finish(), and anything not
  // yet read is dropped.
  result_.out = output_->finish(std::chrono::milliseconds(0));
  output_.reset();
}

void Session::send_signal(int number) { ::kill(child_, number); }

// The collector's master copy is closed first. The terminal hangs up only when every master
// descriptor is closed.
void Session::hang_up() {
  if (!terminal_) return;
  stop_reading_output();
  close_inputs();
}

// A changed size makes the kernel send SIGWINCH to the foreground group. Without a terminal,
// master_ is -1 and the call fails.
void Session::resize_terminal(unsigned short columns, unsigned short lines) {
  const winsize window{lines, columns, 0, 0};
  ::ioctl(master_, TIOCSWINSZ, &window);
}

// Starting from result_ keeps output saved by stop_reading_output(). Each stream gets 2 s after
// the program ends.
RunResult Session::finish(std::chrono::seconds limit) {
  RunResult result = result_;
  wait_for_end(child_, limit, result);
  ended_ = true;
  // The streams end with the program, unless something it started still
  // holds them.
  if (output_) result.out = output_->finish(std::chrono::seconds(2));
  if (error_) result.err = error_->finish(std::chrono::seconds(2));
  return result;
}

}  // namespace e2e
