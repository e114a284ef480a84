// Splits a recipe file into commands: one command a line, words separated by blanks, "quoted
// text" as one word, "#" to the end of a line a comment.
#pragma once

#include <string>
#include <vector>

namespace art {

struct RecipeLine {
  int number = 0;
  std::vector<std::string> words;
};

// Throws std::runtime_error when the file cannot be read or a quote is not closed.
std::vector<RecipeLine> readRecipe(const std::string& path);

// The word as a number; throws naming the line when it is not one.
double number(const RecipeLine& line, std::size_t index);
const std::string& word(const RecipeLine& line, std::size_t index);

}  // namespace art
