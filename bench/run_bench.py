#!/usr/bin/env python3
"""Speed and memory of licznik-wyrazow on large files.

Builds the program (Release, in build/bench), generates Polish-like text files
of 1, 10, 100 and 400 MiB from a fixed seed, and runs the whole dialogue on
each: the file name, one word, ENTER. The output goes once to a pipe drained
by `cat > /dev/null` and once straight to /dev/null. Every figure is the
median of the runs after a warm-up, shown with its min and max.

Beside each run of the program, the machine's floor is measured
(bench/bench_floor.cpp): the read floor, reading the same file into fresh memory,
and the transport floor, the read plus writing the program's own output,
prepared in advance, to the same kind of sink through the same pipe size.
The program's time is given as a ratio to the floor, pair by pair: on a busy
machine the ratio holds where the absolute times do not. The SHA-256 of each
whole output shows that builds that should print the same do.

Prints one table and writes the same figures to bench-results.csv in the
build folder, times a run on a three-byte file (the start-up), then times
the first Tab at the search prompt on the 100 MiB text
(bench/first_tab.py). Never part of the test suite.

    python3 bench/run_bench.py [--sizes 1,10,100,400] [--runs 7] [--program PATH]
                               [--implementation scalar|sse2|avx2|avx512]
"""

import argparse
import csv
import hashlib
import os
import random
import statistics
import subprocess
import sys

import first_tab

MIB = 1 << 20
PAGE = MIB  # the files are made of whole pages of generated text
DISTINCT_PAGES = 16
SEED = 20240611
GENERATOR_VERSION = "2"  # bump when the text changes, so that old files are remade
SEARCHED_WORD = "się"
# What is typed before the first Tab at the search prompt: an empty line, a
# frequent first letter, longer prefixes, a letter case that is rare, a word
# whose forms all share more than the prefix (the whole text is searched),
# and a prefix found nowhere.
TAB_PREFIXES = ["", "p", "prz", "się", "zaż", "Zaż", "pięćs", "xyz"]

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Polish words, frequent ones first; many carry diacritics, as running Polish
# text does. Capitalised forms and punctuated forms are derived below.
WORDS = """
się nie w i na z że do to jest jak co o ale po tak za od już przez tylko jego
jej być był była było są będzie może można jeszcze bardzo który która które
gdy kiedy więc też sobie mnie mój moja twój nasz wasz ich tego temu tym
ten ta te tę tą żeby aż ponieważ dlaczego gdzie dokąd skąd zawsze nigdy często
rzadko dziś jutro wczoraj teraz później wcześniej trochę dużo mało więcej mniej
człowiek ludzie dziecko dzieci kobieta mężczyzna przyjaciel przyjaciółka
rodzina matka ojciec córka syn brat siostra dziadek babcia sąsiad sąsiadka
miasto wieś ulica dom mieszkanie pokój kuchnia łazienka ogród drzewo kwiat
słońce księżyc gwiazda niebo ziemia woda ogień powietrze deszcz śnieg wiatr
chmura góra rzeka jezioro morze las pole łąka droga most zamek kościół szkoła
książka zeszyt długopis ołówek stół krzesło łóżko okno drzwi ściana podłoga
świat życie śmierć miłość przyjaźń nadzieja wiara prawda kłamstwo szczęście
smutek radość złość strach odwaga siła słabość mądrość głupota piękno
pieniądze praca pracownik urząd sąd prawo państwo władza wojna pokój zwycięstwo
żołnierz król królowa książę księżniczka rycerz koń pies kot ptak ryba wąż
jabłko gruszka śliwka wiśnia truskawka ziemniak chleb masło mleko ser mięso
zupa obiad śniadanie kolacja herbata kawa wódka piwo wino cukier sól pieprz
mówić powiedzieć pisać czytać słuchać widzieć patrzeć myśleć wiedzieć rozumieć
chcieć musieć móc mieć iść pójść przyjść wyjść wrócić jechać lecieć płynąć
spać jeść pić żyć umrzeć kochać lubić nienawidzić bać śmiać płakać śpiewać
tańczyć grać pracować uczyć studiować zaczynać kończyć otwierać zamykać
szukać znaleźć zgubić dać wziąć kupić sprzedać zapłacić pożyczyć oddać
duży mały wysoki niski długi krótki szeroki wąski gruby chudy stary młody
nowy dobry zły piękny brzydki mądry głupi szczęśliwy smutny wesoły zmęczony
głodny spragniony zdrowy chory ciepły zimny gorący chłodny jasny ciemny
biały czarny czerwony zielony niebieski żółty różowy szary brązowy złoty
pierwszy drugi trzeci czwarty piąty szósty siódmy ósmy dziewiąty dziesiąty
zażółć gęślą jaźń źdźbło żółw łódź gałąź wrzesień październik styczeń luty
więzień pieśń jesień sień dźwięk wściekłość mężczyźni pięćset dziewięćset
""".split()

# The eight characters the program deletes (the line end comes at the end
# of each line), and other punctuation it keeps, around the words: a pattern
# for each form, its weight per 1000 words, and whether the word starts
# with a capital letter. A second "{}" takes another word.
DECORATIONS = [
    ("{}", 560, False),
    ("{}", 80, True),
    ("{},", 120, False),
    ("{}.", 70, False),
    ("{}?", 12, False),
    ("{}:", 10, False),
    ("({})", 12, False),
    ('"{}"', 10, False),
    ("„{}”", 14, False),
    ("{};", 10, False),
    ("{}!", 12, False),
    ("{}…", 6, False),
    ("– {}", 20, False),
    ("{}-{}", 8, False),
    ("{}'s", 2, False),
    ("{}\t", 1, False),
    ("{} ", 5, False),  # with the space that follows, an empty entry
    ("{}{}", 38, False),
    ("{}:{}", 10, False),
]


def _tokens():
    """Every word in every form, and the cumulative weights of the forms."""
    rng = random.Random(SEED)
    tokens = []
    weights = []
    zipf = [1.0 / (rank + 5) for rank in range(len(WORDS))]
    for pattern, weight, capitalised in DECORATIONS:
        for rank, word in enumerate(WORDS):
            first = word[0].upper() + word[1:] if capitalised else word
            tokens.append(pattern.format(first, WORDS[rng.randrange(len(WORDS))]))
            weights.append(weight * zipf[rank])
    for number in (1, 2, 3, 7, 12, 24, 100, 1989, 2024):
        tokens.append(str(number))
        weights.append(0.5)
    cumulative = []
    total = 0.0
    for weight in weights:
        total += weight
        cumulative.append(total)
    return tokens, cumulative


def make_page(number, tokens, cumulative):
    """One page of exactly PAGE bytes: lines of about a dozen tokens."""
    rng = random.Random(SEED * 1000 + number)
    pieces = []
    used = 0
    line_lengths = list(range(6, 19))
    while True:
        count = rng.choice(line_lengths)
        line = " ".join(rng.choices(tokens, cum_weights=cumulative, k=count))
        # Most lines end with LF; some files came through Windows or old Macs.
        roll = rng.random()
        ending = "\r\n" if roll < 0.06 else ("\r" if roll < 0.07 else "\n")
        encoded = (line + ending).encode("utf-8")
        if used + len(encoded) > PAGE - 64:
            break
        pieces.append(encoded)
        used += len(encoded)
    rest = PAGE - used
    pieces.append((("a " * rest)[: rest - 1] + "\n").encode("ascii"))
    page = b"".join(pieces)
    assert len(page) == PAGE
    return page


def make_data(folder, sizes):
    """Writes the data files that are missing; returns {size: file name}."""
    os.makedirs(folder, exist_ok=True)
    names = {size: f"tekst-{size}mib.txt" for size in sizes}
    stamp = os.path.join(folder, "version")
    current = f"{GENERATOR_VERSION} {SEED} {DISTINCT_PAGES}"
    fresh = os.path.exists(stamp) and open(stamp, encoding="ascii").read() == current
    if not fresh:
        # Files of another generator, or of an interrupted run: none is kept.
        for name in os.listdir(folder):
            if name.startswith("tekst-") and (name.endswith(".txt") or name.endswith(".part")):
                os.remove(os.path.join(folder, name))
        if os.path.exists(stamp):
            os.remove(stamp)
    missing = [
        s for s in sizes
        if not fresh or not os.path.exists(os.path.join(folder, names[s]))
        or os.path.getsize(os.path.join(folder, names[s])) != s * MIB
    ]
    if missing:
        print(f"generating {', '.join(f'{s} MiB' for s in missing)} of text in {folder} ...", flush=True)
        tokens, cumulative = _tokens()
        pages = [make_page(n, tokens, cumulative) for n in range(DISTINCT_PAGES)]
        for size in missing:
            order = random.Random(SEED + size)
            path = os.path.join(folder, names[size])
            with open(path + ".part", "wb") as out:
                for _ in range(size):
                    out.write(pages[order.randrange(DISTINCT_PAGES)])
            os.replace(path + ".part", path)
        with open(stamp, "w", encoding="ascii") as out:
            out.write(current)
    return names


def non_ascii_share(path):
    with open(path, "rb") as data:
        sample = data.read(4 * MIB)
    return sum(1 for b in sample if b >= 0x80) / len(sample)


class Sample:
    def __init__(self, seconds, rss_kib, end, cpu):
        self.seconds = seconds
        self.rss_kib = rss_kib
        self.end = end
        self.cpu = cpu


def measure(runner, output, folder, typed, command):
    """One run of `command` through bench_run; see bench/bench_run.cpp."""
    result = subprocess.run([runner, output, folder, typed] + command,
                            check=True, stdout=subprocess.PIPE, text=True)
    seconds, rss_kib, status, end, cpu = result.stdout.split()
    if status != "0":
        sys.exit(f"{' '.join(command)}: status {status}")
    return Sample(float(seconds), int(rss_kib), float(end), float(cpu))


def measure_floor(runner, floor, output, folder, name, prepared=None):
    """One run of bench_floor: the seconds from its noted start until its output is all taken, and its
    processor seconds (which, where it writes, include reading the prepared output)."""
    start_file = os.path.join(folder, "floor-start")
    command = [floor, start_file, name] + ([prepared] if prepared else [])
    sample = measure(runner, output, folder, os.devnull, command)
    with open(start_file, encoding="ascii") as note:
        start = float(note.read())
    return sample.end - start, sample.cpu


def save_output(program, folder, answers, path):
    """Writes the whole standard output of one dialogue to `path`; its SHA-256 and length."""
    with open(answers, "rb") as typed, open(path, "wb") as out:
        status = subprocess.run([program], cwd=folder, stdin=typed, stdout=out).returncode
    if status != 0:
        sys.exit(f"{program}: status {status}")
    digest = hashlib.sha256()
    with open(path, "rb") as saved:
        for block in iter(lambda: saved.read(MIB), b""):
            digest.update(block)
    return digest.hexdigest(), os.path.getsize(path)


def measure_start_up(runner, program, folder, runs):
    """Times of a whole dialogue on a three-byte file."""
    with open(os.path.join(folder, "trzy.txt"), "wb") as out:
        out.write(b"a b")
    typed = os.path.join(folder, "odpowiedzi-trzy.in")
    with open(typed, "wb") as out:
        out.write(b"trzy.txt\na\n\n")
    measure(runner, "null", folder, typed, [program])
    return [measure(runner, "null", folder, typed, [program]).seconds for _ in range(runs)]


def build(build_dir, implementation):
    """The program, Release, built with CMake in `build_dir`.

    A new build folder gets Ninja and no tests, which need GoogleTest; an
    existing one keeps its generator and its choice about tests. An
    implementation named is pinned (LICZNIK_IMPLEMENTATION); else the
    program chooses one at start.
    """
    configure = ["cmake", "-S", SOURCE_DIR, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                 f"-DLICZNIK_IMPLEMENTATION={implementation or ''}"]
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        configure += ["-G", "Ninja", "-DLICZNIK_BUILD_TESTS=OFF"]
    subprocess.run(configure, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", "licznik-wyrazow", "--", "-j2"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "licznik-wyrazow")


def build_tool(build_dir, name):
    """bench/NAME.cpp, compiled with the project's compiler when it is newer than its binary."""
    source = os.path.join(SOURCE_DIR, "bench", f"{name}.cpp")
    binary = os.path.join(build_dir, name)
    if os.path.exists(binary) and os.path.getmtime(binary) >= os.path.getmtime(source):
        return binary
    compiler = "c++"
    cache = os.path.join(build_dir, "CMakeCache.txt")
    if os.path.exists(cache):
        for line in open(cache, encoding="utf-8", errors="replace"):
            if line.startswith("CMAKE_CXX_COMPILER:"):
                compiler = line.split("=", 1)[1].strip() or compiler
    os.makedirs(build_dir, exist_ok=True)
    subprocess.run([compiler, "-std=c++20", "-O2", "-Wall", "-Wextra", source, "-o", binary], check=True)
    return binary


def median(samples):
    return statistics.median(s.seconds for s in samples)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sizes", default="1,10,100,400", help="file sizes in MiB (default 1,10,100,400)")
    parser.add_argument("--runs", type=int, default=7,
                        help="measured runs per figure, after a warm-up (default 7; fewer only for a quick look)")
    parser.add_argument("--implementation", choices=["scalar", "sse2", "avx2", "avx512"],
                        help="pin this implementation of the text algorithms (default: the program chooses)")
    parser.add_argument("--build-dir", help="build folder; holds the CSV (default build/bench, "
                        "or build/bench-IMPLEMENTATION with --implementation)")
    parser.add_argument("--data-dir", default=os.path.join(SOURCE_DIR, "build", "bench", "bench-data"),
                        help="where the texts are made and kept (default build/bench/bench-data)")
    parser.add_argument("--program", help="measure this program instead of building one")
    parser.add_argument("--csv", help="where to write the figures (default BUILD_DIR/bench-results.csv)")
    parser.add_argument("--no-first-tab", action="store_true", help="leave out the time of the first Tab")
    options = parser.parse_args()
    sizes = [int(s) for s in options.sizes.split(",")]
    if options.runs < 1:
        parser.error("--runs must be at least 1")

    default_build = "bench" + (f"-{options.implementation}" if options.implementation else "")
    build_dir = os.path.abspath(options.build_dir or os.path.join(SOURCE_DIR, "build", default_build))
    program = os.path.abspath(options.program) if options.program else build(build_dir, options.implementation)
    runner = build_tool(build_dir, "bench_run")
    floor = build_tool(build_dir, "bench_floor")
    data_dir = os.path.abspath(options.data_dir)
    names = make_data(data_dir, sizes)
    answers = os.path.join(data_dir, "odpowiedzi-{}.in")

    print(f"program: {program}")
    print(f"{os.cpu_count()} processors, load average {os.getloadavg()[0]:.2f}; "
          f"{options.runs} runs after a warm-up; median (min-max); MB = 10^6 bytes")
    rows = []
    digests = []
    for size in sizes:
        typed = answers.format(size)
        with open(typed, "wb") as out:
            out.write(f"{names[size]}\n{SEARCHED_WORD}\n\n".encode("utf-8"))
        prepared = os.path.join(data_dir, f"wyjscie-{size}mib.out")
        digest, length = save_output(program, data_dir, typed, prepared)
        digests.append(f"{size} MiB: output of {length} bytes, sha256 {digest}")
        try:
            rows += measure_size(runner, floor, program, data_dir, names[size], typed, prepared, size, options.runs)
        finally:
            os.remove(prepared)
        print_row_group(rows[-2:], first=size == sizes[0])
    print()
    for line in digests:
        print(line)

    csv_path = options.csv or os.path.join(build_dir, "bench-results.csv")
    with open(csv_path, "w", newline="", encoding="utf-8") as out:
        writer = csv.DictWriter(out, fieldnames=list(rows[0].keys()))
        writer.writeheader()
        for row in rows:
            writer.writerow({k: (f"{v:.6g}" if isinstance(v, float) else v) for k, v in row.items()})
    print(f"non-ASCII bytes in the text: {non_ascii_share(os.path.join(data_dir, names[sizes[0]])):.1%}, "
          f"word searched for: {SEARCHED_WORD}")
    print(f"figures written to {csv_path}")

    start_up = measure_start_up(runner, program, data_dir, 5 * options.runs)
    print(f"a whole dialogue on a three-byte file: {statistics.median(start_up) * 1e3:.2f} ms "
          f"({min(start_up) * 1e3:.2f}-{max(start_up) * 1e3:.2f}), {len(start_up)} runs")

    if options.no_first_tab:
        return
    # The first Tab at the search prompt, on the 100 MiB text when it was
    # measured, or else on the largest one.
    tab_size = 100 if 100 in sizes else max(sizes)
    times = first_tab.measure_first_tab(program, data_dir, names[tab_size], TAB_PREFIXES, options.runs)
    first_tab.print_first_tab(times, tab_size)


def spread(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values)}


def measure_size(runner, floor, program, data_dir, name, typed, prepared, size, runs):
    """The two rows of one file size: output to a pipe, and to /dev/null."""
    def read_floor():
        return measure_floor(runner, floor, "null", data_dir, name)

    def transport_floor(output):
        return measure_floor(runner, floor, output, data_dir, name, prepared)[0]

    def program_run(output):
        return measure(runner, output, data_dir, typed, [program])

    # Warm-up: the files into the page cache, the programs into memory.
    read_floor()
    for output in ("pipe", "null"):
        transport_floor(output)
        program_run(output)
    reads = []
    transports = {"pipe": [], "null": []}
    samples = {"pipe": [], "null": []}
    # Interleaved, so that a busy moment of the machine hits a program run
    # and the floors it is compared with alike.
    for _ in range(runs):
        reads.append(read_floor())
        for output in ("pipe", "null"):
            transports[output].append(transport_floor(output))
            samples[output].append(program_run(output))
    rows = []
    for output, shown in (("pipe", "pipe"), ("null", "/dev/null")):
        seconds = [s.seconds for s in samples[output]]
        peak_kib = max(s.rss_kib for s in samples[output])
        times_transport = spread([p / f for p, f in zip(seconds, transports[output])])
        times_read = spread([p / f for p, (f, _) in zip(seconds, reads)])
        cpu = [s.cpu for s in samples[output]]
        cpu_times_read = spread([p / f for p, (_, f) in zip(cpu, reads)])
        rows.append({
            "size_mib": size,
            "output": shown,
            "runs": runs,
            "median_s": statistics.median(seconds),
            "min_s": min(seconds),
            "max_s": max(seconds),
            "mb_per_s": size * MIB / 1e6 / statistics.median(seconds),
            "peak_rss_mib": peak_kib / 1024,
            "rss_per_size": peak_kib * 1024 / (size * MIB),
            "read_floor_s": statistics.median(f for f, _ in reads),
            "transport_floor_s": statistics.median(transports[output]),
            "times_transport_floor": times_transport["median"],
            "times_transport_floor_min": times_transport["min"],
            "times_transport_floor_max": times_transport["max"],
            "times_read_floor": times_read["median"],
            "times_read_floor_min": times_read["min"],
            "times_read_floor_max": times_read["max"],
            "cpu_s": statistics.median(cpu),
            "read_floor_cpu_s": statistics.median(f for _, f in reads),
            "cpu_times_read_floor_cpu": cpu_times_read["median"],
            "cpu_times_read_floor_cpu_min": cpu_times_read["min"],
            "cpu_times_read_floor_cpu_max": cpu_times_read["max"],
        })
    return rows


def print_row_group(rows, first):
    if first:
        print()
        print("| size    | output    | time ms (min-max)         |   MB/s | peak RSS            |"
              " floor ms: read, transport | x transport floor (min-max) | x read floor (min-max) |"
              " CPU ms | CPU x read floor's (min-max) |")
        print("|---------|-----------|---------------------------|-------:|---------------------|"
              "---------------------------|-----------------------------|------------------------|"
              "-------:|------------------------------|")
    for row in rows:
        time_text = f"{row['median_s'] * 1e3:.1f} ({row['min_s'] * 1e3:.1f}-{row['max_s'] * 1e3:.1f})"
        rss_text = f"{row['peak_rss_mib']:.1f} MiB = {row['rss_per_size']:.2f}x"
        floor_text = f"{row['read_floor_s'] * 1e3:.1f}, {row['transport_floor_s'] * 1e3:.1f}"
        transport_text = (f"{row['times_transport_floor']:.2f} ({row['times_transport_floor_min']:.2f}-"
                          f"{row['times_transport_floor_max']:.2f})")
        read_text = f"{row['times_read_floor']:.2f} ({row['times_read_floor_min']:.2f}-{row['times_read_floor_max']:.2f})"
        cpu_text = (f"{row['cpu_times_read_floor_cpu']:.2f} ({row['cpu_times_read_floor_cpu_min']:.2f}-"
                    f"{row['cpu_times_read_floor_cpu_max']:.2f})")
        print(f"| {str(row['size_mib']) + ' MiB':7} | {row['output']:9} | {time_text:25} | "
              f"{row['mb_per_s']:6.0f} | {rss_text:19} | {floor_text:25} | {transport_text:27} | {read_text:22} | "
              f"{row['cpu_s'] * 1e3:6.1f} | {cpu_text:28} |", flush=True)


if __name__ == "__main__":
    main()
