// This file implements the console's platform needs on Windows.
//
// The program works in UTF-8 and writes "\n" for a line end. Here that meets
// the two kinds of standard stream Windows has:
// - A console speaks UTF-16: text goes out through WriteConsoleW and comes
//   in through ReadConsoleW, converted on the way, so that Polish letters
//   show and come back whatever the console's code page. The console is
//   asked to understand the colour sequences. Ctrl+Z at the start of a line
//   typed there is the end of input, as the platform has it.
// - A file or pipe gets bytes, in binary mode, so that the C library
//   neither ends input at a byte 0x1A nor changes line ends behind our
//   back. Each line feed goes out as CR LF, the platform's line end; what
//   comes in is passed on as it is (the line reader takes CR LF).
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "console/platform.h"
#include "console/tab_completion.h"
#include "console/utf8_boundary.h"
#include "errors/diagnostic_text.h"
#include "errors/error_text.h"
#include "errors/general_failure.h"

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace console::platform {
namespace {

constexpr int input_descriptor = 0;
constexpr int output_descriptor = 1;
constexpr int error_descriptor = 2;

// Set once in set_up_streams, before the interrupt handler is installed.
volatile LONG exit_status_on_interrupt = 1;
HANDLE input_console = nullptr;   // the console handles, or null for a file or pipe
HANDLE output_console = nullptr;
HANDLE error_console = nullptr;

// Every write to the standard streams holds this lock. The interrupt
// handler, which runs on a thread of its own, takes it and never gives it
// back: the piece being written ends first, its diagnostic comes after the
// last byte written, and nothing is written after the diagnostic.
SRWLOCK write_lock = SRWLOCK_INIT;

class WriteLock {
 public:
  WriteLock() noexcept { ::AcquireSRWLockExclusive(&write_lock); }
  ~WriteLock() { ::ReleaseSRWLockExclusive(&write_lock); }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
};

HANDLE console_or_null(DWORD which) noexcept {
  const HANDLE handle = ::GetStdHandle(which);
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || ::GetConsoleMode(handle, &mode) == 0) return nullptr;
  return handle;
}

// The Polish description of a Windows error, through the errno value with
// the same meaning where there is one.
std::string describe_system_error(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED: return errors::describe_error(EACCES);
    case ERROR_INVALID_HANDLE: return errors::describe_error(EBADF);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return errors::describe_error(ENOMEM);
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return errors::describe_error(EPIPE);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return errors::describe_error(ENOSPC);
    default: break;
  }
  return "błąd systemu Windows " + std::to_string(error);
}

[[noreturn]] void fail_output(const std::string& reason) {
  throw errors::GeneralFailure("nie można pisać na standardowe wyjście: " + reason);
}

[[noreturn]] void fail_input(const std::string& reason) {
  throw errors::GeneralFailure("nie można czytać ze standardowego wejścia: " + reason);
}

// Writes UTF-16 text to a console, all of it. `locked`: the caller holds
// the write lock.
bool write_console_units(HANDLE console, const wchar_t* units, std::size_t count, bool locked = false) noexcept {
  while (count != 0) {
    // Old consoles refuse large writes; a few thousand units at a time suit all.
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(count, 8192));
    DWORD written = 0;
    BOOL wrote = FALSE;
    if (locked) {
      wrote = ::WriteConsoleW(console, units, piece, &written, nullptr);
    } else {
      const WriteLock lock;
      wrote = ::WriteConsoleW(console, units, piece, &written, nullptr);
    }
    if (wrote == 0) return false;
    if (written == 0) {
      ::SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    units += written;
    count -= written;
  }
  return true;
}

// Writes UTF-8 text to a console as UTF-16. Ill-formed bytes show as the
// replacement character. Returns false with the system's error set.
bool write_console_utf8(HANDLE console, std::string_view text, bool locked = false) noexcept {
  std::array<wchar_t, 8192> units{};
  while (!text.empty()) {
    // A piece that ends at a character's end, so that no character is cut.
    const std::size_t size = character_boundary(text, std::min<std::size_t>(text.size(), units.size()));
    const int count = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(size), units.data(),
                                            static_cast<int>(units.size()));
    if (count <= 0) return false;
    if (!write_console_units(console, units.data(), static_cast<std::size_t>(count), locked)) return false;
    text.remove_prefix(size);
  }
  return true;
}

// Writes UTF-8 text to a console, or throws. Every write ends at a
// character's end: the output buffer never cuts a piece between writes.
void write_console_text(HANDLE console, std::string_view text) {
  if (!write_console_utf8(console, text)) fail_output(describe_system_error(::GetLastError()));
}

// Writes all of `data` to a descriptor in binary mode. Returns 0 or the
// error number.
int write_descriptor(int descriptor, const char* data, std::size_t size, bool locked) noexcept {
  while (size != 0) {
    const unsigned piece = static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX));
    int written = 0;
    if (locked) {
      written = ::_write(descriptor, data, piece);
    } else {
      const WriteLock lock;
      written = ::_write(descriptor, data, piece);
    }
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

// Writes text to a file or pipe with CR LF for each line feed, through a
// block that gathers the pieces between them. Returns 0 or the error number.
int write_with_crlf(int descriptor, std::string_view text, bool locked = false) noexcept {
  std::array<char, 64 * 1024> block;
  std::size_t used = 0;
  for (const char character : text) {
    if (used + 2 > block.size()) {
      if (const int error = write_descriptor(descriptor, block.data(), used, locked); error != 0) return error;
      used = 0;
    }
    if (character == '\n') block[used++] = '\r';
    block[used++] = character;
  }
  return write_descriptor(descriptor, block.data(), used, locked);
}

// UTF-16 text from a console as UTF-8; a lone surrogate becomes the
// replacement character.
std::string utf8_of(std::wstring_view units) {
  if (units.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, units.data(), static_cast<int>(units.size()), nullptr, 0,
                                         nullptr, nullptr);
  if (size <= 0) fail_input(describe_system_error(::GetLastError()));
  std::string text(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, units.data(), static_cast<int>(units.size()), text.data(), size, nullptr,
                        nullptr);
  return text;
}

// One read of what was typed at a console, at least one unit of it.
DWORD read_console(HANDLE console, wchar_t* buffer, std::size_t capacity, CONSOLE_READCONSOLE_CONTROL* control) {
  for (;;) {
    DWORD got = 0;
    if (::ReadConsoleW(console, buffer, static_cast<DWORD>(capacity), &got, control) == 0) {
      fail_input(describe_system_error(::GetLastError()));
    }
    if (got != 0) return got;
    // A read cut short by Ctrl+C: the interrupt handler ends the run on a
    // thread of its own. Whatever else it was, the next read waits for the
    // user again.
    ::Sleep(10);
  }
}

// What comes from a console, converted to UTF-8 and handed out in the
// pieces asked for. A surrogate pair cut between two reads waits for its
// second half.
class ConsoleInput {
 public:
  std::size_t read(HANDLE console, char* buffer, std::size_t capacity) {
    while (next_ == ready_.size()) {
      if (!fill(console)) return 0;
    }
    const std::size_t size = std::min(capacity, ready_.size() - next_);
    ready_.copy(buffer, size, next_);
    next_ += size;
    return size;
  }

 private:
  // Reads what was typed into `ready_`. Returns false at the end of input.
  bool fill(HANDLE console) {
    std::array<wchar_t, 4096> units{};
    std::size_t count = 0;
    if (high_surrogate_ != 0) units[count++] = high_surrogate_;
    const DWORD got = read_console(console, units.data() + count, units.size() - count, nullptr);
    if (count == 0 && units[0] == L'\x1a') return false;
    high_surrogate_ = 0;
    count += got;
    if (units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF) high_surrogate_ = units[--count];
    ready_ = utf8_of(std::wstring_view(units.data(), count));
    next_ = 0;
    return true;
  }

  std::string ready_;
  std::size_t next_ = 0;
  wchar_t high_surrogate_ = 0;
};

ConsoleInput& console_input() {
  static ConsoleInput input;
  return input;
}

// UTF-8 text for a console's buffer, as UTF-16. Ill-formed bytes become the
// replacement character.
std::wstring wide_of(std::string_view text) {
  if (text.empty()) return {};
  const int count = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (count <= 0) fail_input(describe_system_error(::GetLastError()));
  std::wstring units(static_cast<std::size_t>(count), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), units.data(), count);
  return units;
}

// The character cells that text takes on the console: one a character, a
// surrogate pair being one.
std::size_t cells_of(std::wstring_view units) noexcept {
  return static_cast<std::size_t>(
      std::count_if(units.begin(), units.end(), [](wchar_t unit) { return unit < 0xDC00 || unit > 0xDFFF; }));
}

// The cell `cells` away from `position` in reading order (back for a
// negative count), lines being `width` cells wide, kept inside the buffer.
COORD moved_by(COORD position, long long cells, const CONSOLE_SCREEN_BUFFER_INFO& screen) noexcept {
  const long long width = std::max<SHORT>(screen.dwSize.X, 1);
  const long long last = width * std::max<SHORT>(screen.dwSize.Y, 1) - 1;
  const long long linear = std::clamp(position.Y * width + position.X + cells, 0LL, last);
  return COORD{static_cast<SHORT>(linear % width), static_cast<SHORT>(linear / width)};
}

CONSOLE_SCREEN_BUFFER_INFO screen_of(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO screen{};
  if (::GetConsoleScreenBufferInfo(console, &screen) == 0) fail_output(describe_system_error(::GetLastError()));
  return screen;
}

// Waits for a key pressed at the console that the rule `decide` decides
// on; keys it leaves undecided are passed over. The Delete key, which types
// no character, counts as DEL. Ctrl+C still goes to the interrupt handler.
template <typename Decision, typename Decide>
Decision wait_for_key(HANDLE input, Decide decide, Decision undecided) {
  for (;;) {
    INPUT_RECORD record{};
    DWORD got = 0;
    if (::ReadConsoleInputW(input, &record, 1, &got) == 0) fail_input(describe_system_error(::GetLastError()));
    if (got == 0 || record.EventType != KEY_EVENT || record.Event.KeyEvent.bKeyDown == 0) continue;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    char32_t character = key.uChar.UnicodeChar;
    if (character == 0 && key.wVirtualKeyCode == VK_DELETE) character = 0x7f;
    if (character == 0) continue;  // Shift, Ctrl and the like alone
    const Decision decision = decide(character);
    if (decision != undecided) return decision;
  }
}

// The rows of the console's window, which a listing is measured against.
std::size_t window_rows(const CONSOLE_SCREEN_BUFFER_INFO& screen) noexcept {
  return static_cast<std::size_t>(std::max(screen.srWindow.Bottom - screen.srWindow.Top + 1, 0));
}

std::size_t window_columns(const CONSOLE_SCREEN_BUFFER_INFO& screen) noexcept {
  return static_cast<std::size_t>(std::max(screen.srWindow.Right - screen.srWindow.Left + 1, 1));
}

// Lists the candidates below the line, from the start of the next row, as
// the prompt at a Linux terminal does: in columns, with the question first
// when they do not fit on the window or there are more than were gathered,
// and a pause after each screenful.
void show_listing(HANDLE input, HANDLE output, const Offered& offered) {
  const CONSOLE_SCREEN_BUFFER_INFO screen = screen_of(output);
  const std::string listing = list_in_columns(offered.lines, window_columns(screen));
  const auto lines = static_cast<std::size_t>(std::count(listing.begin(), listing.end(), '\n'));
  const std::size_t rows = window_rows(screen);
  if (offered.more || !fits_on_screen(lines, rows)) {
    write_console_text(output, listing_question(offered.lines.size(), offered.more));
    const Reply reply = wait_for_key(input, reply_to_question, Reply::undecided);
    write_console_text(output, "\n");
    if (reply == Reply::no) return;
  }
  // Each screenful leaves its last row for the pause, or the prompt.
  const std::size_t screenful = rows > 1 ? rows - 1 : 0;
  std::size_t shown_since_pause = 0;
  std::size_t line_start = 0;
  while (line_start < listing.size()) {
    if (screenful != 0 && shown_since_pause == screenful) {
      write_console_text(output, pager_prompt);
      const PagerStep step = wait_for_key(input, pager_step, PagerStep::undecided);
      std::string erased(pager_prompt.size() + 2, ' ');
      erased.front() = '\r';
      erased.back() = '\r';
      write_console_text(output, erased);
      if (step == PagerStep::stop) break;
      shown_since_pause = step == PagerStep::screenful ? 0 : screenful - 1;
    }
    const std::size_t line_end = listing.find('\n', line_start) + 1;
    write_console_text(output, std::string_view(listing).substr(line_start, line_end - line_start));
    line_start = line_end;
    ++shown_since_pause;
  }
}

// A line read with the console's own editing (arrows, Home/End, its
// history), with Tab as a key that ends the read early: the console then
// hands over the line typed so far with a tab where the cursor stood. The
// line, completed, goes back as the next read's initial characters, which
// the console takes to be on the screen just before the cursor; that is
// how the platform's command interpreters complete. The whole line is one
// name, so Tab completes all of it, wherever the cursor was.
class ConsoleLineEditor {
 public:
  bool read(HANDLE input, HANDLE output, std::string_view prompt, const Completer& complete, std::string& line) {
    const std::string_view prompt_last_line = prompt.substr(prompt.rfind('\n') + 1);
    std::wstring units;          // the line so far, with the tab when one ended the read
    std::wstring initial;        // what the next read starts with
    std::string completed_line;  // what the last Tab left on the line
    bool after_tab = false;
    line_start_ = screen_of(output).dwCursorPosition;
    for (;;) {
      const bool continued = read_some(input, initial, units);
      initial.clear();
      if (continued) continue;
      if (units.ends_with(L"\r\n")) {
        units.resize(units.size() - 2);
        break;
      }
      const std::size_t tab_at = units.find(L'\t');
      if (tab_at == std::wstring::npos) continue;
      std::wstring typed_units = units;
      typed_units.erase(tab_at, 1);
      const std::string typed = utf8_of(typed_units);
      TabOutcome outcome{typed, {}};
      Offered offered;
      if (complete) {
        // A second Tab on a line the first left as it was lists the candidates.
        const bool again = after_tab && typed == completed_line;
        offered = complete.offer(typed, again ? Wanted::listing : Wanted::common_prefix);
        outcome = press_tab(typed, offered.lines, again);
      }
      initial = wide_of(outcome.line);
      const COORD start = line_start(output, cells_of(std::wstring_view(units).substr(0, tab_at)));
      if (outcome.listed.empty()) {
        redraw(output, start, cells_of(typed_units), initial);
      } else {
        const COORD end = moved_by(start, static_cast<long long>(cells_of(typed_units)), screen_of(output));
        ::SetConsoleCursorPosition(output, end);
        write_console_text(output, "\n");
        offered.lines.clear();
        // A path is listed by its last part, as shells list file names.
        for (const std::string& listed : outcome.listed) {
          offered.lines.emplace_back(complete.paths ? shown_name(listed, "/\\") : listed);
        }
        show_listing(input, output, offered);
        write_console_text(output, prompt_last_line);
        line_start_ = screen_of(output).dwCursorPosition;
        if (!write_console_units(output, initial.data(), initial.size())) {
          fail_output(describe_system_error(::GetLastError()));
        }
      }
      completed_line = std::move(outcome.line);
      after_tab = true;
      units.clear();
    }
    // Ctrl+Z at the start of a line is the end of input, as the platform has it.
    if (!units.empty() && units.front() == L'\x1a') return false;
    line = utf8_of(units);
    return true;
  }

 private:
  // One read of the console into `units`: a new one starting from
  // `initial`, or, when the last read filled the buffer, the rest of the
  // same line, added on. Returns true when the buffer was filled again.
  bool read_some(HANDLE input, std::wstring_view initial, std::wstring& units) {
    std::vector<wchar_t> buffer(std::max<std::size_t>(16 * 1024, initial.size() + 4096));
    std::copy(initial.begin(), initial.end(), buffer.begin());
    CONSOLE_READCONSOLE_CONTROL control{};
    control.nLength = sizeof control;
    control.nInitialChars = buffer_filled_ ? 0 : static_cast<ULONG>(initial.size());
    control.dwCtrlWakeupMask = 1u << L'\t';
    const DWORD got = read_console(input, buffer.data(), buffer.size(), &control);
    // A read that goes on with the same line starts at the buffer's start.
    if (!buffer_filled_) units.clear();
    units.append(buffer.data(), got);
    buffer_filled_ = got == buffer.size() && !units.ends_with(L"\r\n");
    return buffer_filled_;
  }

  // Where the line starts on the screen now, the console's cursor standing
  // `cells_before_tab` cells into it. The line started at `line_start_`
  // when it was drawn; the text has since moved up by the rows the buffer
  // scrolled, which the cursor's row tells, as columns do not move. A
  // cursor after a character in the last column may still stand in that
  // column, until the next character wraps the line: its row is then the
  // row before the one the count gives.
  COORD line_start(HANDLE output, std::size_t cells_before_tab) const {
    const CONSOLE_SCREEN_BUFFER_INFO screen = screen_of(output);
    const COORD cursor = screen.dwCursorPosition;
    const long long width = std::max<SHORT>(screen.dwSize.X, 1);
    const long long end = line_start_.Y * width + line_start_.X + static_cast<long long>(cells_before_tab);
    long long end_row = end / width;
    const long long end_column = end % width;
    if (cursor.X != end_column) {
      // At the edge, waiting to wrap; anything else is a console that
      // reports no such thing, and the cursor is taken at its word.
      if (end_column != 0 || cursor.X != width - 1) {
        return moved_by(cursor, -static_cast<long long>(cells_before_tab), screen);
      }
      --end_row;
    }
    const long long scrolled = std::max(end_row - cursor.Y, 0LL);
    return COORD{line_start_.X, static_cast<SHORT>(std::max(line_start_.Y - scrolled, 0LL))};
  }

  // Puts the line after a Tab on the screen in place of the one typed,
  // which starts at `start` and took `typed_cells`.
  void redraw(HANDLE output, COORD start, std::size_t typed_cells, std::wstring_view line) {
    DWORD cleared = 0;
    ::SetConsoleCursorPosition(output, start);
    ::FillConsoleOutputCharacterW(output, L' ', static_cast<DWORD>(typed_cells), start, &cleared);
    line_start_ = start;
    if (!write_console_units(output, line.data(), line.size())) fail_output(describe_system_error(::GetLastError()));
  }

  bool buffer_filled_ = false;
  COORD line_start_{};  // where the line started when it was last drawn
};

// Writes to standard error as much as it takes. `locked`: the caller holds
// the write lock.
void write_error_text(std::string_view text, bool locked) noexcept {
  if (error_console != nullptr) {
    write_console_utf8(error_console, text, locked);
  } else {
    write_with_crlf(error_descriptor, text, locked);
  }
}

// An interrupt can come in the middle of any work, and the handler runs on
// a thread of its own, so it ends the run itself, as the general failure
// path would: the reset of the colours, the diagnostic, the failure status.
// It takes the write lock for good first, so that the main thread, which
// may be printing a text, writes nothing more. It ends the process at
// once, without the clean-up at exit that the main thread may be in the
// middle of.
BOOL WINAPI on_control(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  ::AcquireSRWLockExclusive(&write_lock);
  if (output_console != nullptr) write_console_units(output_console, L"\x1b[0m", 4, true);
  if (error_console != nullptr) write_error_text("\n", true);
  write_error_text(errors::diagnostic_prefix, true);
  write_error_text(errors::interrupted, true);
  write_error_text("\n", true);
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(exit_status_on_interrupt));
  return TRUE;
}

void enable_colour_sequences(HANDLE console) noexcept {
  DWORD mode = 0;
  if (console != nullptr && ::GetConsoleMode(console, &mode) != 0) {
    // Refused by consoles older than Windows 10; the sequences then show as
    // they are, and nothing else changes.
    ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
}

}  // namespace

void set_up_streams(int failure_status) {
  exit_status_on_interrupt = failure_status;
  input_console = console_or_null(STD_INPUT_HANDLE);
  output_console = console_or_null(STD_OUTPUT_HANDLE);
  error_console = console_or_null(STD_ERROR_HANDLE);

  ::_setmode(input_descriptor, _O_BINARY);
  ::_setmode(output_descriptor, _O_BINARY);
  ::_setmode(error_descriptor, _O_BINARY);

  enable_colour_sequences(output_console);
  enable_colour_sequences(error_console);

  ::SetConsoleCtrlHandler(on_control, TRUE);
}

// A console or a pipe of Windows takes copies only.
void write_lasting_output(const char* data, std::size_t size) { write_output(data, size); }

void write_output(const char* data, std::size_t size) {
  if (output_console != nullptr) {
    write_console_text(output_console, std::string_view(data, size));
    return;
  }
  if (const int error = write_with_crlf(output_descriptor, std::string_view(data, size)); error != 0) {
    fail_output(errors::describe_error(error));
  }
}

std::size_t read_input(char* buffer, std::size_t capacity) {
  if (input_console != nullptr) return console_input().read(input_console, buffer, capacity);
  const int got = ::_read(input_descriptor, buffer, static_cast<unsigned>(std::min<std::size_t>(capacity, INT_MAX)));
  if (got < 0) fail_input(errors::describe_error(errno));
  return static_cast<std::size_t>(got);
}

bool edits_lines() noexcept { return input_console != nullptr && output_console != nullptr; }

bool read_edited_line(std::string_view prompt, const Completer& complete, std::string& line) {
  write_output(prompt.data(), prompt.size());
  static ConsoleLineEditor editor;
  return editor.read(input_console, output_console, prompt, complete, line);
}

bool output_is_terminal() noexcept { return output_console != nullptr; }
bool error_is_terminal() noexcept { return error_console != nullptr; }

void write_error(std::string_view text) noexcept { write_error_text(text, false); }

// There is no stop and continuation of a run here, and the console's modes
// are the ones it had: nothing to remember or put back.
void note_colour(std::string_view) noexcept {}
void restore_terminal() noexcept {}

// The command interpreter gets Ctrl+C as well, and the handler ends the
// run for it.
bool ended_by_interrupt(int) noexcept { return false; }

}  // namespace console::platform
