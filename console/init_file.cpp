// This file implements the check of the line editor's init file.
#include "console/init_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <utility>

namespace console {
namespace {

// Deeper nesting than this is taken for a loop: no one's settings are
// spread over so many files, and the editor's reading must stay within
// the stack.
constexpr std::size_t deepest_nesting = 32;

using Environment = std::function<const char*(const char*)>;

// A leading "~/" stands for the home folder, as the editor reads it.
std::string expand_home(std::string name, const Environment& environment) {
  if (name == "~" || name.starts_with("~/")) {
    const char* home = environment("HOME");
    if (home != nullptr) name.replace(0, 1, home);
  }
  return name;
}

// The file an "$include" line names, or nothing when the line is none.
// The directive's name is matched regardless of letter case; the name
// runs from the first non-blank character after it to the end of the line.
bool included_name(std::string_view line, std::string& name) {
  std::size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  constexpr std::string_view directive = "$include";
  if (line.size() - at < directive.size()) return false;
  for (std::size_t index = 0; index < directive.size(); ++index) {
    if (std::tolower(static_cast<unsigned char>(line[at + index])) != directive[index]) return false;
  }
  at += directive.size();
  if (at < line.size() && line[at] != ' ' && line[at] != '\t') return false;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  name.assign(line.substr(at));
  return true;
}

struct Identity {
  dev_t device;
  ino_t inode;
  bool operator==(const Identity&) const = default;
};

struct Reading {
  struct Open {
    std::string name;
    Identity identity;
  };
  std::vector<Open> open;  // the files being read, outermost first
  std::vector<LoopingInclude> loops;
  const std::function<void(const std::string&)>& setting;
  const Environment& environment;

  void read(const std::string& name) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) return;
    std::ifstream file(name, std::ios::binary);
    if (!file) return;
    open.push_back({name, {status.st_dev, status.st_ino}});
    std::string line;
    std::size_t number = 0;
    while (std::getline(file, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::string included;
      if (!included_name(line, included)) {
        setting(line);
        continue;
      }
      const std::string expanded = expand_home(included, environment);
      struct stat target {};
      if (::stat(expanded.c_str(), &target) != 0) continue;  // nothing to read, as for the editor
      const Identity identity{target.st_dev, target.st_ino};
      bool loops_back = open.size() >= deepest_nesting;
      for (const Open& reading : open) loops_back = loops_back || reading.identity == identity;
      if (loops_back) {
        loops.push_back({name, number, expanded});
        continue;
      }
      read(expanded);
    }
    open.pop_back();
  }
};

}  // namespace

std::string init_file_name(const Environment& environment) {
  if (const char* named = environment("INPUTRC"); named != nullptr && *named != '\0') return expand_home(named, environment);
  const std::string own = expand_home("~/.inputrc", environment);
  if (::access(own.c_str(), R_OK) == 0) return own;
  return "/etc/inputrc";
}

std::vector<LoopingInclude> read_settings(const std::string& file, const std::function<void(const std::string&)>& setting,
                                          const Environment& environment) {
  Reading reading{{}, {}, setting, environment};
  reading.read(file);
  return std::move(reading.loops);
}

}  // namespace console
