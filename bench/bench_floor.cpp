// The machine's floor for one run of the program, for the benchmark: what
// any program that reads the same file and writes the same output must
// spend, however fast its own work is.
//
// Usage: bench_floor START_FILE INPUT [OUTPUT]
// Reads OUTPUT, the program's whole output of an earlier run, into memory
// first, where it waits prepared; then notes the moment (CLOCK_MONOTONIC,
// in seconds, written to START_FILE), reads INPUT into fresh memory, as
// the program does, and writes the prepared bytes to standard output in
// large writes, with the pipe size the program asks for. Without OUTPUT it
// only reads: the read floor. The time from the noted moment until the
// output is all taken, which bench_run tells, is the floor.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "bench_floor: %s: %s\n", what, std::strerror(errno));
  std::exit(2);
}

constexpr std::size_t huge_page = std::size_t{2} << 20;

// How the memory a file is read into is made ready. Either way it is in
// huge pages where the system gives them on request, as the program's
// buffer is, so that faulting it in and giving it back cost little.
enum class Memory {
  // Faulted in at once, as the program does with its buffer.
  as_the_program,
  // Faulted in as it is read: the prepared output is no part of the
  // floor.
  prepared,
};

struct Freed {
  void operator()(char* bytes) const noexcept { std::free(bytes); }
};

// The whole file, in memory allocated for it.
std::unique_ptr<char[], Freed> read_all(const char* path, std::size_t& size, Memory memory) {
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) fail(path);
  struct stat status {};
  if (fstat(file, &status) != 0) fail(path);
  size = static_cast<std::size_t>(status.st_size);
  const std::size_t capacity = (size + huge_page) / huge_page * huge_page;
  std::unique_ptr<char[], Freed> bytes(static_cast<char*>(std::aligned_alloc(huge_page, capacity)));
  if (!bytes) fail("memory");
  madvise(bytes.get(), capacity, MADV_HUGEPAGE);
#if defined(MADV_POPULATE_WRITE)
  if (memory == Memory::as_the_program) madvise(bytes.get(), capacity, MADV_POPULATE_WRITE);
#endif
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = read(file, bytes.get() + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) fail(path);
    done += static_cast<std::size_t>(got);
  }
  close(file);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: bench_floor START_FILE INPUT [OUTPUT]\n");
    return 2;
  }
  std::size_t output_size = 0;
  std::unique_ptr<char[], Freed> output;
  if (argc == 4) output = read_all(argv[3], output_size, Memory::prepared);

  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  std::size_t input_size = 0;
  const std::unique_ptr<char[], Freed> input = read_all(argv[2], input_size, Memory::as_the_program);  // held to the end, as the program holds it
#if defined(F_SETPIPE_SZ)
  fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
#endif
  std::size_t done = 0;
  while (done < output_size) {
    const ssize_t put = write(STDOUT_FILENO, output.get() + done, output_size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) fail("write");
    done += static_cast<std::size_t>(put);
  }
  FILE* const note = std::fopen(argv[1], "w");
  if (note == nullptr) fail(argv[1]);
  std::fprintf(note, "%ld.%09ld\n", static_cast<long>(start.tv_sec), start.tv_nsec);
  std::fclose(note);
  return 0;
}
