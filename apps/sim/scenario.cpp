/*
 * Turns the text of a scenario into commands and parse errors. ParseScenario hands each line to
 * SplitWords; a line that cannot be split becomes an error and reading goes on, so one pass finds
 * every bad line. Blank and comment lines give no command but still advance the line number.
 */
#include "apps/sim/scenario.h"

#include <sstream>

namespace patrol::sim {

std::optional<std::vector<Word>> SplitWords(const std::string& line, std::string& error, std::string& source) {
  std::vector<Word> words;
  size_t i = 0;
  size_t end = line.size();
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Reached only at the start of a word, so the '#' in Class#2 stays part of that word.
    if (c == '#') {
      end = i;
      break;
    }
    Word w;
    if (c == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char q = line[i++];
        if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          w.text += line[i++];
        } else if (q == '"') {
          closed = true;
          break;
        } else {
          w.text += q;
        }
      }
      if (!closed) {
        error = "unterminated quoted text";
        return std::nullopt;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w.text += line[i++];
    }
    // An empty pair of quotes still adds a word, so it counts as an argument.
    words.push_back(std::move(w));
  }
  source = line.substr(0, end);
  while (!source.empty() && (source.back() == ' ' || source.back() == '\t' || source.back() == '\r')) source.pop_back();
  return words;
}

Scenario ParseScenario(const std::string& file, const std::string& text) {
  Scenario s;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string error, source;
    auto words = SplitWords(line, error, source);
    if (!words) {
      s.errors.push_back({file, number, error});
      continue;
    }
    if (words->empty()) continue;
    s.commands.push_back(Command{file, number, source, std::move(*words)});
  }
  return s;
}

}  // namespace patrol::sim
