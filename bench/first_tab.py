"""The time of the first Tab at the search prompt, on a large text.

The program runs on a pseudo-terminal, as a person uses it: the file is
named, the whole text and list are printed to the terminal, and at the
search prompt a prefix is typed and Tab pressed. The time runs from the Tab
to the first byte of the program's answer on the screen: the completed part
of the word, or the bell when the prefix cannot be extended. Between two
measurements the line is cleared (Ctrl+U), so that every Tab is a first one.
"""

import os
import pty
import select
import signal
import statistics
import time

FILE_PROMPT_END = "Pythona: ".encode("utf-8")
SEARCH_PROMPT_END = "wyszukać: ".encode("utf-8")


class Terminal:
    """The program on the other side of a new pseudo-terminal."""

    def __init__(self, program, folder):
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            environment = dict(os.environ, TERM="xterm", INPUTRC="/dev/null")
            os.execve(program, [program], environment)
        self.seen = b""

    def read_some(self, timeout):
        """What the terminal shows within `timeout` seconds; b"" when nothing came."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return b""
        try:
            data = os.read(self.master, 1 << 16)
        except OSError:
            data = b""
        if not data:
            raise RuntimeError("the program ended early")
        return data

    def wait_for(self, ending, timeout=600):
        """Reads until what was shown ends with `ending`."""
        deadline = time.monotonic() + timeout
        tail = b""
        while not tail.endswith(ending):
            if time.monotonic() > deadline:
                raise RuntimeError(f"no {ending!r} on the screen")
            tail = (tail + self.read_some(1.0))[-4096:]

    def drain(self, quiet=0.05):
        while self.read_some(quiet):
            pass

    def type(self, text):
        os.write(self.master, text.encode("utf-8"))

    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.master)


def measure_first_tab(program, folder, file_name, prefixes, runs):
    """{prefix: [seconds of each run]} for the first Tab after each prefix."""
    terminal = Terminal(program, folder)
    try:
        terminal.wait_for(FILE_PROMPT_END)
        terminal.type(file_name + "\r")
        terminal.wait_for(SEARCH_PROMPT_END)
        times = {}
        for prefix in prefixes:
            times[prefix] = []
            for _ in range(runs):
                terminal.type("\x15" + prefix)  # Ctrl+U, then the prefix
                terminal.drain()
                start = time.monotonic()
                terminal.type("\t")
                while not terminal.read_some(60):
                    pass
                times[prefix].append(time.monotonic() - start)
                terminal.drain()
        return times
    finally:
        terminal.close()


def print_first_tab(times, size):
    print()
    print(f"first Tab at the search prompt, {size} MiB text, median (min-max) of {len(next(iter(times.values())))}:")
    for prefix, samples in times.items():
        shown = f'"{prefix}"'
        print(f"  {shown:8} {statistics.median(samples) * 1e3:7.1f} ms "
              f"({min(samples) * 1e3:.1f}-{max(samples) * 1e3:.1f})")


def peak_memory_kib(pid):
    """The program's peak resident memory so far (VmHWM), in KiB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def time_to_answer(terminal, keys):
    """Seconds from typing `keys` to the first byte the program shows."""
    start = time.monotonic()
    terminal.type(keys)
    while not terminal.read_some(600):
        pass
    return time.monotonic() - start


def write_numbered_words(path, stem, size):
    """`size` bytes of distinct words: `stem` and a number, unless written before."""
    if os.path.exists(path):
        return
    with open(path, "w") as out:
        written, index = 0, 0
        while written < size:
            chunk = " ".join(f"{stem}{number:09d}" for number in range(index, index + 100000)) + " "
            out.write(chunk)
            written += len(chunk.encode("utf-8"))
            index += 100000


def write_worst_cases(folder, size_mib):
    """The texts on which completion does the most work, written once.

    (name, file, typed): the typed prefix goes in as one paste."""
    size = size_mib << 20
    cases = []
    write_numbered_words(os.path.join(folder, "distinct.txt"), "w", size)
    cases += [("distinct words", "distinct.txt", ""), ("distinct words", "distinct.txt", "xyz")]
    path = os.path.join(folder, "one_word.txt")
    if not os.path.exists(path):
        with open(path, "w") as out:
            out.write("a" * (20 << 20))
    cases.append(("one 20 MiB word", "one_word.txt", "a" * 30000 + "b"))
    path = os.path.join(folder, "repeated.txt")
    if not os.path.exists(path):
        with open(path, "w") as out:
            out.write(("słowo " * (size // 7)).rstrip())
    cases.append(("one word repeated", "repeated.txt", "s"))
    stem = "konstantynopolitańczykowianeczka"
    write_numbered_words(os.path.join(folder, "long_prefix.txt"), stem, size)
    cases.append(("long shared prefix", "long_prefix.txt", stem))
    return cases


def measure_worst_cases(program, folder, size_mib, runs):
    """[(case, typed, first Tab seconds, listing seconds, memory growth KiB)]."""
    results = []
    for name, file_name, typed in write_worst_cases(folder, size_mib):
        terminal = Terminal(program, folder)
        try:
            terminal.wait_for(FILE_PROMPT_END)
            terminal.type(file_name + "\r")
            terminal.wait_for(SEARCH_PROMPT_END)
            before = peak_memory_kib(terminal.pid)
            first, listing = [], []
            for _ in range(runs):
                terminal.type("\x15\x1b[200~" + typed + "\x1b[201~")
                terminal.drain()
                first.append(time_to_answer(terminal, "\t"))
                terminal.drain()
                # The listing: what the Tab right after an ambiguous one, or
                # M-? at any time, shows; a question is answered "n".
                listing.append(time_to_answer(terminal, "\x1b?"))
                terminal.drain()
                terminal.type("n")
                terminal.drain()
            growth = peak_memory_kib(terminal.pid) - before
            results.append((name, typed, first, listing, growth))
        finally:
            terminal.close()
    return results


def print_worst_cases(results, size_mib):
    print()
    print(f"completion on the worst texts ({size_mib} MiB but the one word), median (max) of the runs:")
    print(f"  {'text':20} {'typed':12} {'first Tab':>16} {'listing':>16} {'peak memory':>12}")
    for name, typed, first, listing, growth in results:
        shown = f'"{typed}"' if len(typed) <= 10 else f"{len(typed)} chars"
        print(f"  {name:20} {shown:12} {statistics.median(first) * 1e3:9.1f} ({max(first) * 1e3:.0f}) ms"
              f" {statistics.median(listing) * 1e3:9.1f} ({max(listing) * 1e3:.0f}) ms {growth / 1024:+9.1f} MiB")


if __name__ == "__main__":
    import argparse

    parser = argparse.ArgumentParser(description="Completion on the texts where it does the most work.")
    parser.add_argument("--program", required=True, help="the program to measure")
    parser.add_argument("--folder", default="/tmp/licznik-completion-bench", help="where the texts are kept")
    parser.add_argument("--size", type=int, default=200, help="size of the large texts in MiB (default 200)")
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    os.makedirs(options.folder, exist_ok=True)
    print_worst_cases(measure_worst_cases(os.path.abspath(options.program), options.folder, options.size, options.runs),
                      options.size)
