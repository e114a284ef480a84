#include "tests/engine/d3d9/PictureDrawFixture.h"

#include <sstream>
#include <utility>

#include "platform/d3d/D3DSeams.h"

namespace d3d9test::picturedraw {

namespace {

double numberOf(const std::string& token) {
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

void PictureDraw::open() {
  // Textures of any shape, as the pieces are laid out.
  D3DCAPS9 caps{};
  caps.DeviceType = D3DDEVTYPE_HAL;
  caps.MaxTextureWidth = caps.MaxTextureHeight = 8192;
  caps.VertexProcessingCaps = 1;
  platform::d3d::d3dSeams().caps = caps;
  ASSERT_TRUE(create());
  clearCalls();
  log.clear();
}

void PictureDraw::make(DrawnPicture& picture, std::int32_t width, std::int32_t height,
                       std::uint32_t pixel, std::vector<spliceRecord> pieces) {
  make(picture, width, height,
       std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, pixel),
       std::move(pieces));
}

void PictureDraw::make(DrawnPicture& picture, std::int32_t width, std::int32_t height,
                       const std::vector<std::uint32_t>& pixels, std::vector<spliceRecord> pieces) {
  if (!pieces.empty()) pieces.push_back({});
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), width, height, true, true,
                                            pieces.empty() ? 0 : 1,
                                            pieces.empty() ? nullptr : pieces.data()));
  clearCalls();
}

std::vector<std::vector<Vertex>> PictureDraw::draws() {
  std::vector<std::vector<Vertex>> found;
  for (const platform::d3d::RecordedCall& call : calls("DrawPrimitiveUP"))
    found.push_back(verticesOf(call));
  return found;
}

std::size_t PictureDraw::count(const std::string& method) { return calls(method).size(); }

}  // namespace d3d9test::picturedraw
