// Tests of files::complete_name over a small folder made for each test,
// which is the current folder while the test runs.
#include "files/name_completion.h"
#include "files/content_type.h"
#include "files/file.h"
#include "files/path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

using files::program_name;
using files::system_path;

class NameCompletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    for (int attempt = 0; attempt < 100 && folder_.empty(); ++attempt) {
      const std::filesystem::path candidate =
          std::filesystem::temp_directory_path() / ("licznik-completion-" + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) folder_ = candidate;
    }
    ASSERT_FALSE(folder_.empty());
    for (const char* name : {"notatki.txt", "notatki zimowe.txt", "zażółć gęślą.md", "zdjęcie.png", "dane",
                             "raport.TXT", "dokument.json", ".ukryty.txt", "teksty/a.txt", "teksty/ab.csv",
                             "teksty/b.txt", "teksty/ąb.txt"}) {
      make_file(name);
    }
    std::filesystem::create_directory(folder_ / ".ukryty folder");
    std::filesystem::create_directory(folder_ / "puste");
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }

  void make_file(const std::string& name) const {
    const std::filesystem::path path = folder_ / system_path(name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "tekst\n";
  }

  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

// The test the program's file-name prompt applies to a typed name: an
// existing entry of a text type.
bool usable_text(std::string_view name) {
  const std::optional<std::string_view> type = files::guess_type(name);
  return files::exists(name) && type.has_value() && type->starts_with("text");
}

std::vector<std::string> offered(std::string_view typed) {
  return files::complete_name(typed, usable_text, 1000).names;
}

struct CompletionCase {
  std::string typed;
  std::vector<std::string> offered;
};

const CompletionCase completion_cases[] = {
    {"notatki z", {"notatki zimowe.txt"}},
    {"notatki.t", {"notatki.txt"}},
    {"notatki.txt", {"notatki.txt"}},  // a whole name is its own completion
    // Sorted by byte: the space comes before the dot.
    {"notatki", {"notatki zimowe.txt", "notatki.txt"}},
    {"no", {"notatki zimowe.txt", "notatki.txt"}},
    {"tek", {"teksty/"}},
    {"pu", {"puste/"}},
    {"zaż", {"zażółć gęślą.md"}},
    // Byte for byte: "z" then "a" and "d" go apart, and the letter case counts.
    {"z", {"zażółć gęślą.md"}},
    {"Notatki", {}},
    {"r", {"raport.TXT"}},  // the extension's case does not decide its type
    {"", {"notatki zimowe.txt", "notatki.txt", "puste/", "raport.TXT", "teksty/", "zażółć gęślą.md"}},
    // Not text: the picture, the file with no extension, JSON.
    {"zd", {}},
    {"da", {}},
    {"do", {}},
    {"x", {}},
    // Inside a folder, the typed folder part kept exactly as typed.
    {"teksty/a", {"teksty/a.txt", "teksty/ab.csv"}},
    {"teksty/", {"teksty/a.txt", "teksty/ab.csv", "teksty/b.txt", "teksty/ąb.txt"}},
    {"teksty/ą", {"teksty/ąb.txt"}},
    {"./teksty//b", {"./teksty//b.txt"}},
    {"puste/", {}},
    {"teksty/../no", {"teksty/../notatki zimowe.txt", "teksty/../notatki.txt"}},
    // Hidden entries only when the name asked for them starts with a dot.
    {".", {".ukryty folder/", ".ukryty.txt"}},
    {".u", {".ukryty folder/", ".ukryty.txt"}},
    {"./", {"./notatki zimowe.txt", "./notatki.txt", "./puste/", "./raport.TXT", "./teksty/", "./zażółć gęślą.md"}},
    {"..", {}},  // no "..", and no hidden entry starts so
    // Folders that cannot be read offer nothing.
    {"brak/", {}},
    {"brak/a", {}},
    {"notatki.txt/", {}},
    {std::string("notatki\0.txt", 12), {}},
#if defined(_WIN32)
    // Windows separates at both, and keeps whichever was typed.
    {"teksty\\a", {"teksty\\a.txt", "teksty\\ab.csv"}},
    {".\\teksty/b", {".\\teksty/b.txt"}},
    {"teksty\\..\\tek", {"teksty\\..\\teksty/"}},
#else
    // A backslash is part of a POSIX name.
    {"teksty\\a", {}},
#endif
};

TEST_F(NameCompletionTest, OffersWholeLinesOfUsableNames) {
  for (const CompletionCase& row : completion_cases) {
    EXPECT_EQ(offered(row.typed), row.offered) << '"' << row.typed << '"';
  }
}

TEST_F(NameCompletionTest, AbsolutePathsKeepTheirFolder) {
  const std::string folder = program_name(folder_);
  const std::string typed = folder + "/teksty/a";
  EXPECT_EQ(offered(typed), (std::vector<std::string>{typed + ".txt", typed + "b.csv"}));
  EXPECT_EQ(offered(folder + "/tek"), (std::vector<std::string>{folder + "/teksty/"}));
}

#if !defined(_WIN32)
// A link to a folder is offered as a folder; a link to a text file as the
// file; a link that points nowhere is neither.
TEST_F(NameCompletionTest, LinksCountAsWhatTheyPointTo) {
  std::filesystem::create_directory_symlink("teksty", "łącze");
  std::filesystem::create_symlink("notatki.txt", "łącze.txt");
  std::filesystem::create_symlink("brak", "łącze-zerwane");
  std::filesystem::create_symlink("łącze-pętla.txt", "łącze-pętla.txt");
  EXPECT_EQ(offered("łą"), (std::vector<std::string>{"łącze.txt", "łącze/"}));
  EXPECT_EQ(offered("łącze/a"), (std::vector<std::string>{"łącze/a.txt", "łącze/ab.csv"}));
}
#endif

// The test is asked about the whole line each name would make, folder
// part included, and a listing stops at its limit, saying so.
TEST_F(NameCompletionTest, AsksTheCallersTestOfWholeLinesAndStopsAtTheLimit) {
  std::vector<std::string> asked;
  const auto accept_all = [&asked](std::string_view name) {
    asked.emplace_back(name);
    return true;
  };
  const files::NamesFound found = files::complete_name("teksty/", accept_all, 1000);
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"teksty/a.txt", "teksty/ab.csv", "teksty/b.txt", "teksty/ąb.txt"}));
  EXPECT_FALSE(found.more);
  const files::NamesFound cut = files::complete_name("teksty/", accept_all, 2);
  EXPECT_EQ(cut.names.size(), 2U);
  EXPECT_TRUE(cut.more);
  EXPECT_TRUE(files::complete_name("teksty/", [](std::string_view) { return false; }, 1000).names.empty());
}

}  // namespace
