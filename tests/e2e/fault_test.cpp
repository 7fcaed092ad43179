// Fault tests: the real program under bad input and a hostile environment
// (the end of input at each prompt, Ctrl+C and the other signals that end
// or stop a run, signals as the starter left them, resource limits,
// standard output that refuses writes, files that cannot be read, huge and
// odd names), and the joins that only such runs show: the start-up command,
// how long the file stays open, and which stream gets the colour reset
// when a terminal and a pipe share the work. Each run must end with a
// status and a one-line diagnostic, never a hang or a signal death.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/dialogue_texts.h"
#include "e2e/program_run.h"
#include "e2e/test_main.h"

namespace {

void expect_failure_status(const e2e::RunResult& result) {
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_status, 1);
}

// A run that went to its end: status 0, nothing on standard error.
void expect_success(const e2e::RunResult& result) {
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A text of about `size` bytes of short words, punctuation and line ends.
std::string large_text(std::size_t size) {
  const std::string piece = "Ala ma kota, a kot ma Alę.\n";
  std::string text;
  text.reserve(size + piece.size());
  while (text.size() < size) text += piece;
  return text;
}

// The whole dialogue on a small file, "kot pies kot", searched for "kot".
const std::string small_dialogue = say::from_file_to_end("kot pies kot", "['kot', 'pies', 'kot']", "kot", "2");

// Each case runs in a fresh folder of its own.
class Fault : public testing::Test {
 protected:
  void SetUp() override { folder_ = e2e::make_temporary_folder(); }
  void TearDown() override { e2e::remove_folder(folder_); }

  std::string path(const std::string& name) const { return folder_ + "/" + name; }

  void write(const std::string& name, const std::string& content) const {
    std::ofstream file(path(name), std::ios::binary);
    file << content;
    ASSERT_TRUE(file) << name;
  }

  e2e::SessionOptions options(e2e::OutputTo output = e2e::OutputTo::captured) const {
    e2e::SessionOptions session;
    session.folder = folder_;
    session.output = output;
    return session;
  }

  e2e::SessionOptions terminal() const {
    e2e::SessionOptions session = options();
    session.terminal = e2e::TerminalKind::quiet;
    return session;
  }

  // The program started on a large text file on a terminal, well into
  // printing the text in colour when it returns.
  std::unique_ptr<e2e::Session> printing_on_terminal() const {
    write("duzy.txt", large_text(64 << 20));
    auto session = std::make_unique<e2e::Session>(e2e::program_command(), terminal());
    EXPECT_TRUE(session->type("duzy.txt\n"));
    EXPECT_TRUE(session->wait_for_output_size(1 << 20));
    return session;
  }

  std::string folder_;
};

// The prompts of the dialogue, and what is typed before each appears.
struct PromptCase {
  std::string name;
  std::string typed;
  std::string prompt;
};

void PrintTo(const PromptCase& row, std::ostream* out) { *out << row.name; }

const PromptCase prompt_cases[] = {
    {"FileName", "", say::file_prompt},
    {"GiveUp", "a\nb\nc\n", say::give_up},
    {"Search", "notatki.txt\n", say::search_prompt},
    {"Final", "notatki.txt\nkot\n", say::final_prompt},
};

std::string prompt_name(const testing::TestParamInfo<PromptCase>& info) { return info.param.name; }

class AtPrompt : public Fault, public testing::WithParamInterface<PromptCase> {
 protected:
  // Starts the program and brings it to the case's prompt.
  void reach_prompt(e2e::Session& session) {
    ASSERT_TRUE(session.type(GetParam().typed));
    ASSERT_TRUE(session.wait_for_output(GetParam().prompt));
  }
  void SetUp() override {
    Fault::SetUp();
    write("notatki.txt", "kot pies kot");
  }
};

// Standard input is a pipe that stays open while the program waits, as when
// another program feeds it, and ends only then.
TEST_P(AtPrompt, EndOfInputEndsTheRunWithADiagnostic) {
  e2e::Session session(e2e::program_command(), options());
  reach_prompt(session);
  session.end_input();
  const e2e::RunResult result = session.finish();
  expect_failure_status(result);
  EXPECT_TRUE(ends_with(result.out, GetParam().prompt)) << "nothing may follow the prompt";
  EXPECT_EQ(result.err, say::diagnostic(say::end_of_input));
}

TEST_P(AtPrompt, InterruptEndsTheRunWithStatusOne) {
  e2e::Session session(e2e::program_command(), options());
  reach_prompt(session);
  session.interrupt();
  const e2e::RunResult result = session.finish();
  expect_failure_status(result);
  // Not a terminal: no colour reset on standard output.
  EXPECT_TRUE(ends_with(result.out, GetParam().prompt));
  EXPECT_EQ(result.err, say::interrupted);
}

INSTANTIATE_TEST_SUITE_P(Each, AtPrompt, testing::ValuesIn(prompt_cases), prompt_name);

// On a terminal, the keys themselves: Ctrl+C and Ctrl+D. Standard error is
// the same terminal, so the order shows: the colour reset, then the
// diagnostic on a line of its own.
struct KeyCase {
  std::string name;
  std::string typed;
  std::string prompt;
  std::string key;
  std::string echo;  // what the line editor shows of the key, ending its line
  std::string what;  // what the diagnostic says
};

void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.name; }

const KeyCase key_cases[] = {
    {"CtrlCAtFileName", "", say::file_prompt, "\x03", "^C\n", say::interruption},
    {"CtrlCAtSearch", "notatki.txt\n", say::search_prompt, "\x03", "^C\n", say::interruption},
    {"CtrlDAtFileName", "", say::file_prompt, "\x04", "\n", say::end_of_input},
    {"CtrlDAtFinal", "notatki.txt\nkot\n", say::final_prompt, "\x04", "\n", say::end_of_input},
};

class OnTerminal : public Fault, public testing::WithParamInterface<KeyCase> {};

TEST_P(OnTerminal, KeyEndsTheRunWithTheColoursReset) {
  const KeyCase& key = GetParam();
  write("notatki.txt", "kot pies kot");
  e2e::Session session(e2e::program_command(), terminal());
  ASSERT_TRUE(session.wait_for_output(say::file_prompt));
  ASSERT_TRUE(session.type(key.typed));
  ASSERT_TRUE(session.wait_for_output(key.prompt));
  ASSERT_TRUE(session.type(key.key));
  const e2e::RunResult result = session.finish();
  expect_failure_status(result);

  const std::size_t prompt_end = result.out.rfind(key.prompt) + key.prompt.size();
  ASSERT_NE(result.out.rfind(key.prompt), std::string::npos) << result.out;
  const std::string after_prompt = result.out.substr(prompt_end);
  EXPECT_EQ(after_prompt, key.echo + say::colour_reset + "\n" + say::diagnostic(key.what));
}

std::string key_name(const testing::TestParamInfo<KeyCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Keys, OnTerminal, testing::ValuesIn(key_cases), key_name);

std::string last_bytes(const std::string& text) { return text.substr(text.size() - std::min<std::size_t>(text.size(), 300)); }

// The signals that end a run, each named in its diagnostic. On a terminal
// the colours are reset first, whether the signal came at a prompt or in
// the middle of a large text printed in colour.
struct SignalCase {
  std::string name;
  int number;
  std::string diagnostic;
  // What the line editor shows when the signal comes at a prompt: the key
  // that sends it, as the terminal would echo it, and the end of the line.
  std::string echo_at_prompt;
};

void PrintTo(const SignalCase& row, std::ostream* out) { *out << row.name; }

const SignalCase signal_cases[] = {
    {"Interrupt", SIGINT, say::interrupted, "^C\n"},
    {"Terminate", SIGTERM, say::ended_by("SIGTERM"), "\n"},
    {"HangUp", SIGHUP, say::ended_by("SIGHUP"), "\n"},
    {"Quit", SIGQUIT, say::ended_by("SIGQUIT"), "^\\\n"},
    // Every other signal whose default is to end the process, but for
    // those that a fault raises, which keep their default death.
    {"User1", SIGUSR1, say::ended_by("SIGUSR1"), "\n"},
    {"User2", SIGUSR2, say::ended_by("SIGUSR2"), "\n"},
    {"Alarm", SIGALRM, say::ended_by("SIGALRM"), "\n"},
    {"VirtualAlarm", SIGVTALRM, say::ended_by("SIGVTALRM"), "\n"},
    {"Profiling", SIGPROF, say::ended_by("SIGPROF"), "\n"},
    {"CpuLimit", SIGXCPU, say::ended_by("SIGXCPU"), "\n"},
    {"InputOutput", SIGIO, say::ended_by("SIGIO"), "\n"},
    {"Power", SIGPWR, say::ended_by("SIGPWR"), "\n"},
    {"StackFault", SIGSTKFLT, say::ended_by("SIGSTKFLT"), "\n"},
    {"RealTimeFirst", SIGRTMIN, say::ended_by("SIGRTMIN"), "\n"},
    {"RealTimeLast", SIGRTMAX, say::ended_by("SIGRTMIN+" + std::to_string(SIGRTMAX - SIGRTMIN)), "\n"},
};

class EndingSignal : public Fault, public testing::WithParamInterface<SignalCase> {
 protected:
  // The case's signal, sent while the program waits at the search prompt.
  e2e::RunResult signalled_at_search_prompt(const e2e::SessionOptions& session_options) {
    write("notatki.txt", "kot pies kot");
    e2e::Session session(e2e::program_command(), session_options);
    EXPECT_TRUE(session.type("notatki.txt\n"));
    EXPECT_TRUE(session.wait_for_output(say::search_prompt));
    session.send_signal(GetParam().number);
    return session.finish();
  }
};

TEST_P(EndingSignal, AtAPromptWithPipes) {
  const e2e::RunResult result = signalled_at_search_prompt(options());
  expect_failure_status(result);
  EXPECT_TRUE(ends_with(result.out, say::search_prompt));
  EXPECT_EQ(result.err, GetParam().diagnostic);
}

TEST_P(EndingSignal, AtAPromptOnATerminal) {
  const e2e::SessionOptions options = terminal();
  write("notatki.txt", "kot pies kot");
  e2e::Session session(e2e::program_command(), options);
  const int terminal_side = ::open(session.terminal_name().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  EXPECT_GE(terminal_side, 0);
  EXPECT_TRUE(session.type("notatki.txt\n"));
  EXPECT_TRUE(session.wait_for_output(say::search_prompt));
  session.send_signal(GetParam().number);
  const e2e::RunResult result = session.finish();
  // The terminal is given back in the modes it had: echo and whole lines.
  termios at_end{};
  EXPECT_EQ(::tcgetattr(terminal_side, &at_end), 0);
  ::close(terminal_side);
  EXPECT_EQ(at_end.c_lflag, session.terminal_modes_at_start().c_lflag);
  expect_failure_status(result);
  EXPECT_TRUE(ends_with(result.out, say::search_prompt + GetParam().echo_at_prompt + say::colour_reset + "\n" +
                                        GetParam().diagnostic))
      << last_bytes(result.out);
}

TEST_P(EndingSignal, WhilePrintingOnATerminal) {
  const std::unique_ptr<e2e::Session> printing = printing_on_terminal();
  e2e::Session& session = *printing;
  session.send_signal(GetParam().number);
  const e2e::RunResult result = session.finish();
  expect_failure_status(result);
  EXPECT_EQ(result.out.find(say::search_prompt), std::string::npos) << "the run went on to the search";
  EXPECT_TRUE(ends_with(result.out, say::colour_reset + "\n" + GetParam().diagnostic)) << last_bytes(result.out);
}

std::string signal_name(const testing::TestParamInfo<SignalCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Each, EndingSignal, testing::ValuesIn(signal_cases), signal_name);

// The terminal goes away in the middle of printing, as when its window is
// closed: the run ends at once, its last writes failing quietly.
TEST_F(Fault, TerminalHangsUpWhilePrinting) {
  const std::unique_ptr<e2e::Session> printing = printing_on_terminal();
  e2e::Session& session = *printing;
  session.hang_up();
  expect_failure_status(session.finish(std::chrono::seconds(10)));
}

// Ctrl+Z in the middle of coloured output: the colours are reset for the
// shell, and the colour in force comes back when the run goes on, as do the
// terminal's modes of that moment. Without a shell in its session the
// program's stop is dropped by the system, so here it goes on at once.
TEST_F(Fault, StopAndContinueWhilePrintingOnATerminal) {
  const std::unique_ptr<e2e::Session> printing = printing_on_terminal();
  e2e::Session& session = *printing;
  const int terminal = ::open(session.terminal_name().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  termios editing{};
  ASSERT_EQ(::tcgetattr(terminal, &editing), 0);
  editing.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  ASSERT_EQ(::tcsetattr(terminal, TCSANOW, &editing), 0);

  // One after the other: a SIGCONT would discard a SIGTSTP not yet taken.
  session.send_signal(SIGTSTP);
  EXPECT_TRUE(session.wait_for_output_size(4 << 20)) << "the run did not go on";
  session.send_signal(SIGCONT);
  EXPECT_TRUE(session.wait_for_output_size(8 << 20)) << "the run did not go on";
  termios after_stop{};
  EXPECT_EQ(::tcgetattr(terminal, &after_stop), 0);
  ::close(terminal);
  session.send_signal(SIGTERM);
  const e2e::RunResult result = session.finish();
  expect_failure_status(result);

  EXPECT_EQ(after_stop.c_lflag & ICANON, 0U) << "the modes of the moment of the stop are not back";
  const std::size_t stop = result.out.find(say::colour_reset + "\x1b[1;30;40m");
  ASSERT_NE(stop, std::string::npos) << "no reset and colour again";
  EXPECT_GE(stop, std::size_t{1} << 20);
  EXPECT_TRUE(ends_with(result.out, say::colour_reset + "\n" + say::ended_by("SIGTERM"))) << last_bytes(result.out);
}

// Line editing changes the terminal's modes; however they were changed,
// every ending leaves the terminal in the modes of the start.
enum class Ending { signal, failure };

struct ModesCase {
  std::string name;
  Ending ending;
};

void PrintTo(const ModesCase& row, std::ostream* out) { *out << row.name; }

const ModesCase modes_cases[] = {
    {"Signal", Ending::signal},
    {"FailurePath", Ending::failure},
};

class TerminalModes : public Fault, public testing::WithParamInterface<ModesCase> {};

TEST_P(TerminalModes, AreThoseOfTheStartAfterTheEnding) {
  ASSERT_EQ(::symlink("/proc/self/mem", path("mem.txt").c_str()), 0);
  e2e::Session session(e2e::program_command(), terminal());
  ASSERT_TRUE(session.wait_for_output(say::file_prompt));
  const int terminal = ::open(session.terminal_name().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  // The line editor has the terminal in modes of its own by now; more
  // changes are made here, as another editor might make them.
  const termios& at_start = session.terminal_modes_at_start();
  termios editing{};
  ASSERT_EQ(::tcgetattr(terminal, &editing), 0);
  editing.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG);
  editing.c_cc[VMIN] = 1;
  editing.c_cc[VTIME] = 0;
  ASSERT_EQ(::tcsetattr(terminal, TCSANOW, &editing), 0);

  if (GetParam().ending == Ending::signal) {
    session.send_signal(SIGTERM);
  } else {
    ASSERT_TRUE(session.type("mem.txt\n"));
  }
  const e2e::RunResult result = session.finish();
  termios at_end{};
  EXPECT_EQ(::tcgetattr(terminal, &at_end), 0);
  ::close(terminal);
  expect_failure_status(result);
  EXPECT_EQ(at_end.c_lflag, at_start.c_lflag);
}

std::string modes_name(const testing::TestParamInfo<ModesCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Each, TerminalModes, testing::ValuesIn(modes_cases), modes_name);

// SIGINT as whoever started the program left it: blocked, it is unblocked;
// ignored, as for a background job, it stays ignored.
TEST_F(Fault, InterruptBlockedAtStartStillEndsTheRun) {
  e2e::SessionOptions blocked = options();
  blocked.interrupt = e2e::InterruptAtStart::blocked;
  e2e::Session session(e2e::program_command(), blocked);
  ASSERT_TRUE(session.wait_for_output(say::file_prompt));
  session.interrupt();
  const e2e::RunResult result = session.finish();
  expect_failure_status(result);
  EXPECT_EQ(result.err, say::interrupted);
}

TEST_F(Fault, InterruptIgnoredAtStartStaysIgnored) {
  write("notatki.txt", "kot pies kot");
  e2e::SessionOptions ignored = options();
  ignored.interrupt = e2e::InterruptAtStart::ignored;
  e2e::Session session(e2e::program_command(), ignored);
  ASSERT_TRUE(session.wait_for_output(say::file_prompt));
  session.interrupt();
  ASSERT_TRUE(session.type("notatki.txt\nkot\n\n"));
  session.end_input();
  const e2e::RunResult result = session.finish();
  expect_success(result);
  EXPECT_TRUE(ends_with(result.out, say::report("kot", "2") + say::final_prompt));
}

// Resource limits (ulimit) that the program meets.
e2e::RunOptions limited(const std::string& folder, const std::string& typed, e2e::Limit limit) {
  e2e::RunOptions run;
  run.folder = folder;
  run.standard_input = typed;
  run.limits = {limit};
  return run;
}

// Standard output a file that reaches the file size limit (ulimit -f): the
// write fails, and it is reported, instead of SIGXFSZ killing the run.
TEST_F(Fault, OutputPastTheFileSizeLimit) {
  write("duzy.txt", large_text(4 << 20));
  const e2e::RunResult result =
      e2e::run_program(e2e::program_command(), limited(folder_, "duzy.txt\nAla\n\n", {RLIMIT_FSIZE, 64 << 10}));
  expect_failure_status(result);
  EXPECT_EQ(result.out.size(), std::size_t{64} << 10);
  EXPECT_EQ(result.err, say::diagnostic(say::cannot_write_output("za duży plik")));
}

// A stack of 64 KiB (ulimit -s 64), on which small tools run, does for the
// whole dialogue.
TEST_F(Fault, SmallStack) {
  write("notatki.txt", "kot pies kot");
  const e2e::RunResult result =
      e2e::run_program(e2e::program_command(), limited(folder_, "notatki.txt\nkot\n\n", {RLIMIT_STACK, 64 << 10}));
  expect_success(result);
  EXPECT_EQ(result.out, say::from_file_to_end("kot pies kot", "['kot', 'pies', 'kot']", "kot", "2"));
}

// A file that does not fit into the memory the run may have (ulimit -v) is
// named in the diagnostic, at once: an endless device behind a text file's
// name, and a file larger than that memory.
struct MemoryCase {
  std::string name;
  std::string file;
  bool endless;  // a link to /dev/zero, or else a sparse file of 2 GiB
};

void PrintTo(const MemoryCase& row, std::ostream* out) { *out << row.name; }

const MemoryCase memory_cases[] = {
    {"EndlessDevice", "zero.txt", true},
    {"FileLargerThanTheLimit", "duzy.txt", false},
};

class TooLargeForMemory : public Fault, public testing::WithParamInterface<MemoryCase> {};

TEST_P(TooLargeForMemory, IsNamedInTheDiagnostic) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
  const MemoryCase& row = GetParam();
  if (row.endless) {
    ASSERT_EQ(::symlink("/dev/zero", path(row.file).c_str()), 0);
  } else {
    write(row.file, "");
    ASSERT_EQ(::truncate(path(row.file).c_str(), 2LL << 30), 0);
  }
  e2e::RunOptions run = limited(folder_, row.file + "\n", {RLIMIT_AS, 256 << 20});
  run.time_limit = std::chrono::seconds(20);
  const e2e::RunResult result = e2e::run_program(e2e::program_command(), run);
  expect_failure_status(result);
  EXPECT_EQ(result.out, say::file_prompt);
  EXPECT_EQ(result.err, "licznik-wyrazow: plik „" + row.file + "” nie mieści się w pamięci\n");
}

std::string memory_name(const testing::TestParamInfo<MemoryCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Each, TooLargeForMemory, testing::ValuesIn(memory_cases), memory_name);

// Memory that runs out anywhere else, here for a typed line of 48 MB under
// a limit of 64 MiB, is told as such.
TEST_F(Fault, LineTooLongForMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
  const e2e::RunResult result = e2e::run_program(
      e2e::program_command(), limited(folder_, std::string(48'000'000, 'x'), {RLIMIT_AS, 64 << 20}));
  expect_failure_status(result);
  EXPECT_EQ(result.out, say::file_prompt);
  EXPECT_EQ(result.err, say::diagnostic("za mało pamięci"));
}

// Writes a FIFO's content from a thread of its own, as another program
// would: it opens the FIFO once the program has opened it for reading,
// writes the pieces with pauses between them, and closes it, unless told to
// keep it open until it is dropped.
class FifoWriter {
 public:
  FifoWriter(const std::string& path, std::vector<std::string> pieces, bool keep_open)
      : thread_([this, path, pieces = std::move(pieces), keep_open] { run(path, pieces, keep_open); }) {}
  ~FifoWriter() {
    stop_ = true;
    thread_.join();
  }
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;

  bool wait_until_written(std::chrono::seconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!written_ && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return written_;
  }

 private:
  void run(const std::string& path, const std::vector<std::string>& pieces, bool keep_open) {
    int fifo = -1;
    // Without a reader, a non-blocking open fails with ENXIO: wait for one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
      fifo = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fifo >= 0 || errno != ENXIO) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (fifo < 0) return;
    ::fcntl(fifo, F_SETFL, 0);
    for (const std::string& piece : pieces) {
      if (::write(fifo, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    written_ = true;
    while (keep_open && !stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::close(fifo);
  }

  std::atomic<bool> stop_{false};
  std::atomic<bool> written_{false};
  std::thread thread_;
};

TEST_F(Fault, FifoIsReadLikeAFile) {
  ASSERT_EQ(::mkfifo(path("rura.txt").c_str(), 0600), 0);
  FifoWriter writer(path("rura.txt"), {"kot pies \n", "kot ", "pies\nkot"}, false);
  e2e::Session session(e2e::program_command(), options());
  ASSERT_TRUE(session.type("rura.txt\nkot\n\n"));
  session.end_input();
  const e2e::RunResult result = session.finish();
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.out.find("==\n kot pies kot pieskot \n=="), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("==\n ['kot', 'pies', 'kot', 'pieskot'] \n=="), std::string::npos) << result.out;
  EXPECT_TRUE(ends_with(result.out, say::search_prompt + say::report("kot", "2") + say::final_prompt)) << result.out;
}

// Ctrl+C in the middle of work: the program must end at once, not at the
// next prompt.
TEST_F(Fault, InterruptWhileReadingASlowFile) {
  ASSERT_EQ(::mkfifo(path("rura.txt").c_str(), 0600), 0);
  FifoWriter writer(path("rura.txt"), {"kot pies "}, true);
  e2e::Session session(e2e::program_command(), options());
  ASSERT_TRUE(session.type("rura.txt\nkot\n\n"));
  ASSERT_TRUE(writer.wait_until_written(std::chrono::seconds(20)));
  session.interrupt();
  const e2e::RunResult result = session.finish();
  expect_failure_status(result);
  EXPECT_EQ(result.out, say::file_prompt);
  EXPECT_EQ(result.err, say::interrupted);
}

TEST_F(Fault, InterruptWhilePrintingALargeFile) {
  write("duzy.txt", large_text(64 << 20));
  e2e::Session session(e2e::program_command(), options());
  ASSERT_TRUE(session.type("duzy.txt\nkot\n\n"));
  ASSERT_TRUE(session.wait_for_output_size(2 << 20));
  session.interrupt();
  const e2e::RunResult result = session.finish();
  expect_failure_status(result);
  EXPECT_EQ(result.out.find(say::search_prompt), std::string::npos) << "the run went on to the search";
  EXPECT_EQ(result.err, say::interrupted);
}

// Wherever the work has got to: reading, decoding, cleaning or printing.
TEST_F(Fault, InterruptRightAfterNamingALargeFile) {
  write("duzy.txt", large_text(64 << 20));
  e2e::Session session(e2e::program_command(), options());
  ASSERT_TRUE(session.wait_for_output(say::file_prompt));
  ASSERT_TRUE(session.type("duzy.txt\n"));
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  session.interrupt();
  const e2e::RunResult result = session.finish();
  expect_failure_status(result);
  EXPECT_EQ(result.err, say::interrupted);
}

// Standard output that refuses the first write.
struct OutputCase {
  std::string name;
  e2e::OutputTo output;
  std::string reason;  // the Polish text of the system's error
};

void PrintTo(const OutputCase& row, std::ostream* out) { *out << row.name; }

const OutputCase output_cases[] = {
    {"FullDevice", e2e::OutputTo::full_device, "brak miejsca na urządzeniu"},
    {"Closed", e2e::OutputTo::closed, "strumień jest zamknięty"},
    {"ReaderGone", e2e::OutputTo::gone_reader, "odbiorca potoku zakończył pracę"},
};

class RefusingOutput : public Fault, public testing::WithParamInterface<OutputCase> {};

TEST_P(RefusingOutput, EndsTheRunWithADiagnostic) {
  write("notatki.txt", "kot pies kot");
  e2e::Session session(e2e::program_command(), options(GetParam().output));
  session.type("notatki.txt\nkot\n\n");  // it may stop reading at any point
  session.end_input();
  const e2e::RunResult result = session.finish();
  expect_failure_status(result);
  EXPECT_EQ(result.err, say::diagnostic(say::cannot_write_output(GetParam().reason)));
}

std::string output_name(const testing::TestParamInfo<OutputCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Each, RefusingOutput, testing::ValuesIn(output_cases), output_name);

// The reader goes away in the middle of a large output; SIGPIPE is at its
// default, so a program that does not handle it would die of it.
TEST_F(Fault, OutputReaderGoesAwayMidway) {
  write("duzy.txt", large_text(16 << 20));
  e2e::Session session(e2e::program_command(), options());
  ASSERT_TRUE(session.type("duzy.txt\n"));
  ASSERT_TRUE(session.wait_for_output_size(1 << 20));
  session.stop_reading_output();
  // Whether the text is still being printed or the search prompt is already
  // out, the next write finds no reader.
  session.type("kot\n\n");
  const e2e::RunResult result = session.finish();
  expect_failure_status(result);
  EXPECT_EQ(result.err, say::diagnostic(say::cannot_write_output("odbiorca potoku zakończył pracę")));
}

// /proc/self/mem opens, but reading it from offset 0 fails with EIO; the
// link is resolved in the program's own process.
TEST_F(Fault, FileWhoseReadFails) {
  ASSERT_EQ(::symlink("/proc/self/mem", path("mem.txt").c_str()), 0);
  e2e::Session session(e2e::program_command(), options());
  ASSERT_TRUE(session.type("mem.txt\n\n"));
  session.end_input();
  const e2e::RunResult result = session.finish();
  expect_failure_status(result);
  EXPECT_EQ(result.out, say::file_prompt);
  EXPECT_EQ(result.err, say::diagnostic(say::cannot_read_file("mem.txt", "błąd wejścia-wyjścia")));
}

// Odd names and long lines: each bad name gets the dialogue's own message
// and the next attempt works.
struct NameCase {
  std::string name;
  std::string typed_name;
};

void PrintTo(const NameCase& row, std::ostream* out) { *out << row.name; }

const std::string one_mib_line(std::size_t{1} << 20, 'x');

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += piece;
  return text;
}

const NameCase name_cases[] = {
    // Cut at the NUL, the name would be that of an existing file.
    {"NulByteInside", std::string("notatki.txt\0/../notatki.txt", 27)},
    {"NulByteAtTheEnd", std::string("notatki.txt\0", 12)},
    // 5,000 characters: one name too long for the file system, and a path
    // to an existing file too long for the system.
    {"FiveThousandCharacterName", std::string(4996, 'a') + ".txt"},
    {"FiveThousandCharacterPath", repeated("./", 2494) + "/notatki.txt"},
    {"OneMebibyteLine", one_mib_line},
};

class BadName : public Fault, public testing::WithParamInterface<NameCase> {};

TEST_P(BadName, IsRejectedAndTheNextAttemptWorks) {
  write("notatki.txt", "kot pies kot");
  e2e::Session session(e2e::program_command(), options());
  ASSERT_TRUE(session.type(GetParam().typed_name + "\nnotatki.txt\nkot\n\n"));
  session.end_input();
  const e2e::RunResult result = session.finish();
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out.rfind(say::rejected_name() + say::file_prompt + "\n\n", 0), 0U)
      << result.out.substr(0, 600);
  EXPECT_TRUE(ends_with(result.out, say::report("kot", "2") + say::final_prompt));
}

std::string name_case_name(const testing::TestParamInfo<NameCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Typed, BadName, testing::ValuesIn(name_cases), name_case_name);

// Standard streams left non-blocking by whoever started the program: a
// read finds nothing typed yet, a write finds the pipe full, and the
// program waits for them instead of failing. The answers come one by one,
// each after its prompt, and the text is large enough to fill the pipe.
struct NonBlockingCase {
  std::string name;
  int stream;
};

void PrintTo(const NonBlockingCase& row, std::ostream* out) { *out << row.name; }

const NonBlockingCase non_blocking_cases[] = {
    {"Input", STDIN_FILENO},
    {"Output", STDOUT_FILENO},
};

class NonBlockingStream : public Fault, public testing::WithParamInterface<NonBlockingCase> {};

TEST_P(NonBlockingStream, IsWaitedFor) {
  write("duzy.txt", large_text(8 << 20));
  e2e::SessionOptions session_options = options();
  session_options.non_blocking_streams = {GetParam().stream};
  e2e::Session session(e2e::program_command(), session_options);
  ASSERT_TRUE(session.wait_for_output(say::file_prompt));
  ASSERT_TRUE(session.type("duzy.txt\n"));
  ASSERT_TRUE(session.wait_for_output(say::search_prompt));
  ASSERT_TRUE(session.type("pies\n"));
  ASSERT_TRUE(session.wait_for_output(say::final_prompt));
  ASSERT_TRUE(session.type("\n"));
  const e2e::RunResult result = session.finish();
  expect_success(result);
  EXPECT_TRUE(ends_with(result.out, say::search_prompt + say::report("pies", "0") + say::final_prompt));
}

std::string non_blocking_name(const testing::TestParamInfo<NonBlockingCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Each, NonBlockingStream, testing::ValuesIn(non_blocking_cases), non_blocking_name);

// Links that lead to no file: the name is that of no existing file, so it
// gets the dialogue's own message, like a name nothing has.
struct LinkCase {
  std::string name;
  std::string link;
  std::string target;
};

void PrintTo(const LinkCase& row, std::ostream* out) { *out << row.name; }

const LinkCase link_cases[] = {
    {"Dangling", "zerwany.txt", "brak.txt"},
    {"Loop", "petla.txt", "petla.txt"},
    {"ThroughAFile", "przez.txt", "notatki.txt/x.txt"},
};

class LinkToNothing : public Fault, public testing::WithParamInterface<LinkCase> {};

TEST_P(LinkToNothing, IsRejectedAndTheNextAttemptWorks) {
  write("notatki.txt", "kot pies kot");
  ASSERT_EQ(::symlink(GetParam().target.c_str(), path(GetParam().link).c_str()), 0);
  const e2e::RunResult result = e2e::run_program(
      e2e::program_command(), {.folder = folder_, .standard_input = GetParam().link + "\nnotatki.txt\nkot\n\n"});
  expect_success(result);
  EXPECT_EQ(result.out, say::rejected_name() + small_dialogue);
}

std::string link_name(const testing::TestParamInfo<LinkCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Each, LinkToNothing, testing::ValuesIn(link_cases), link_name);

// A word of 1 MiB typed at the search prompt is taken whole: it is found,
// and echoed whole in the report.
TEST_F(Fault, OneMebibyteWordAtTheSearchPrompt) {
  write("slowo.txt", "kot " + one_mib_line + " pies");
  e2e::Session session(e2e::program_command(), options());
  ASSERT_TRUE(session.type("slowo.txt\n" + one_mib_line + "\n\n"));
  session.end_input();
  const e2e::RunResult result = session.finish();
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(ends_with(result.out, say::search_prompt + say::report(one_mib_line, "1") + say::final_prompt));
}

// The dialogue's start-up step runs the command interpreter once with a
// single space, before the first prompt. The tests load a library into the
// program that notes the commands it runs and can run another in place of
// the space: one that prints, fails, or ends as an interrupt ends it.
struct StartUpCase {
  std::string name;
  const char* instead;  // the command run in place of the program's, or null
  std::string expected_out;
  int exit_status;
  std::string expected_err;
};

void PrintTo(const StartUpCase& row, std::ostream* out) { *out << row.name; }


const StartUpCase start_up_cases[] = {
    {"RunsBeforeTheFirstPrompt", nullptr, small_dialogue, 0, ""},
    {"OutputComesBeforeTheFirstPrompt", "printf '[polecenie]'", "[polecenie]" + small_dialogue, 0, ""},
    {"FailureDoesNotMatter", "exit 3", small_dialogue, 0, ""},
    {"EndByAnotherSignalDoesNotMatter", "kill -TERM $$", small_dialogue, 0, ""},
    {"EndByAnInterruptEndsTheRun", "kill -INT $$", "", 1, say::interrupted},
};

class StartUpCommand : public Fault, public testing::WithParamInterface<StartUpCase> {
 protected:
  e2e::SessionOptions spied(e2e::SessionOptions session, const char* instead) const {
    const char* const sanitizer_options = std::getenv("ASAN_OPTIONS");
    session.environment = {
        std::string("LD_PRELOAD=") + LICZNIK_COMMAND_SPY,
        "LICZNIK_TEST_COMMAND_LOG=" + log_path(),
        // A program built with AddressSanitizer takes the library ahead of
        // its own run-time library.
        std::string("ASAN_OPTIONS=") + (sanitizer_options != nullptr ? sanitizer_options : "") +
            ":verify_asan_link_order=0",
    };
    if (instead != nullptr) session.environment.push_back(std::string("LICZNIK_TEST_COMMAND=") + instead);
    return session;
  }
  // Outside the program's folder, which holds only the fixtures.
  std::string log_path() const { return folder_ + ".polecenia"; }
  std::string commands_run() const {
    std::ifstream log(log_path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
  }
  void TearDown() override {
    std::remove(log_path().c_str());
    Fault::TearDown();
  }
};

TEST_P(StartUpCommand, RunsOnceAndOnlyAnInterruptOfItEndsTheRun) {
  const StartUpCase& row = GetParam();
  write("notatki.txt", "kot pies kot");
  e2e::Session session(e2e::program_command(), spied(options(), row.instead));
  session.type("notatki.txt\nkot\n\n");
  session.end_input();
  const e2e::RunResult result = session.finish();
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_status, row.exit_status);
  EXPECT_EQ(result.out, row.expected_out);
  EXPECT_EQ(result.err, row.expected_err);
  EXPECT_EQ(commands_run(), " \n");
}

std::string start_up_name(const testing::TestParamInfo<StartUpCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Each, StartUpCommand, testing::ValuesIn(start_up_cases), start_up_name);

// Ctrl+C at the terminal while the command runs reaches the interpreter
// too, which dies of it: the run ends as at any other moment, with the
// colours reset.
TEST_F(StartUpCommand, CtrlCWhileItRunsEndsTheRun) {
  e2e::Session session(e2e::program_command(), spied(terminal(), "printf '[polecenie]'; read answer"));
  ASSERT_TRUE(session.wait_for_output("[polecenie]"));
  session.interrupt();
  const e2e::RunResult result = session.finish();
  expect_failure_status(result);
  EXPECT_EQ(result.out, "[polecenie]" + say::colour_reset + "\n" + say::interrupted);
}

// Each signal the program handles, as whoever started it left it: one
// ignored stays ignored, as shells expect of background jobs and of runs
// under nohup; one blocked is unblocked, so that it still ends the run.
// SIGPIPE and SIGXFSZ are ignored whatever the start left, so that a write
// fails instead. SIGTSTP blocked or at its default would stop the run for
// good here, where nothing continues it; its stop has a test on a terminal
// above. The signal comes at the first prompt; a run that goes on then
// finishes the whole dialogue. A signal the program comes to handle is a
// row ignored and a row blocked.
enum class AtStart { at_default, ignored, blocked };

struct DispositionCase {
  std::string name;
  int number;
  AtStart at_start;
  std::string diagnostic;  // empty when the run goes on
};

void PrintTo(const DispositionCase& row, std::ostream* out) { *out << row.name; }

const DispositionCase disposition_cases[] = {
    {"InterruptIgnored", SIGINT, AtStart::ignored, ""},
    {"TerminateIgnored", SIGTERM, AtStart::ignored, ""},
    {"HangUpIgnored", SIGHUP, AtStart::ignored, ""},
    {"QuitIgnored", SIGQUIT, AtStart::ignored, ""},
    {"StopIgnored", SIGTSTP, AtStart::ignored, ""},
    {"ContinueIgnored", SIGCONT, AtStart::ignored, ""},
    {"BrokenPipeAtDefault", SIGPIPE, AtStart::at_default, ""},
    {"BrokenPipeIgnored", SIGPIPE, AtStart::ignored, ""},
    {"FileSizeLimitAtDefault", SIGXFSZ, AtStart::at_default, ""},
    {"FileSizeLimitIgnored", SIGXFSZ, AtStart::ignored, ""},
    {"ContinueBlocked", SIGCONT, AtStart::blocked, ""},
    {"InterruptBlocked", SIGINT, AtStart::blocked, say::interrupted},
    {"TerminateBlocked", SIGTERM, AtStart::blocked, say::ended_by("SIGTERM")},
    {"HangUpBlocked", SIGHUP, AtStart::blocked, say::ended_by("SIGHUP")},
    {"QuitBlocked", SIGQUIT, AtStart::blocked, say::ended_by("SIGQUIT")},
    {"User1Ignored", SIGUSR1, AtStart::ignored, ""},
    {"User1Blocked", SIGUSR1, AtStart::blocked, say::ended_by("SIGUSR1")},
    {"User2Ignored", SIGUSR2, AtStart::ignored, ""},
    {"User2Blocked", SIGUSR2, AtStart::blocked, say::ended_by("SIGUSR2")},
    {"AlarmIgnored", SIGALRM, AtStart::ignored, ""},
    {"AlarmBlocked", SIGALRM, AtStart::blocked, say::ended_by("SIGALRM")},
    {"VirtualAlarmIgnored", SIGVTALRM, AtStart::ignored, ""},
    {"VirtualAlarmBlocked", SIGVTALRM, AtStart::blocked, say::ended_by("SIGVTALRM")},
    {"ProfilingIgnored", SIGPROF, AtStart::ignored, ""},
    {"ProfilingBlocked", SIGPROF, AtStart::blocked, say::ended_by("SIGPROF")},
    {"CpuLimitIgnored", SIGXCPU, AtStart::ignored, ""},
    {"CpuLimitBlocked", SIGXCPU, AtStart::blocked, say::ended_by("SIGXCPU")},
    {"InputOutputIgnored", SIGIO, AtStart::ignored, ""},
    {"InputOutputBlocked", SIGIO, AtStart::blocked, say::ended_by("SIGIO")},
    {"PowerIgnored", SIGPWR, AtStart::ignored, ""},
    {"PowerBlocked", SIGPWR, AtStart::blocked, say::ended_by("SIGPWR")},
    {"StackFaultIgnored", SIGSTKFLT, AtStart::ignored, ""},
    {"StackFaultBlocked", SIGSTKFLT, AtStart::blocked, say::ended_by("SIGSTKFLT")},
    {"RealTimeIgnored", SIGRTMIN + 1, AtStart::ignored, ""},
    {"RealTimeBlocked", SIGRTMIN + 1, AtStart::blocked, say::ended_by("SIGRTMIN+1")},
};

class InheritedDisposition : public Fault, public testing::WithParamInterface<DispositionCase> {};

TEST_P(InheritedDisposition, DecidesWhetherTheSignalEndsTheRun) {
  const DispositionCase& row = GetParam();
  write("notatki.txt", "kot pies kot");
  e2e::SessionOptions session_options = options();
  if (row.at_start == AtStart::ignored) session_options.ignored_signals = {row.number};
  if (row.at_start == AtStart::blocked) session_options.blocked_signals = {row.number};
  e2e::Session session(e2e::program_command(), session_options);
  ASSERT_TRUE(session.wait_for_output(say::file_prompt));
  session.send_signal(row.number);
  session.type("notatki.txt\nkot\n\n");
  session.end_input();
  const e2e::RunResult result = session.finish();
  if (row.diagnostic.empty()) {
    expect_success(result);
    EXPECT_EQ(result.out, small_dialogue);
  } else {
    expect_failure_status(result);
    EXPECT_EQ(result.out, say::file_prompt);
    EXPECT_EQ(result.err, row.diagnostic);
  }
}

std::string disposition_name(const testing::TestParamInfo<DispositionCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Each, InheritedDisposition, testing::ValuesIn(disposition_cases), disposition_name);

// The file is open from its choice to the search's end: at the search
// prompt it is, at the final prompt it is not, and a file whose content is
// refused is closed before the next attempt. Seen in the system's list of
// the program's open files.
struct OpenFileCase {
  std::string name;
  std::string typed;
  std::string waited_for;  // how the output ends when the file is looked for
  std::string file;
  bool open;
};

void PrintTo(const OpenFileCase& row, std::ostream* out) { *out << row.name; }

const OpenFileCase open_file_cases[] = {
    {"OpenAtTheSearchPrompt", "notatki.txt\n", say::search_prompt, "notatki.txt", true},
    {"ClosedAtTheFinalPrompt", "notatki.txt\nkot\n", say::final_prompt, "notatki.txt", false},
    {"RefusedContentClosedBeforeTheNextAttempt", "stary.txt\n", say::bad_content + say::file_prompt, "stary.txt",
     false},
    {"RefusedContentClosedAtTheGiveUpPrompt", "stary.txt\nstary.txt\nstary.txt\n", say::give_up, "stary.txt", false},
};

class OpenFile : public Fault, public testing::WithParamInterface<OpenFileCase> {
 protected:
  // Whether the program has `name` of its folder open.
  bool has_open(int process, const std::string& name) const {
    const std::filesystem::path wanted = std::filesystem::canonical(path(name));
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
      std::error_code link_error;
      if (std::filesystem::read_symlink(entry.path(), link_error) == wanted) return true;
    }
    return false;
  }
};

TEST_P(OpenFile, IsOpenFromItsChoiceToTheSearchsEnd) {
  if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc to look at open files in";
  const OpenFileCase& row = GetParam();
  write("notatki.txt", "kot pies kot");
  write("stary.txt", "za\xc5");
  e2e::Session session(e2e::program_command(), options());
  ASSERT_TRUE(session.type(row.typed));
  ASSERT_TRUE(session.wait_for_output(row.waited_for));
  EXPECT_EQ(has_open(session.process_id(), row.file), row.open);
}

std::string open_file_name(const testing::TestParamInfo<OpenFileCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Each, OpenFile, testing::ValuesIn(open_file_cases), open_file_name);

// Files and streams the system refuses, each with its whole diagnostic:
// what failed, on which file, and the system's reason in Polish.
struct RefusalCase {
  std::string name;
  std::string typed;
  std::string input_path;  // standard input, when not the typed bytes
  std::string diagnostic;
};

void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.name; }

const RefusalCase refusal_cases[] = {
    {"FolderNamedLikeATextFile", "katalog.txt\n", "",
     say::cannot_read_file("katalog.txt", "to jest katalog, a nie plik")},
    {"SocketNamedLikeATextFile", "gniazdo.txt\n", "",
     say::cannot_open_file("gniazdo.txt", "brak urządzenia lub adresu")},
    {"InputFromAFolder", "", "/", say::cannot_read_input("to jest katalog, a nie plik")},
};

class Refusal : public Fault, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, EndsTheRunWithItsWholeDiagnostic) {
  const RefusalCase& row = GetParam();
  ASSERT_EQ(::mkdir(path("katalog.txt").c_str(), 0755), 0);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socket, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = path("gniazdo.txt");
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  e2e::RunOptions run{.folder = folder_, .standard_input = row.typed};
  run.input_path = row.input_path;
  const e2e::RunResult result = e2e::run_program(e2e::program_command(), run);
  ::close(socket);
  expect_failure_status(result);
  EXPECT_EQ(result.out, say::file_prompt);
  EXPECT_EQ(result.err, say::diagnostic(row.diagnostic));
}

std::string refusal_name(const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Each, Refusal, testing::ValuesIn(refusal_cases), refusal_name);

// When standard output and standard error differ, the colour reset goes
// to standard output, and only when that is a terminal; the diagnostic
// starts on a line of its own only where it shares a terminal. The same for
// the failure path and for a signal's ending.
struct SplitStreamsCase {
  std::string name;
  e2e::SessionOptions::Piped piped;
  bool by_signal;
  std::string out;  // what standard output holds
  std::string err;  // what standard error holds
};

void PrintTo(const SplitStreamsCase& row, std::ostream* out) { *out << row.name; }

const SplitStreamsCase split_streams_cases[] = {
    {"TerminalOutputPipedErrorAtTheEndOfInput", e2e::SessionOptions::Piped::error, false,
     say::file_prompt + "\n" + say::colour_reset, say::diagnostic(say::end_of_input)},
    {"TerminalOutputPipedErrorAtASignal", e2e::SessionOptions::Piped::error, true,
     say::file_prompt + "\n" + say::colour_reset, say::ended_by("SIGTERM")},
    {"PipedOutputTerminalErrorAtTheEndOfInput", e2e::SessionOptions::Piped::output, false, say::file_prompt,
     "\n" + say::diagnostic(say::end_of_input)},
    {"PipedOutputTerminalErrorAtASignal", e2e::SessionOptions::Piped::output, true, say::file_prompt,
     "\n" + say::ended_by("SIGTERM")},
};

class SplitStreams : public Fault, public testing::WithParamInterface<SplitStreamsCase> {};

TEST_P(SplitStreams, ColourResetGoesToATerminalOutputOnly) {
  const SplitStreamsCase& row = GetParam();
  e2e::SessionOptions session_options = terminal();
  session_options.piped = row.piped;
  e2e::Session session(e2e::program_command(), session_options);
  ASSERT_TRUE(session.wait_for_output(say::file_prompt));
  if (row.by_signal) {
    session.send_signal(SIGTERM);
  } else {
    session.end_input();
  }
  const e2e::RunResult result = session.finish();
  expect_failure_status(result);
  EXPECT_EQ(result.out, row.out);
  EXPECT_EQ(result.err, row.err);
}

std::string split_streams_name(const testing::TestParamInfo<SplitStreamsCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Each, SplitStreams, testing::ValuesIn(split_streams_cases), split_streams_name);

// An extension that only the platform's type table knows is taken as text
// when that table gives it a text type: reStructuredText, in Debian's
// table.
TEST_F(Fault, ExtensionOnlyThePlatformTableKnows) {
  std::ifstream table("/etc/mime.types");
  std::string line;
  bool rst_is_text = false;
  while (std::getline(table, line)) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string type;
    std::string extension;
    words >> type;
    while (words >> extension) {
      if (extension == "rst" && type.starts_with("text/")) rst_is_text = true;
    }
  }
  if (!rst_is_text) GTEST_SKIP() << "/etc/mime.types gives .rst no text type";
  write("uwagi.rst", "kot pies kot");
  const e2e::RunResult result =
      e2e::run_program(e2e::program_command(), {.folder = folder_, .standard_input = "uwagi.rst\nkot\n\n"});
  expect_success(result);
  EXPECT_EQ(result.out, small_dialogue);
}

}  // namespace
