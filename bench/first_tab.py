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
