// Tests of the parts of the terminal's line editing that a unit shows: the
// reading of the editor's init file, and the end of a run whose memory ran
// out inside the editor.
#include "console/init_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// The editor allocates through these; the program gives its own.
extern "C" void* xmalloc(std::size_t bytes);
extern "C" void* xrealloc(void* memory, std::size_t bytes);

namespace {

class InitFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() / ("licznik-inputrc-" + std::to_string(random()));
    std::filesystem::create_directory(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  void write(const std::string& name, const std::string& text) const { std::ofstream(folder_ / name) << text; }

  // The settings read from `name`, and the includes left out.
  std::vector<std::string> read(const std::string& name, std::vector<console::LoopingInclude>& loops) const {
    std::vector<std::string> lines;
    const std::string home = folder_.string();
    loops = console::read_settings(
        path(name), [&lines](const std::string& line) { lines.push_back(line); },
        [&home](const char* variable) { return std::string(variable) == "HOME" ? home.c_str() : nullptr; });
    return lines;
  }

  std::filesystem::path folder_;
};

TEST_F(InitFileTest, IncludedSettingsStandInPlaceOfTheirInclude) {
  write("a", "set bell-style none\n$include " + path("b") + "\n\"\\C-xq\": \"x\"\n");
  write("b", "# b\r\n  $Include ~/c\nset mark-directories off\n");  // a CR LF line end; the home folder
  write("c", "set show-all-if-ambiguous on\n$include " + path("brak") + "\n");
  std::vector<console::LoopingInclude> loops;
  EXPECT_EQ(read("a", loops), (std::vector<std::string>{"set bell-style none", "# b", "set show-all-if-ambiguous on",
                                                        "set mark-directories off", "\"\\C-xq\": \"x\""}));
  EXPECT_TRUE(loops.empty());
}

TEST_F(InitFileTest, AnIncludeThatLeadsBackIsLeftOut) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> settings;
    std::string looping_file;
    std::size_t looping_line;
    std::string included;
  };
  const Case cases[] = {
      {"itself", {{"a", "set a\n$include " + path("a") + "\nset b\n"}}, {"set a", "set b"}, "a", 2, "a"},
      {"through another", {{"a", "$include " + path("b") + "\nset a\n"}, {"b", "set b\n$include " + path("a") + "\n"}},
       {"set b", "set a"}, "b", 2, "a"},
      {"through a link", {{"a", "set a\n$include " + path("link") + "\n"}}, {"set a"}, "a", 2, "link"},
  };
  std::filesystem::create_symlink(folder_ / "a", folder_ / "link");
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    for (const auto& [name, text] : row.files) write(name, text);
    std::vector<console::LoopingInclude> loops;
    EXPECT_EQ(read("a", loops), row.settings);
    ASSERT_EQ(loops.size(), 1U);
    EXPECT_EQ(loops[0].file, path(row.looping_file));
    EXPECT_EQ(loops[0].line, row.looping_line);
    EXPECT_EQ(loops[0].included, path(row.included));
  }
}

TEST(InitFileName, AsTheEditorChoosesIt) {
  const auto environment = [](const char* inputrc) {
    return [inputrc](const char* name) -> const char* {
      if (std::string(name) == "INPUTRC") return inputrc;
      if (std::string(name) == "HOME") return "/brak-takiego-domu";
      return nullptr;
    };
  };
  EXPECT_EQ(console::init_file_name(environment("/tmp/ustawienia")), "/tmp/ustawienia");
  EXPECT_EQ(console::init_file_name(environment("~/ustawienia")), "/brak-takiego-domu/ustawienia");
  EXPECT_EQ(console::init_file_name(environment("")), "/etc/inputrc");  // no ~/.inputrc in that home
  EXPECT_EQ(console::init_file_name(environment(nullptr)), "/etc/inputrc");
}

// The memory running out inside the editor ends the run as a failure of
// the run's own, not with the editor's message and status.
TEST(LineEditorMemory, RunningOutEndsTheRunWithItsDiagnostic) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer ends a run at a request this large before the allocation can fail";
#endif
  EXPECT_EXIT(xrealloc(nullptr, SIZE_MAX / 2), testing::ExitedWithCode(1),
              "^licznik-wyrazow: zabrakło pamięci podczas edycji wiersza\n$");
  EXPECT_EXIT(xmalloc(SIZE_MAX / 2), testing::ExitedWithCode(1), "zabrakło pamięci podczas edycji wiersza");
}

}  // namespace
