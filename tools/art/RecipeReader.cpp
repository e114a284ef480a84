/*
 * Turns recipe text into numbered word lists, then gives checked access to single words, so that a
 * bad argument is reported with its line.
 */
#include "tools/art/RecipeReader.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace art {

std::vector<RecipeLine> readRecipe(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<RecipeLine> lines;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    // Blank and comment lines count too, so numbers match the file.
    ++number;
    RecipeLine line{number, {}};
    std::size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        // A "#" before a hex digit starts a word such as "#ff8800", so a comment needs a blank or
        // other non-hex character after it.
        ++i;
      } else if (c == '#' && (i + 1 >= text.size() || !std::isxdigit(text[i + 1]))) {
        break;
      } else if (c == '"') {
        // Quotes count only at the start of a word; "" gives an empty word.
        const std::size_t end = text.find('"', i + 1);
        if (end == std::string::npos) {
          throw std::runtime_error(path + ":" + std::to_string(number) + ": unclosed quote");
        }
        line.words.push_back(text.substr(i + 1, end - i - 1));
        i = end + 1;
      } else {
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r') {
          ++end;
        }
        line.words.push_back(text.substr(i, end - i));
        i = end;
      }
    }
    if (!line.words.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

const std::string& word(const RecipeLine& line, std::size_t index) {
  if (index >= line.words.size()) {
    throw std::runtime_error("line " + std::to_string(line.number) + ": missing argument");
  }
  return line.words[index];
}

double number(const RecipeLine& line, std::size_t index) {
  const std::string& w = word(line, index);
  char* end = nullptr;
  const double v = std::strtod(w.c_str(), &end);
  // The first test refuses text without a leading number, the empty word included; the second
  // refuses leftovers, as in "12px".
  if (end == w.c_str() || *end != 0) {
    throw std::runtime_error("line " + std::to_string(line.number) + ": not a number: " + w);
  }
  return v;
}

}  // namespace art
