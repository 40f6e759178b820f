#pragma once
// Scenario files: one command per line, words split on spaces, "double quotes" around a text with spaces,
// '#' outside quotes starts a comment.
#include <optional>
#include <string>
#include <vector>

namespace patrol::sim {

struct Word {
  std::string text;
  bool quoted = false;
};

struct Command {
  std::string file;
  int line = 0;
  std::string source;  // the line as written, without its comment
  std::vector<Word> words;

  const std::string& word(size_t i) const { return words[i].text; }
  size_t size() const { return words.size(); }
};

struct ParseError {
  std::string file;
  int line;
  std::string message;
};

// Splits one line into words; an unterminated quote is an error.
std::optional<std::vector<Word>> SplitWords(const std::string& line, std::string& error, std::string& source);

struct Scenario {
  std::vector<Command> commands;
  std::vector<ParseError> errors;
};

Scenario ParseScenario(const std::string& file, const std::string& text);

}  // namespace patrol::sim
