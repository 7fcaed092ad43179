// This file implements line editing at a POSIX terminal with GNU Readline:
// the keys of the user's shell (and their ~/.inputrc), recall of the lines
// typed earlier in the run, and Tab completion from the prompt's completer.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Readline's headers use FILE without including <cstdio> themselves.
#include <readline/history.h>
#include <readline/readline.h>

#include "console/edited_prompt.h"
#include "console/platform.h"

namespace console::platform {
namespace {

// The completer of the prompt being answered, and the candidates of the
// Tab being answered, which readline takes one by one.
const Completer* prompt_completer = nullptr;
std::vector<std::string> candidates;
std::size_t next_candidate = 0;
bool several_candidates = false;  // what the last Tab found

char* hand_out_candidate(const char*, int) {
  while (next_candidate < candidates.size()) {
    const std::string& candidate = candidates[next_candidate++];
    // Readline's lines end at a NUL byte; an entry holding one cannot be
    // put on the line whole, so it is not offered.
    if (candidate.find('\0') != std::string::npos) continue;
    // Readline frees what it is given with free().
    return ::strdup(candidate.c_str());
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
  if (prompt_completer == nullptr || !*prompt_completer) return nullptr;
  rl_filename_completion_desired = prompt_completer->paths ? 1 : 0;
  // The first Tab only extends the line; any other use of the candidates
  // (a second Tab, listing keys, menus) needs them all.
  const Wanted wanted = rl_completion_type == '\t' ? Wanted::extension : Wanted::listing;
  try {
    candidates = prompt_completer->offer(typed, wanted);
  } catch (...) {
    // A completer that fails (out of memory, say) offers nothing: the line
    // stays as typed, and Enter still answers the prompt.
    candidates.clear();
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

// Tab takes the rule above in the emacs and vi keymaps, unless the user's
// ~/.inputrc gave it another command.
void bind_tab() {
  for (const Keymap keymap : {emacs_standard_keymap, vi_insertion_keymap}) {
    if (rl_function_of_keyseq("\t", keymap, nullptr) == rl_complete) rl_bind_key_in_map('\t', complete_or_list, keymap);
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
  // The whole line is one name or one word: no character breaks it.
  rl_completer_word_break_characters = "";
  rl_completer_quote_characters = nullptr;
  rl_attempted_completion_function = complete_line;
  // The history lives as long as the run: no file is read or written.
  using_history();
  // The user's settings are read here, before Tab is bound.
  rl_initialize();
  bind_tab();
}

}  // namespace

bool edits_lines() noexcept {
  static const bool both_terminals = ::isatty(STDIN_FILENO) != 0 && ::isatty(STDOUT_FILENO) != 0;
  return both_terminals;
}

bool read_edited_line(std::string_view prompt, const Completer& complete, std::string& line) {
  static const bool set_up = (set_up_readline(), true);
  (void)set_up;
  // The earlier lines go out as printed text; readline draws the last one
  // and the line typed after it.
  const EditedPrompt split = split_for_editing(prompt, RL_PROMPT_START_IGNORE, RL_PROMPT_END_IGNORE);
  write_output(split.earlier.data(), split.earlier.size());
  prompt_completer = &complete;
  // Readline catches the signals that end a run while it reads, puts the
  // terminal back, and hands each on to the run's own handler.
  char* const typed = ::readline(split.last_line.c_str());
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
  if (!line.empty()) add_history(line.c_str());
  return true;
}

}  // namespace console::platform
