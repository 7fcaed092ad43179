// This file implements line editing at a POSIX terminal with GNU Readline:
// the keys of the user's shell (and their ~/.inputrc), recall of the lines
// typed earlier in the run, and Tab completion from the prompt's completer.
#include <langinfo.h>
#include <signal.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// Readline's headers use FILE without including <cstdio> themselves.
#include <readline/history.h>
#include <readline/readline.h>

#include "console/edited_prompt.h"
#include "console/init_file.h"
#include "console/platform.h"
#include "console/tab_completion.h"
#include "errors/diagnostic_text.h"

// Readline allocates through these and, when the memory runs out, would
// end the run itself with a status of its own and the terminal still in
// its modes. The run's own are used instead: the terminal is given back
// and the run ends like any other failure.
extern "C" void* xmalloc(std::size_t bytes) {
  void* const memory = std::malloc(bytes);
  if (memory == nullptr) console::platform::end_at_once(errors::out_of_memory_while_editing);
  return memory;
}

extern "C" void* xrealloc(void* memory, std::size_t bytes) {
  void* const moved = memory != nullptr ? std::realloc(memory, bytes) : std::malloc(bytes);
  if (moved == nullptr) console::platform::end_at_once(errors::out_of_memory_while_editing);
  return moved;
}

// Readline rings its bell on standard error, which may be a log; the bell
// belongs to the terminal that the line is edited on.
extern "C" int rl_ding(void) {
  const char* const style = rl_variable_value("bell-style");
  if (style != nullptr && std::strcmp(style, "none") == 0) return 0;
  // A bell that the terminal does not take is no failure of the run.
  const ssize_t rung = ::write(STDOUT_FILENO, "\a", 1);
  static_cast<void>(rung);
  return 0;
}

namespace console::platform {
namespace {

// The completer of the prompt being answered, and the candidates of the
// Tab being answered, which readline takes one by one.
const Completer* prompt_completer = nullptr;
std::vector<std::string> candidates;
std::size_t next_candidate = 0;
bool several_candidates = false;  // what the last Tab found
bool more_candidates = false;     // the last listing was cut at its limit

// What the user gave beyond the line being answered: the lines after the
// first line end of a paste, which answer the next prompts as a pipe's
// lines would.
std::string pending;

// Readline's lines end at a NUL byte: an entry holding one is offered as
// far as it can be put on the line, the part before the NUL.
std::string_view as_typed(const std::string& candidate) noexcept {
  return std::string_view(candidate).substr(0, candidate.find('\0'));
}

char* hand_out_candidate(const char*, int) {
  while (next_candidate < candidates.size()) {
    const std::string_view candidate = as_typed(candidates[next_candidate++]);
    // The cut keeps the order, so two that became equal stand together.
    if (next_candidate >= 2 && as_typed(candidates[next_candidate - 2]) == candidate) continue;
    // Readline frees what it is given with free().
    char* const copy = static_cast<char*>(xmalloc(candidate.size() + 1));
    std::memcpy(copy, candidate.data(), candidate.size());
    copy[candidate.size()] = '\0';
    return copy;
  }
  return nullptr;
}

// Tab: the whole line up to the cursor is the text to complete (no word
// breaks, no quotes), and the candidates replace it as they are: nothing
// is quoted or appended, and readline's own file names are never offered
// in their place.
char** complete_line(const char* typed, int, int) {
  rl_attempted_completion_over = 1;
  rl_completion_suppress_append = 1;
  rl_filename_quoting_desired = 0;
  // The candidates are whole lines, folders already marked with their "/".
  rl_filename_completion_desired = 0;
  if (prompt_completer == nullptr || !*prompt_completer) return nullptr;
  // The first Tab only extends the line; any other use of the candidates
  // (a second Tab, listing keys, menus) is a listing.
  const Wanted wanted = rl_completion_type == '\t' ? Wanted::common_prefix : Wanted::listing;
  try {
    Offered offered = prompt_completer->offer(typed, wanted);
    candidates = std::move(offered.lines);
    more_candidates = offered.more;
  } catch (...) {
    // A completer that fails (out of memory, say) offers nothing: the line
    // stays as typed, and Enter still answers the prompt.
    candidates.clear();
    more_candidates = false;
  }
  next_candidate = 0;
  several_candidates = candidates.size() > 1;
  if (candidates.empty()) return nullptr;
  return rl_completion_matches(typed, hand_out_candidate);
}

// The Tab key: it completes the line, and when that left several
// candidates, the Tab right after it lists them, also when the first one
// extended the line (readline alone would want a third Tab then). After a
// unique completion, such as a folder, the next Tab completes again.
int complete_or_list(int, int) {
  if (rl_last_func == complete_or_list && several_candidates) return rl_complete_internal('?');
  several_candidates = false;
  return rl_complete_internal(rl_completion_mode(rl_complete));
}

void write_text(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), rl_outstream);
  std::fflush(rl_outstream);
}

// Waits for a key that the rule `decide` decides on. The end of input
// decides for `at_end`.
template <typename Decision, typename Decide>
Decision wait_for_key(Decide decide, Decision undecided, Decision at_end) {
  for (;;) {
    const int key = rl_read_key();
    if (key < 0) return at_end;
    const Decision decision = decide(static_cast<char32_t>(static_cast<unsigned char>(key)));
    if (decision != undecided) return decision;
    rl_ding();
  }
}

// Lists the candidates below the line, in columns, as the program's own
// rules have it: in Polish, with a question first when they do not fit on
// the screen, and a pause after each screenful. The prompt and the line
// are drawn again below.
void show_listing(char** matches, int count, int) {
  std::vector<std::string> names;
  for (int index = 1; index <= count; ++index) {
    const std::string_view name = matches[index];
    names.emplace_back(prompt_completer != nullptr && prompt_completer->paths ? shown_name(name, "/") : name);
  }
  int rows = 0;
  int columns = 0;
  rl_get_screen_size(&rows, &columns);
  const std::string listing = list_in_columns(names, columns > 0 ? static_cast<std::size_t>(columns) : 80);
  std::size_t lines = 0;
  for (const char byte : listing) lines += byte == '\n' ? 1 : 0;
  const std::size_t screen_rows = rows > 0 ? static_cast<std::size_t>(rows) : 0;
  rl_crlf();
  if (more_candidates || !fits_on_screen(lines, screen_rows)) {
    write_text(listing_question(names.size(), more_candidates));
    const Reply reply = wait_for_key(reply_to_question, Reply::undecided, Reply::no);
    rl_crlf();
    if (reply == Reply::no) {
      rl_forced_update_display();
      return;
    }
  }
  // Each screenful leaves its last row for the pause, or the prompt.
  const std::size_t screenful = screen_rows > 1 ? screen_rows - 1 : 0;
  std::size_t shown_since_pause = 0;
  std::size_t line_start = 0;
  while (line_start < listing.size()) {
    if (screenful != 0 && shown_since_pause == screenful) {
      write_text(pager_prompt);
      const PagerStep step = wait_for_key(pager_step, PagerStep::undecided, PagerStep::stop);
      std::string erased(pager_prompt.size() + 2, ' ');
      erased.front() = '\r';
      erased.back() = '\r';
      write_text(erased);
      if (step == PagerStep::stop) break;
      shown_since_pause = step == PagerStep::screenful ? 0 : screenful - 1;
    }
    const std::size_t line_end = listing.find('\n', line_start) + 1;
    write_text(std::string_view(listing).substr(line_start, line_end - line_start));
    line_start = line_end;
    ++shown_since_pause;
  }
  rl_forced_update_display();
}

// A paste comes between two marks, and readline takes all of it into the
// line. A line end in it would then stay inside the answer: only the part
// before the first line end goes on the line, and the lines after it wait
// for the next prompts.
constexpr std::string_view paste_end = "\x1b[201~";

std::size_t line_end_length(std::string_view text, std::size_t at) noexcept {
  if (text[at] == '\n') return 1;
  return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

// Adds to `pending` what came after the answer's line end. The Enter that
// gave the answer ends the last of those lines too, unless it is empty:
// then the Enter only confirmed the paste.
void keep_for_next_prompts(std::string_view rest) {
  if (rest.empty()) return;
  pending += rest;
  if (!rest.ends_with('\n') && !rest.ends_with('\r')) pending += '\n';
}

std::string paste_rest;  // what a paste had after its first line end

int paste_lines(int, int) {
  try {
    std::string pasted;
    for (;;) {
      const int key = rl_read_key();
      if (key < 0) break;
      pasted += static_cast<char>(key);
      if (pasted.ends_with(paste_end)) {
        pasted.resize(pasted.size() - paste_end.size());
        break;
      }
    }
    // Line ends at the end of a paste only end its last line, which the
    // Enter that confirms the paste ends as well; a terminal may have
    // turned a CR LF into two CRs on the way.
    while (pasted.ends_with('\n') || pasted.ends_with('\r')) pasted.pop_back();
    const std::size_t line_end = pasted.find_first_of("\r\n");
    if (line_end != std::string::npos) {
      if (!paste_rest.empty() && !paste_rest.ends_with('\n') && !paste_rest.ends_with('\r')) paste_rest += '\n';
      paste_rest.append(pasted, line_end + line_end_length(pasted, line_end));
      pasted.resize(line_end);
    }
    rl_mark = rl_point;
    return rl_insert_text(pasted.c_str()) == static_cast<int>(pasted.size()) ? 0 : 1;
  } catch (const std::bad_alloc&) {
    end_at_once(errors::out_of_memory_while_editing);
  }
}

// Tab takes the rule above, and a paste the line rule, in the emacs and vi
// keymaps, unless the user's ~/.inputrc gave the key another command.
void bind_keys() {
  for (const Keymap keymap : {emacs_standard_keymap, vi_insertion_keymap}) {
    if (rl_function_of_keyseq("\t", keymap, nullptr) == rl_complete) rl_bind_key_in_map('\t', complete_or_list, keymap);
    if (rl_function_of_keyseq("\x1b[200~", keymap, nullptr) == rl_bracketed_paste_begin) {
      rl_bind_keyseq_in_map("\x1b[200~", paste_lines, keymap);
    }
  }
}

// Readline's wait for a key. A stopped run that is continued draws its
// prompt and line again at once, over what the shell showed meanwhile,
// without waiting for a key; and a resize is drawn when it comes. The
// signals that bring either are let in only while the wait itself runs,
// so that none can come between the look at what they left and the wait,
// which would then sleep through it.
int read_key(FILE* stream) {
  const int descriptor = ::fileno(stream);
  sigset_t waking;
  sigset_t before;
  sigemptyset(&waking);
  for (const int number : {SIGCONT, SIGTSTP, SIGWINCH}) sigaddset(&waking, number);
  ::sigprocmask(SIG_BLOCK, &waking, &before);
  int key = EOF;
  for (;;) {
    if (take_continuation()) rl_forced_update_display();
    rl_check_signals();
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(descriptor, &readable);
    if (::pselect(descriptor + 1, &readable, nullptr, nullptr, nullptr, &before) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    unsigned char byte = 0;
    const ssize_t got = ::read(descriptor, &byte, 1);
    if (got == 1) {
      key = byte;
      break;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    break;  // the end of input, or a terminal that went away
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  return key;
}

// What the line editor takes the environment to say.
const char* environment_value(const char* name) { return std::getenv(name); }

// The user's init file, read by readline itself unless an include in it
// leads back into a file being read, which readline would follow until
// the stack is gone. Then the run reads the settings, leaves out each such
// include and says so, and readline reads no file of its own.
void read_init_file() {
  const std::string name = init_file_name(environment_value);
  const std::vector<LoopingInclude> loops = read_settings(name, [](const std::string&) {}, environment_value);
  if (loops.empty()) {
    rl_initialize();
    return;
  }
  ::setenv("INPUTRC", "/dev/null", 1);
  rl_initialize();
  read_settings(
      name,
      [](const std::string& line) {
        std::vector<char> setting(line.begin(), line.end());
        setting.push_back('\0');
        if (setting.front() != '\0' && setting.front() != '#') rl_parse_and_bind(setting.data());
      },
      environment_value);
  for (const LoopingInclude& loop : loops) {
    std::string diagnostic(errors::diagnostic_prefix);
    diagnostic += "plik ustawień „" + loop.file + "” w wierszu " + std::to_string(loop.line) + " włącza „" + loop.included +
                  "”, który już jest wczytywany; to włączenie pominięto\n";
    write_error(diagnostic);
  }
}

// Readline edits multibyte characters by the locale's character type. The
// console speaks UTF-8 whatever the environment says, so where the
// environment's character type is another (LANG=C, no locale at all), the
// C library's own UTF-8 one is used, for the character type alone: the
// run sets no other category. Readline takes the character type from the
// environment again when it starts, so the environment is made to say the
// same; no program is started after this.
void use_utf8_characters() {
  if (std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0) return;
  ::unsetenv("LC_ALL");
  ::setenv("LC_CTYPE", "C.UTF-8", 1);
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

void set_up_readline() {
  use_utf8_characters();
  rl_readline_name = "licznik-wyrazow";  // for $if in ~/.inputrc
  rl_instream = stdin;
  rl_outstream = stdout;
  // Readline would export LINES and COLUMNS to the environment; the run
  // changes nothing around it.
  rl_change_environment = 0;
  // The run's own handlers end it at a signal at once, wherever it is,
  // and give the terminal back themselves: readline would only note the
  // signal and act on it at its next key, which a busy completion or a
  // key lost to the interrupt can put off for good.
  rl_catch_signals = 0;
  rl_getc_function = read_key;
  // The whole line is one name or one word: no character breaks it.
  rl_completer_word_break_characters = "";
  rl_completer_quote_characters = nullptr;
  rl_attempted_completion_function = complete_line;
  rl_completion_display_matches_hook = show_listing;
  // The completers give their candidates in code point order.
  rl_sort_completion_matches = 0;
  // The history lives as long as the run: no file is read or written.
  using_history();
  // The user's settings are read here, before the keys are bound.
  read_init_file();
  bind_keys();
}

std::string prefill;  // what the next line starts with, as if typed

int put_prefill() {
  rl_insert_text(prefill.c_str());
  prefill.clear();
  rl_startup_hook = nullptr;
  return 0;
}

// Takes the next line waiting in `pending` when a whole one is there.
bool take_pending_line(std::string& line) {
  const std::size_t line_end = pending.find_first_of("\r\n");
  if (line_end == std::string::npos) return false;
  line.assign(pending, 0, line_end);
  pending.erase(0, line_end + line_end_length(pending, line_end));
  return true;
}

}  // namespace

bool edits_lines() noexcept {
  static const bool both_terminals = ::isatty(STDIN_FILENO) != 0 && ::isatty(STDOUT_FILENO) != 0;
  return both_terminals;
}

bool read_edited_line(std::string_view prompt, const Completer& complete, std::string& line) {
  static const bool set_up = (set_up_readline(), true);
  (void)set_up;
  // A line given earlier answers at once, shown after its prompt as if
  // typed there.
  if (take_pending_line(line)) {
    write_output(prompt.data(), prompt.size());
    write_output(line.data(), line.size());
    write_output("\n", 1);
    if (!line.empty()) add_history(line.c_str());
    return true;
  }
  if (!pending.empty()) {
    prefill = std::move(pending);
    pending.clear();
    rl_startup_hook = put_prefill;
  }
  // The earlier lines go out as printed text; readline draws the last one
  // and the line typed after it.
  const EditedPrompt split = split_for_editing(prompt, RL_PROMPT_START_IGNORE, RL_PROMPT_END_IGNORE);
  write_output(split.earlier.data(), split.earlier.size());
  prompt_completer = &complete;
  note_line_editing(true);
  char* const typed = ::readline(split.last_line.c_str());
  note_line_editing(false);
  prompt_completer = nullptr;
  candidates.clear();
  std::fflush(stdout);
  if (typed == nullptr) return false;
  try {
    line.assign(typed);
  } catch (...) {
    std::free(typed);
    throw;
  }
  std::free(typed);
  // An answer never holds a line end: what follows the first one (typed
  // with a quoting key, say) answers the next prompts, and so do the lines
  // of a paste.
  if (const std::size_t line_end = line.find_first_of("\r\n"); line_end != std::string::npos) {
    keep_for_next_prompts(std::string_view(line).substr(line_end + line_end_length(line, line_end)));
    line.resize(line_end);
  }
  keep_for_next_prompts(paste_rest);
  paste_rest.clear();
  if (!line.empty()) add_history(line.c_str());
  return true;
}

}  // namespace console::platform
