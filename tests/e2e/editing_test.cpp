// End-to-end tests of the prompts at a terminal as a person has it: keys
// typed on a pseudo-terminal with echo on, and the line the program got,
// which the dialogue shows: the text of the file it read, or the searched
// word in the report. Lines are edited only when standard input and
// standard output are both terminals; with either one a pipe, the bytes
// typed are the line.
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "e2e/dialogue_texts.h"
#include "e2e/program_run.h"
#include "e2e/test_main.h"

namespace {

// The keys of an xterm, as readline knows them without a settings file.
const std::string left = "\x1b[D";
const std::string right = "\x1b[C";
const std::string up = "\x1b[A";
const std::string home = "\x1b[H";
const std::string end = "\x1b[F";
const std::string delete_key = "\x1b[3~";
const std::string backspace = "\x7f";
const std::string tab = "\t";
const std::string enter = "\r";
std::string ctrl(char letter) { return std::string(1, static_cast<char>(letter & 0x1f)); }
std::string times(int count, const std::string& key) {
  std::string keys;
  for (int index = 0; index < count; ++index) keys += key;
  return keys;
}

// The last line of each prompt: what stands on the screen when the program
// waits for keys.
const std::string file_prompt_line = "Plik powinien znajdować się w tym samym folderze, co skrypt Pythona: ";
const std::string search_prompt_line = say::search_prompt;

// The files every case finds in its folder; the text of each tells which
// one was read.
struct Fixture {
  std::string name;
  std::string text;
};
// A text of `count` distinct words, w0000 and on.
std::string numbered_words(int count) {
  std::string text;
  for (int index = 0; index < count; ++index) {
    char word[16];
    std::snprintf(word, sizeof word, index == 0 ? "w%04d" : " w%04d", index);
    text += word;
  }
  return text;
}

const Fixture fixture_files[] = {
    {"zielona łąka.txt", "łąka"},
    {"nul.txt", std::string("abc ab\0x abd", 12)},
    {"tematy/temat.txt", "temat"},
    {"duzy.txt", numbered_words(2000)},
    {"ogromny.txt", numbered_words(12000)},
    {"notatki.txt", "Zażółć gęślą jaźń, zażółć."},
    {"notatki zimowe.txt", "zima"},
    {"teksty/wiersz.txt", "wiersz"},
    {"zdjecie.png", "obraz"},
    {"zdjecie.txt", "opis zdjęcia"},
    {"dane", "dane"},
};

// At each prompt in turn, the keys typed there.
struct Step {
  std::string prompt_line;
  std::string keys;
};

struct EditingCase {
  std::string name;
  std::vector<Step> steps;
  std::vector<std::string> shown;  // what the screen must show once the steps are done, in order
};

void PrintTo(const EditingCase& row, std::ostream* out) { *out << row.name; }

// The cleaned text of a file, shown once the file named was read.
std::string read_file_showing(const std::string& text) { return say::cleaned_text(text); }

const EditingCase editing_cases[] = {
    {.name = "ArrowsEditTheMiddleOfAPolishName",
     .steps = {{file_prompt_line, "zielona łka.txt" + times(6, left) + "ą" + end + left + right + enter}},
     .shown = {read_file_showing("łąka")}},
    {.name = "BackspaceTakesAWholePolishLetter",
     .steps = {{file_prompt_line, "zielona łąkż" + backspace + "a.txt" + enter}},
     .shown = {read_file_showing("łąka")}},
    {.name = "HomeEndAndDelete",
     .steps = {{file_prompt_line, "xłąka.txt" + home + delete_key + "zielona " + end + enter}},
     .shown = {read_file_showing("łąka")}},
    {.name = "ControlKeysOfTheShell",
     .steps = {{file_prompt_line, "łąka.txt" + ctrl('A') + "zielona " + ctrl('E') + " reszta" + ctrl('W') +
                                      backspace + ".bak" + times(4, left) + ctrl('K') + enter}},
     .shown = {read_file_showing("łąka")}},
    {.name = "ControlUClearsTheLine",
     .steps = {{file_prompt_line, "coś innego" + ctrl('U') + "zielona łąka.txt" + enter}},
     .shown = {read_file_showing("łąka")}},
    {.name = "BracketedPasteIsTheTextPasted",
     .steps = {{file_prompt_line, "\x1b[200~zielona łąka.txt\x1b[201~" + enter}},
     .shown = {read_file_showing("łąka")}},
    {.name = "TabCompletesAUniqueName",
     .steps = {{file_prompt_line, "zie" + tab + enter}},
     .shown = {read_file_showing("łąka")}},
    {.name = "TabEntersAFolderThenCompletesInIt",
     .steps = {{file_prompt_line, "tek" + tab + tab + enter}},
     .shown = {read_file_showing("wiersz")}},
    {.name = "TabTabListsTheCandidatesOfAnAmbiguousPrefix",
     .steps = {{file_prompt_line, "no" + tab + tab}},
     .shown = {"notatki zimowe.txt  notatki.txt", file_prompt_line + "notatki"}},
    {.name = "ListedCandidatesThenTheLineGoesOn",
     .steps = {{file_prompt_line, "no" + tab + tab + ".txt" + enter}},
     .shown = {read_file_showing("Zażółć gęślą jaźń zażółć")}},
    {.name = "ANameWithASpaceIsNeitherQuotedNorEscaped",
     .steps = {{file_prompt_line, "notatki z" + tab + enter}},
     .shown = {read_file_showing("zima")}},
    {.name = "NamesOfOtherTypesAreNotOffered",
     .steps = {{file_prompt_line, "zdj" + tab + enter}},
     .shown = {read_file_showing("opis zdjęcia")}},
    {.name = "UpRecallsThePreviousAttempt",
     .steps = {{file_prompt_line, "zielona łąka.tx" + enter}, {file_prompt_line, up + "t" + enter}},
     .shown = {say::bad_name + say::file_prompt, read_file_showing("łąka")}},
    {.name = "TabAtTheSearchPromptCompletesAWordOfTheText",
     .steps = {{file_prompt_line, "notatki.txt" + enter}, {search_prompt_line, "Zaż" + tab + enter}},
     .shown = {say::report("Zażółć", "1")}},
    {.name = "TabAtTheSearchPromptKeepsLetterCase",
     .steps = {{file_prompt_line, "notatki.txt" + enter}, {search_prompt_line, "za" + tab + enter}},
     .shown = {say::report("zażółć", "1")}},
    // A paste holds its line end: the answer is what comes before it, and
    // each later line answers the next prompt as if typed there.
    {.name = "APastedLineEndEndsTheAnswer",
     .steps = {{file_prompt_line, "\x1b[200~notatki.txt\n\x1b[201~" + enter}},
     .shown = {read_file_showing("Zażółć gęślą jaźń zażółć")}},
    {.name = "APastedCrLfAtTheSearchPrompt",
     .steps = {{file_prompt_line, "notatki.txt" + enter}, {search_prompt_line, "\x1b[200~Zażółć\r\n\x1b[201~" + enter}},
     .shown = {say::report("Zażółć", "1")}},
    {.name = "PastedLinesAnswerTheNextPrompts",
     .steps = {{file_prompt_line, "\x1b[200~brak.txt\nnotatki.txt\r\nzażółć\x1b[201~" + enter}},
     .shown = {say::bad_name, file_prompt_line + "notatki.txt\n", read_file_showing("Zażółć gęślą jaźń zażółć"),
               search_prompt_line + "zażółć\n", say::report("zażółć", "1")}},
    // "ab", a NUL and "x" can only be typed as far as the NUL: with "abc" and
    // "abd" it leaves "ab" to Tab, not a unique "abc".
    {.name = "AWordHoldingANulIsOfferedAsFarAsItCanBeTyped",
     .steps = {{file_prompt_line, "nul.txt" + enter}, {search_prompt_line, "a" + tab + enter}},
     .shown = {say::report("ab", "0")}},
    {.name = "FoldersAreListedWithOneMark",
     .steps = {{file_prompt_line, "te" + tab + tab}},
     .shown = {"teksty/  tematy/\n" + file_prompt_line + "te"}},
    // "zielona pętla.txt" is a link to itself: it cannot be opened, so
    // "zielona łąka.txt" is the only name to offer.
    {.name = "ANameThatCannotBeOpenedIsNotOffered",
     .steps = {{file_prompt_line, "zielona " + tab + enter}},
     .shown = {read_file_showing("łąka")}},
    {.name = "TabTabAtTheSearchPromptListsEveryCandidate",
     .steps = {{file_prompt_line, "duzy.txt" + enter}, {search_prompt_line, "w000" + tab + tab}},
     .shown = {"w0000  w0001  w0002  w0003  w0004  w0005  w0006  w0007  w0008  w0009\n" + search_prompt_line + "w000"}},
    {.name = "AListingLongerThanTheScreenIsAskedAboutInPolish",
     .steps = {{file_prompt_line, "duzy.txt" + enter}, {search_prompt_line, tab + tab + "n" + "1999" + enter}},
     .shown = {"\nWyświetlić wszystkie 2000 możliwości? (t lub n)\n", search_prompt_line + "w", say::report("w1999", "1")}},
    {.name = "AListingPausesAfterEachScreenful",
     .steps = {{file_prompt_line, "duzy.txt" + enter}, {search_prompt_line, tab + tab + "t" + " " + "q" + "0000" + enter}},
     .shown = {"(t lub n)\n", "w0000  w0182", "--Więcej--", "--Więcej--", say::report("w0000", "1")}},
    {.name = "MoreCandidatesThanAListingHolds",
     .steps = {{file_prompt_line, "ogromny.txt" + enter}, {search_prompt_line, tab + tab + "n" + "11999" + enter}},
     .shown = {"\nMożliwości jest więcej niż 10000. Wyświetlić 10000 z nich? (t lub n)\n", say::report("w11999", "1")}},
    {.name = "ALineSurvivesAResizeOfTheWindow",
     .steps = {{file_prompt_line, "zielona "}, {"", "łąka.txt" + enter}},
     .shown = {read_file_showing("łąka")}},
};

std::string case_name(const testing::TestParamInfo<EditingCase>& info) { return info.param.name; }

class Editing : public testing::TestWithParam<EditingCase> {
 protected:
  void SetUp() override {
    folder_ = e2e::make_temporary_folder();
    for (const Fixture& file : fixture_files) {
      const std::filesystem::path path = std::filesystem::path(folder_) / std::filesystem::u8path(file.name);
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << file.text;
    }
    // A link to itself, which no one can open.
    std::filesystem::create_symlink(std::filesystem::u8path("zielona pętla.txt"),
                                    std::filesystem::path(folder_) / std::filesystem::u8path("zielona pętla.txt"));
  }
  void TearDown() override { e2e::remove_folder(folder_); }

  e2e::SessionOptions at_terminal(e2e::SessionOptions::Piped piped = e2e::SessionOptions::Piped::none) const {
    e2e::SessionOptions options;
    options.folder = folder_;
    options.terminal = e2e::TerminalKind::as_a_user;
    options.piped = piped;
    return options;
  }

  std::string folder_;
};

TEST_P(Editing, TheProgramGetsTheEditedLine) {
  e2e::Session session(e2e::program_command(), at_terminal());
  for (const Step& step : GetParam().steps) {
    if (step.prompt_line.empty()) {
      // A step without a prompt of its own goes on with the same line, the
      // window having been made narrower than the prompt.
      session.resize_terminal(40, 24);
    } else {
      ASSERT_TRUE(session.wait_for_output(step.prompt_line)) << "no prompt \"" << step.prompt_line << '"';
    }
    ASSERT_TRUE(session.type(step.keys));
  }
  const std::vector<std::string>& shown = GetParam().shown;
  EXPECT_TRUE(session.wait_for_output_containing(shown.back())) << shown.back();
  session.interrupt();
  const e2e::RunResult result = session.finish();
  std::size_t from = 0;
  for (const std::string& piece : shown) {
    const std::size_t found = result.out.find(piece, from);
    ASSERT_NE(found, std::string::npos) << "not shown: " << piece << "\nscreen:\n" << result.out;
    from = found + piece.size();
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, Editing, testing::ValuesIn(editing_cases), case_name);

// Ctrl+C in the middle of a line: the terminal is back in the modes it had
// (echo and lines), the colours are reset, and the run ends with status 1.
TEST_F(Editing, InterruptInMidLineLeavesTheTerminalSane) {
  e2e::Session session(e2e::program_command(), at_terminal());
  ASSERT_TRUE(session.wait_for_output(file_prompt_line));
  const int terminal = ::open(session.terminal_name().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  ASSERT_TRUE(session.type("ziel" + left));
  ASSERT_TRUE(session.wait_for_output_containing(file_prompt_line + "ziel"));
  session.interrupt();
  const e2e::RunResult result = session.finish();
  termios at_end{};
  EXPECT_EQ(::tcgetattr(terminal, &at_end), 0);
  ::close(terminal);
  EXPECT_EQ(result.exit_status, 1);
  const termios& at_start = session.terminal_modes_at_start();
  EXPECT_EQ(at_end.c_lflag, at_start.c_lflag);
  EXPECT_NE(at_end.c_lflag & ECHO, 0U);
  EXPECT_NE(at_end.c_lflag & ICANON, 0U);
  EXPECT_TRUE(result.out.ends_with("^C\n" + say::colour_reset + "\n" + say::interrupted)) << result.out;
}

// Ctrl+D on an empty line is the end of input; on a line with text it
// deletes, as in the shell.
TEST_F(Editing, ControlDOnAnEmptyLineEndsTheInput) {
  e2e::Session session(e2e::program_command(), at_terminal());
  ASSERT_TRUE(session.wait_for_output(file_prompt_line));
  ASSERT_TRUE(session.type("x" + left + ctrl('D') + ctrl('D')));
  const e2e::RunResult result = session.finish();
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(result.out.ends_with("\n" + say::colour_reset + "\nlicznik-wyrazow: standardowe wejście się skończyło, "
                                   "zanim padła odpowiedź\n"))
      << result.out;
}

// An init file that includes itself, or two that include each other: the
// run goes on without the include that loops, says so in one line, and
// keeps the other settings (here a key that types a name).
struct LoopCase {
  std::string name;
  std::vector<Fixture> files;  // the first is the init file
};

TEST_F(Editing, AnInitFileThatIncludesItselfIsLeftOutOnce) {
  const LoopCase cases[] = {
      {"itself", {{"ustawienia", "$include ustawienia\n\"\\C-xq\": \"zielona łąka.txt\"\n"}}},
      {"each other", {{"pierwszy", "\"\\C-xq\": \"zielona łąka.txt\"\n$include drugi\n"}, {"drugi", "$INCLUDE pierwszy\n"}}},
  };
  for (const LoopCase& row : cases) {
    SCOPED_TRACE(row.name);
    for (const Fixture& file : row.files) std::ofstream(std::filesystem::path(folder_) / file.name) << file.text;
    e2e::SessionOptions options = at_terminal(e2e::SessionOptions::Piped::error);
    options.environment = {"INPUTRC=" + row.files.front().name};
    e2e::Session session(e2e::program_command(), options);
    ASSERT_TRUE(session.wait_for_output(file_prompt_line));
    ASSERT_TRUE(session.type(ctrl('X') + "q" + enter));
    EXPECT_TRUE(session.wait_for_output_containing(read_file_showing("łąka")));
    session.interrupt();
    const e2e::RunResult result = session.finish();
    const std::string first_line = result.err.substr(0, result.err.find('\n') + 1);
    EXPECT_EQ(first_line, "licznik-wyrazow: plik ustawień „" + row.files.back().name + "” w wierszu 1 włącza „" +
                              row.files.front().name + "”, który już jest wczytywany; to włączenie pominięto\n");
    EXPECT_EQ(result.err.substr(first_line.size()), say::interrupted);
  }
}

// The bell rings on the terminal the line is edited on, never in a log
// that standard error goes to.
TEST_F(Editing, TheBellRingsOnTheTerminalNotInTheLog) {
  e2e::Session session(e2e::program_command(), at_terminal(e2e::SessionOptions::Piped::error));
  ASSERT_TRUE(session.wait_for_output(file_prompt_line));
  ASSERT_TRUE(session.type("qqq" + tab));
  EXPECT_TRUE(session.wait_for_output("\a"));
  session.interrupt();
  const e2e::RunResult result = session.finish();
  EXPECT_EQ(result.err, say::interrupted);
}

// Continued after a stop, the run draws its prompt and the line typed so
// far again, without waiting for a key.
TEST_F(Editing, AContinuedRunDrawsItsLineAgain) {
  e2e::Session session(e2e::program_command(), at_terminal());
  ASSERT_TRUE(session.wait_for_output(file_prompt_line));
  ASSERT_TRUE(session.type("ziel"));
  ASSERT_TRUE(session.wait_for_output(file_prompt_line + "ziel"));
  session.send_signal(SIGTSTP);
  ASSERT_TRUE(session.wait_for_output_containing("^Z\n"));
  session.send_signal(SIGCONT);
  const bool drawn_again = session.wait_for_output(file_prompt_line + "ziel", std::chrono::seconds(5)) &&
                           session.wait_for_output_containing("^Z\n" + say::colour_reset + file_prompt_line + "ziel", std::chrono::seconds(5));
  session.interrupt();
  const e2e::RunResult result = session.finish();
  EXPECT_TRUE(drawn_again) << result.out;
  EXPECT_EQ(result.exit_status, 1);
}

// Ctrl+C takes effect in the middle of a completion, however long the
// text and the typed prefix: here one word of eight million letters, and
// thirty thousand of them typed before a letter that is not in it. The
// pause only lets the completion start; without it the test still passes.
TEST_F(Editing, AnInterruptEndsACompletionOfALongPrefix) {
  std::ofstream(std::filesystem::path(folder_) / "litery.txt") << std::string(8 << 20, 'a');
  e2e::Session session(e2e::program_command(), at_terminal());
  ASSERT_TRUE(session.wait_for_output(file_prompt_line));
  ASSERT_TRUE(session.type("litery.txt" + enter));
  ASSERT_TRUE(session.wait_for_output(search_prompt_line, std::chrono::seconds(60)));
  ASSERT_TRUE(session.type("\x1b[200~" + std::string(30000, 'a') + "b\x1b[201~" + tab));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  session.interrupt();
  const e2e::RunResult result = session.finish(std::chrono::seconds(3));
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_status, 1);
}

// Ctrl+C the moment a prompt appears, and a key with Ctrl+C right behind
// it, which the terminal throws away with the interrupt: each ends the run
// at once. Either used to be lost now and then, the run then waiting for
// a key for ever; so both are tried many times over.
TEST_F(Editing, AnInterruptIsNeverLost) {
  const std::string key_then_interrupt{'x', '\x03'};  // x, Ctrl+C
  for (int attempt = 0; attempt < 100; ++attempt) {
    e2e::Session session(e2e::program_command(), at_terminal());
    ASSERT_TRUE(session.wait_for_output(file_prompt_line));
    if (attempt % 2 == 0) {
      session.interrupt();
    } else {
      ASSERT_TRUE(session.type(key_then_interrupt));
    }
    const e2e::RunResult result = session.finish(std::chrono::seconds(10));
    ASSERT_FALSE(result.timed_out) << "attempt " << attempt;
    ASSERT_EQ(result.exit_status, 1) << "attempt " << attempt;
  }
}

// Either stream a pipe: no line editor. Arrows and Tab are bytes of the
// line, and the dialogue's output is byte for byte what is printed
// elsewhere.
TEST_F(Editing, InputFromAPipeToATerminalIsReadAsTyped) {
  e2e::Session session(e2e::program_command(), at_terminal(e2e::SessionOptions::Piped::input));
  ASSERT_TRUE(session.type("notatki.txt\nZaż\t" + left + "\n\n"));
  const e2e::RunResult result = session.finish();
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, say::from_file_to_end("Zażółć gęślą jaźń zażółć", "['Zażółć', 'gęślą', 'jaźń', 'zażółć']",
                                              "Zaż\t\x1b[D", "0"));
}

TEST_F(Editing, TypingAtATerminalIntoAPipeIsReadAsTyped) {
  e2e::Session session(e2e::program_command(), at_terminal(e2e::SessionOptions::Piped::output));
  ASSERT_TRUE(session.wait_for_output(say::file_prompt));
  ASSERT_TRUE(session.type("notatki.txt\n"));
  ASSERT_TRUE(session.wait_for_output(say::search_prompt));
  ASSERT_TRUE(session.type("Zaż\t\n"));
  ASSERT_TRUE(session.wait_for_output(say::final_prompt));
  ASSERT_TRUE(session.type("\n"));
  const e2e::RunResult result = session.finish();
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, say::from_file_to_end("Zażółć gęślą jaźń zażółć", "['Zażółć', 'gęślą', 'jaźń', 'zażółć']",
                                              "Zaż\t", "0"));
}

}  // namespace
