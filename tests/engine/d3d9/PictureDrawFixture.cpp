/*
 * Turns the text arguments of recorded draws and transforms back into numbers a test can compare,
 * and builds the pieces of a laid-out picture.
 */
#include "tests/engine/d3d9/PictureDrawFixture.h"

#include <sstream>
#include <utility>

namespace d3d9test::picturedraw {

namespace {

double numberOf(const std::string& token) {
  // Colours come as hexadecimal; a double holds 32 bits exactly.
  if (token.rfind("0x", 0) == 0) return static_cast<double>(std::stoul(token, nullptr, 16));
  return std::stod(token);
}

}  // namespace

std::vector<Vertex> verticesOf(const platform::d3d::RecordedCall& draw) {
  std::vector<Vertex> vertices;
  const std::string& text = draw.arguments.at(2);
  std::string token;
  for (const char c : text) {
    if (c == '(') {
      vertices.emplace_back();
    } else if (c == ' ' || c == ')') {
      // Either character ends a number. An empty token, as between two vertices, adds nothing.
      if (!token.empty() && !vertices.empty()) vertices.back().push_back(numberOf(token));
      token.clear();
    } else if (c != '[' && c != ']') {
      token += c;
    }
  }
  return vertices;
}

std::vector<double> matrixOf(const platform::d3d::RecordedCall& transform) {
  std::string text = transform.arguments.at(1);
  // With the brackets blanked, stream extraction can split the values on spaces.
  for (char& c : text)
    if (c == '[' || c == ']') c = ' ';
  std::istringstream in(text);
  std::vector<double> values;
  std::string token;
  while (in >> token) values.push_back(numberOf(token));
  return values;
}

spliceRecord piece(float x1, float y1, float x2, float y2, std::int32_t texture, float u, float v) {
  return {x1, y1, x2, y2, texture, u, v};
}

}  // namespace d3d9test::picturedraw
