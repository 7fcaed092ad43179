#!/usr/bin/env python3
"""Keys typed at the Windows console of the .exe, run under wine in tmux.

Wine attaches its console to the terminal it is started in: here a tmux
pane of a tmux server of the row's own (its own socket), sized for the row.
Keys go in with send-keys, and the screen comes back with capture-pane. The
screen is what is compared, as wine's console redraws in its own way.

Each row is a keystroke script: keys to type, and what the screen must show
after them. A step that waits for the screen polls it until what it waits
for shows, or fails at a limit with the screen as it was then: no step
passes by waiting a set time.

  windows_console_test.py --list
  windows_console_test.py --row NAME --wine WINE --program EXE --probe PROBE.exe

WINEPREFIX and WINEDEBUG come from the environment. A row that wine's
console cannot run exits with 77 (skipped) and prints the reason, which a
probe of the console shows.
"""

import argparse
import os
import random
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass
from typing import Callable, List, Tuple

SKIPPED = 77

FILE_PROMPT = "Plik powinien znajdować się w tym samym folderze, co skrypt Pythona: "
SEARCH_PROMPT = "Wpisz wyraz, który chcesz wyszukać: "
BAD_NAME = "Nazwa pliku lub ścieżka do niego są nieprawidłowe."
INTERRUPTED = "licznik-wyrazow: przerwano (Ctrl+C)"
PAGER = "--Więcej--"

# What a step may wait for the screen, at most, and a whole row. Wine takes
# seconds to start a program; a 5 MiB text takes seconds to read and to
# list. A row ends within its limit, its tmux server with it, well before
# CTest's own limit (tests_under_wine.cmake) would cut it short.
STEP_LIMIT = 40.0
ROW_LIMIT = 120.0


class Failure(Exception):
    pass


class Skip(Exception):
    pass


EXIT_LINE_START = "[kod wyjścia: "


def exit_line(status: int) -> str:
    return f"{EXIT_LINE_START}{status}]"


# The files every row finds in its folder.
SMALL_FILES = {
    "zielona łąka.txt": "łąka zielona łąka",
    "notatki.txt": "notatki na dziś",
    "notatki zimowe.txt": "zima",
    "teksty/wiersz.txt": "wiersz",
    "teksty/wiosna.txt": "wiosna",
    # A prefix of 31 letters, which ends at the last column of a console
    # 100 columns wide after the file-name prompt's 69.
    "k" * 31 + "oniec.txt": "koniec",
}
EDGE_PREFIX = "k" * 31


def large_text() -> str:
    """About 5 MiB of Polish-looking words, 40,000 of them distinct: a listing
    of all of them is cut at the program's limit of 10,000."""
    generator = random.Random(20)
    letters = "abcdefghijklmnoprstuwyząćęłńóśźż"
    words = set()
    while len(words) < 40000:
        words.add("".join(generator.choice(letters) for _ in range(generator.randint(3, 10))))
    ordered = sorted(words)
    lines = []
    size = 0
    while size < 5 * 1024 * 1024:
        line = " ".join(generator.choice(ordered) for _ in range(12)) + "\n"
        lines.append(line)
        size += len(line.encode())
    return "".join(lines)


def medium_text() -> str:
    """1000 distinct words starting with "ab": their listing, 72 rows of 14
    columns, is longer than a window of 30 rows, and not cut."""
    return " ".join(f"ab{number:03d}" for number in range(1000))


class Console:
    """One program run in a tmux pane of a server of its own."""

    def __init__(self, socket: str, deadline: float):
        self.deadline = deadline
        self.tmux = ["tmux", "-L", socket, "-f", "/dev/null"]
        self.socket_path = ""

    def start(self, command: str, columns: int, rows: int, folder: str) -> None:
        environment = [f"{name}={os.environ[name]}" for name in ("WINEPREFIX", "WINEDEBUG") if name in os.environ]
        # The exit status goes on the screen after the program; the pane
        # then stays until the server is ended.
        shell = f"cd {shlex.quote(folder)} && {command}; echo \"{EXIT_LINE_START}$?]\"; exec sleep 600"
        arguments = ["new-session", "-d", "-x", str(columns), "-y", str(rows)]
        for variable in environment:
            arguments += ["-e", variable]
        self.run(*arguments, shell)
        self.socket_path = self.run("display-message", "-p", "#{socket_path}").strip()

    def run(self, *arguments: str) -> str:
        done = subprocess.run(self.tmux + list(arguments), capture_output=True, text=True, timeout=20)
        if done.returncode != 0:
            raise Failure(f"tmux {' '.join(arguments)}: {done.stderr.strip()}")
        return done.stdout

    def type(self, text: str) -> None:
        self.run("send-keys", "-l", text)

    def press(self, *keys: str) -> None:
        self.run("send-keys", *keys)

    def screen(self, colours: bool = False) -> List[str]:
        arguments = ["capture-pane", "-p"] + (["-e"] if colours else [])
        # One row a line, each ended by a line feed.
        return self.run(*arguments).split("\n")[:-1]

    def wait_for(self, condition: Callable[[List[str]], bool], what: str, limit: float = STEP_LIMIT) -> List[str]:
        deadline = min(time.monotonic() + limit, self.deadline)
        while True:
            lines = self.screen()
            if condition(lines):
                return lines
            if time.monotonic() > deadline:
                raise Failure(f"the screen never showed {what}; it showed:\n" + shown(lines))
            time.sleep(0.05)

    def see(self, fragment: str, limit: float = STEP_LIMIT) -> List[str]:
        # The screen comes without the spaces at the ends of its rows.
        fragment = fragment.rstrip(" ")
        return self.wait_for(lambda lines: fragment in "\n".join(lines), repr(fragment), limit)

    def close(self) -> None:
        subprocess.run(self.tmux + ["kill-server"], capture_output=True, timeout=20)
        if not self.socket_path:
            self.socket_path = os.path.join(os.environ.get("TMUX_TMPDIR", "/tmp"), f"tmux-{os.getuid()}",
                                            self.tmux[2])
        # The server leaves its socket behind.
        if self.socket_path:
            try:
                os.unlink(self.socket_path)
            except OSError:
                pass


def shown(lines: List[str]) -> str:
    return "\n".join("| " + line for line in lines).rstrip()


def last_line_with(lines: List[str], fragment: str) -> int:
    fragment = fragment.rstrip(" ")
    for index in range(len(lines) - 1, -1, -1):
        if fragment in lines[index]:
            return index
    return -1


def expect(condition: bool, what: str, lines: List[str]) -> None:
    if not condition:
        raise Failure(what + "; the screen:\n" + shown(lines))


@dataclass
class Context:
    console: Console
    probe: Callable[[List[Tuple[str, str]]], str]  # steps -> the units the console gave the probe


@dataclass
class Row:
    name: str
    what: str
    script: Callable[[Context], None]
    columns: int = 100
    rows: int = 30
    large: bool = False
    medium: bool = False


def open_file(context: Context, name: str) -> None:
    console = context.console
    console.see(FILE_PROMPT)
    console.type(name)
    console.see(FILE_PROMPT + name)
    console.press("Enter")


def reach_search_prompt(context: Context, name: str) -> None:
    open_file(context, name)
    context.console.see(SEARCH_PROMPT)


# The rows, each a script of keys and what the screen shows. The plainer
# ones are steps: ("type", text), ("press", key) in tmux's names of keys,
# ("see", what the screen shows by then).
Step = Tuple[str, str]


def perform(console: Console, steps: List[Step]) -> None:
    for kind, what in steps:
        if kind == "type":
            console.type(what)
        elif kind == "press":
            console.press(what)
        else:
            console.see(what)


def play(steps: List[Step]) -> Callable[[Context], None]:
    return lambda context: perform(context.console, steps)


def listed_by_tab_tab(typed: str, completed: str, listing: str, then: List[Step]) -> Callable[[Context], None]:
    """The first Tab completes `typed` to `completed`, the second lists the
    names in the row `listing` below it, with the prompt and the line drawn
    again below that; then the steps `then`."""
    def script(context: Context) -> None:
        console = context.console
        play([("see", FILE_PROMPT), ("type", typed), ("press", "Tab"), ("see", FILE_PROMPT + completed),
              ("press", "Tab")])(context)
        lines = console.wait_for(lambda lines: listing in lines[:-1] and
                                 lines[lines.index(listing) + 1] == FILE_PROMPT + completed,
                                 f"the listing {listing!r}, and the prompt and the line drawn again below it")
        expect(lines[lines.index(listing) - 1].endswith(FILE_PROMPT + completed), "the listing below the line typed",
               lines)
        play(then)(context)
    return script


def tab_tab_asks_before_a_long_listing(context: Context) -> None:
    console = context.console
    reach_search_prompt(context, "sredni.txt")
    console.type("ab")
    console.press("Tab", "Tab")
    lines = console.see("Wyświetlić wszystkie 1000 możliwości? (t lub n)")
    expect(not any(line.startswith("ab000 ") for line in lines), "no candidate before the answer", lines)
    console.type("n")
    lines = console.wait_for(lambda lines: lines[last_line_with(lines, "(t lub n)") + 1] == SEARCH_PROMPT + "ab",
                             "the prompt and the line again below the question")
    expect(not any(line.startswith("ab000 ") for line in lines), "nothing listed after n", lines)
    console.press("Tab")
    console.see("Wyświetlić wszystkie 1000 możliwości? (t lub n)")
    console.type("t")
    # A window of 30 rows: 29 rows of the listing, then the pause.
    lines = console.see(PAGER)
    expect(lines[last_line_with(lines, PAGER) - 1].startswith("ab028 "), "the first 29 rows, then the pause", lines)
    console.type(" ")
    lines = console.wait_for(lambda lines: any(line.startswith("ab057 ") for line in lines), "the next screenful")
    console.type("q")
    lines = console.wait_for(lambda lines: SEARCH_PROMPT + "ab" in lines, "the prompt after q")
    expect(not any(line.startswith("ab058 ") for line in lines), "nothing listed after q", lines)


def tab_tab_on_a_large_text(context: Context) -> None:
    console = context.console
    reach_search_prompt(context, "duzy.txt")
    console.press("Tab", "Tab")
    lines = console.see("Możliwości jest więcej niż 10000. Wyświetlić 10000 z nich? (t lub n)")
    question = last_line_with(lines, "(t lub n)")
    expect(lines[question - 1].endswith(SEARCH_PROMPT.rstrip()), "the question right below the prompt", lines)
    console.type("t")
    lines = console.see(PAGER)
    # The question has moved up out of the window of 30 rows.
    expect(lines[-1] == PAGER and all(line.count("  ") >= 3 for line in lines[:-1]),
           "one screenful of 29 rows of the listing, then the pause on the last row", lines)
    console.type("q")
    console.wait_for(lambda lines: lines[last_line_with(lines, SEARCH_PROMPT)] == SEARCH_PROMPT.rstrip() and
                     last_line_with(lines, SEARCH_PROMPT) > last_line_with(lines, PAGER), "the prompt after q")
    console.type("abc")
    console.see(SEARCH_PROMPT + "abc")
    console.press("Enter")
    console.see("Wyraz 'abc' wystąpił w tekście")


def give_a_bad_name(console: Console, name: str) -> List[str]:
    """Types a name that fails, and waits for the prompt that follows."""
    console.see(FILE_PROMPT)
    console.type(name)
    console.press("Enter")
    return console.wait_for(lambda lines: lines[last_line_with(lines, FILE_PROMPT)] == FILE_PROMPT.rstrip() and
                            last_line_with(lines, FILE_PROMPT) > last_line_with(lines, BAD_NAME) >= 0,
                            "the message and a new prompt")


def up_recalls_a_failed_name(context: Context) -> None:
    console = context.console
    give_a_bad_name(console, "notatkii.txt")
    console.press("Up")
    console.wait_for(lambda lines: lines[last_line_with(lines, FILE_PROMPT)].endswith("notatkii.txt") and
                     last_line_with(lines, FILE_PROMPT) > last_line_with(lines, BAD_NAME), "the failed name recalled")
    console.press("Left", "Left", "Left", "Left", "BSpace")
    console.press("Enter")
    console.see(" notatki na dziś ")


def ctrl_z_ends_input(context: Context) -> None:
    units = context.probe([("type", "a"), ("press", "C-z"), ("press", "Enter")])
    if "001a" not in units.split():
        raise Skip("wine's console at a terminal hands ReadConsoleW no Ctrl+Z: the probe's line "
                   f"'a', Ctrl+Z, Enter came back as {units!r}, where Windows gives 0061 001a 000d 000a")
    console = context.console
    console.see(FILE_PROMPT)
    console.press("C-z", "Enter")
    console.see(exit_line(1))


def interrupt_and_expect_diagnostic(console: Console) -> List[str]:
    console.press("C-c")
    # Rows joined, as the status may follow the last text on its row.
    lines = console.wait_for(lambda lines: exit_line(1) in "".join(lines), "the exit status")
    ending = last_line_with(lines, exit_line(1))
    expect(lines[ending - 1] == INTERRUPTED, "the diagnostic on a line of its own, right above the exit status",
           lines)
    expect(lines[ending] == exit_line(1), "the exit status on a line of its own", lines)
    # tmux gives a row's colours only where they change: those in force on
    # the shell's row are the ones set after the last reset above it.
    coloured = console.screen(colours=True)
    above = "\n".join(coloured[:last_line_with(coloured, EXIT_LINE_START) + 1])
    after_reset = above[max(above.rfind("\x1b[0m"), 0):]
    set_since = [code for code in re.findall(r"\x1b\[([0-9;]*)m", after_reset) if code not in ("0", "39", "49")]
    expect(not set_since, f"the shell's line in the default colours, not in {set_since}", coloured)
    return lines


def interrupted_after(reach: Callable[[Context], None]) -> Callable[[Context], None]:
    """Ctrl+C once `reach` has brought the dialogue where it waits."""
    def script(context: Context) -> None:
        reach(context)
        interrupt_and_expect_diagnostic(context.console)
    return script


def to_giving_up(context: Context) -> None:
    give_a_bad_name(context.console, "a.txt")
    give_a_bad_name(context.console, "b.txt")
    open_file(context, "c.txt")
    context.console.see("Naciśnik ENTER...")


TO_SEARCH_PROMPT: List[Step] = [("see", FILE_PROMPT), ("type", "notatki.txt"), ("see", FILE_PROMPT + "notatki.txt"),
                                ("press", "Enter"), ("see", SEARCH_PROMPT)]
TO_LARGE_SEARCH_PROMPT: List[Step] = [("see", FILE_PROMPT), ("type", "duzy.txt"), ("see", FILE_PROMPT + "duzy.txt"),
                                      ("press", "Enter"), ("see", SEARCH_PROMPT)]
TO_LISTING_QUESTION: List[Step] = TO_LARGE_SEARCH_PROMPT + [("press", "Tab"), ("press", "Tab"),
                                                            ("see", "(t lub n)")]


def ctrl_c_while_printing(context: Context) -> None:
    console = context.console
    open_file(context, "duzy.txt")
    # The text printing has moved the prompt out of the window.
    console.wait_for(lambda lines: FILE_PROMPT.rstrip() not in "\n".join(lines), "the text printing")
    # The diagnostic, then the shell's line at once: no text printed after
    # the diagnostic, nor the shell's line glued to the text.
    lines = interrupt_and_expect_diagnostic(console)
    expect(SEARCH_PROMPT.rstrip() not in "\n".join(lines), "the interrupt while the text was printing", lines)


def tab_at_the_right_edge(context: Context) -> None:
    console = context.console
    # A failed name first, so that the prompt stands on the bottom row and
    # the line typed to the last column moves the screen.
    lines = give_a_bad_name(console, "brak.txt")
    expect(lines[-1] == FILE_PROMPT.rstrip(), "the prompt on the bottom row", lines)
    console.type(EDGE_PREFIX)
    console.see(FILE_PROMPT + EDGE_PREFIX)
    console.press("Tab")
    console.wait_for(lambda lines: lines[-2:] == [FILE_PROMPT + EDGE_PREFIX, "oniec.txt"],
                     "the completed line where it was typed, wrapped at the edge, on the bottom rows")
    console.type("x")
    console.wait_for(lambda lines: lines[-2:] == [FILE_PROMPT + EDGE_PREFIX, "oniec.txtx"],
                     "a key typed after the completion right after it")
    console.press("BSpace", "Enter")
    console.see("['koniec']")


ROWS = [
    Row("polish_letters_typed", "Polish letters typed show and reach the program", play([
        ("see", FILE_PROMPT), ("type", "zielona łąka.txt"), ("see", FILE_PROMPT + "zielona łąka.txt"),
        ("press", "Enter"), ("see", SEARCH_PROMPT), ("type", "łąka"), ("see", SEARCH_PROMPT + "łąka"),
        ("press", "Enter"),
        ("see", "Wyraz 'łąka' wystąpił w tekście 2 raz(y)."),
    ])),
    Row("tab_completes_polish_name_with_space", "Tab completes a Polish name with a space", play([
        ("see", FILE_PROMPT), ("type", "ziel"), ("press", "Tab"), ("see", FILE_PROMPT + "zielona łąka.txt"),
        ("press", "Enter"), ("see", "łąka zielona łąka"),
    ])),
    Row("tab_into_folder", "Tab goes into a folder, and on to a file in it", play([
        ("see", FILE_PROMPT), ("type", "tek"), ("press", "Tab"), ("see", FILE_PROMPT + "teksty/"),
        ("type", "wie"), ("press", "Tab"), ("see", FILE_PROMPT + "teksty/wiersz.txt"), ("press", "Enter"),
        ("see", " wiersz "),
    ])),
    Row("tab_tab_lists", "Tab Tab lists the names below the line and draws the line again", listed_by_tab_tab(
        "notatki", "notatki", "notatki zimowe.txt  notatki.txt",
        [("type", " z"), ("press", "Tab"), ("press", "Enter"), ("see", " zima ")])),
    Row("tab_tab_lists_a_folder_by_last_parts", "Tab Tab lists the names in a folder by their last parts",
        listed_by_tab_tab("teksty/w", "teksty/wi", "wiersz.txt  wiosna.txt",
                          [("type", "o"), ("press", "Tab"), ("press", "Enter"), ("see", " wiosna ")])),
    Row("tab_tab_asks_before_a_long_listing", "a question before a listing longer than the window, then pauses",
        tab_tab_asks_before_a_long_listing, medium=True),
    Row("tab_tab_on_a_large_text", "Tab Tab on a 5 MiB text: the question, bounded, in Polish",
        tab_tab_on_a_large_text, large=True),
    Row("up_recalls_a_failed_name", "Up brings back a name that failed, to be mended", up_recalls_a_failed_name),
    # tmux sends "ESC [ 1 ~" for Home, which wine's console at a terminal
    # does not take for a key; an xterm's own sequences it does.
    Row("home_and_delete", "Home, Delete and End edit the line", play([
        ("see", FILE_PROMPT), ("type", "xnotatki.txtx"), ("see", FILE_PROMPT + "xnotatki.txtx"),
        ("type", "\x1b[H"), ("press", "DC"), ("type", "\x1b[F"), ("press", "BSpace"),
        ("see", FILE_PROMPT + "notatki.txt"), ("press", "Enter"), ("see", " notatki na dziś "),
    ])),
    Row("ctrl_z_ends_input", "Ctrl+Z then Enter at the start of a line ends the input", ctrl_z_ends_input),
    Row("ctrl_c_at_the_file_prompt", "Ctrl+C at the file-name prompt",
        interrupted_after(play([("see", FILE_PROMPT)]))),
    Row("ctrl_c_at_the_search_prompt", "Ctrl+C at the search prompt", interrupted_after(play(TO_SEARCH_PROMPT))),
    Row("ctrl_c_at_the_closing_prompt", "Ctrl+C at the prompt that closes the run", interrupted_after(play(
        TO_SEARCH_PROMPT + [("type", "dziś"), ("see", SEARCH_PROMPT + "dziś"), ("press", "Enter"),
                            ("see", "Naciśnij ENTER, aby zamknąć...")]))),
    Row("ctrl_c_at_the_giving_up_prompt", "Ctrl+C at the prompt after three failed names",
        interrupted_after(to_giving_up)),
    Row("ctrl_c_at_a_listing_question", "Ctrl+C at the question before a listing",
        interrupted_after(play(TO_LISTING_QUESTION)), large=True),
    Row("ctrl_c_at_the_listing_pause", "Ctrl+C at the pause after a screenful of a listing",
        interrupted_after(play(TO_LISTING_QUESTION + [("type", "t"), ("see", PAGER)])), large=True),
    Row("ctrl_c_while_printing", "Ctrl+C while a 5 MiB text prints", ctrl_c_while_printing, large=True),
    Row("tab_at_the_right_edge", "Tab completes a prefix that ends at the right edge", tab_at_the_right_edge,
        rows=8),
]


def make_folder(row: Row) -> str:
    folder = tempfile.mkdtemp(prefix="licznik-console-")
    files = dict(SMALL_FILES)
    if row.large:
        files["duzy.txt"] = large_text()
    if row.medium:
        files["sredni.txt"] = medium_text()
    for name, text in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)
    return folder


def run_row(row: Row, wine: str, program: str, probe_program: str) -> int:
    row_deadline = time.monotonic() + ROW_LIMIT
    folder = make_folder(row)
    started: List[Console] = []

    def start(command: str, columns: int, rows: int) -> Console:
        console = Console(f"licznik-{row.name}-{os.getpid()}-{len(started)}", row_deadline)
        started.append(console)
        console.start(command, columns, rows, folder)
        return console

    def probe(keys: List[Step]) -> str:
        console = start(f"{shlex.quote(wine)} {shlex.quote(probe_program)}", 100, 10)
        console.see("ready")
        perform(console, keys)
        lines = console.see("units:")
        return lines[last_line_with(lines, "units:")].split("units:", 1)[1].strip()

    try:
        console = start(f"{shlex.quote(wine)} {shlex.quote(program)}", row.columns, row.rows)
        row.script(Context(console, probe))
        print(f"{row.name}: passed ({row.what})")
        return 0
    except Skip as reason:
        print(f"SKIPPED {row.name}: {reason}")
        return SKIPPED
    except Failure as failure:
        print(f"{row.name}: FAILED ({row.what})\n{failure}")
        return 1
    finally:
        for console in started:
            console.close()
        shutil.rmtree(folder, ignore_errors=True)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--row")
    parser.add_argument("--wine")
    parser.add_argument("--program")
    parser.add_argument("--probe")
    arguments = parser.parse_args()
    if arguments.list:
        print(";".join(row.name for row in ROWS))
        return 0
    if shutil.which("tmux") is None:
        print("SKIPPED: tmux is not installed")
        return SKIPPED
    for row in ROWS:
        if row.name == arguments.row:
            return run_row(row, arguments.wine, arguments.program, arguments.probe)
    print(f"no row {arguments.row}")
    return 2


if __name__ == "__main__":
    sys.exit(main())
