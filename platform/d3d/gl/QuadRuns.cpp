#include "platform/d3d/gl/QuadRuns.h"

#include <cstddef>
#include <cstring>

namespace platform::d3d {
namespace {

constexpr int kListQuadVertices = 6;
// Where each quad corner comes from in a strip and in a list: the first corner is one end of
// the edge the two triangles share, the third the other.
constexpr int kStripCorners[4] = {1, 3, 2, 0};
constexpr int kListCorners[4] = {1, 4, 2, 0};

template <std::size_t Size>
bool sameVertex(const unsigned char* bytes, int a, int b) {
  return std::memcmp(bytes + static_cast<std::size_t>(a) * Size,
                     bytes + static_cast<std::size_t>(b) * Size, Size) == 0;
}

bool sameVertex(const unsigned char* bytes, int a, int b, std::size_t size) {
  return std::memcmp(bytes + static_cast<std::size_t>(a) * size,
                     bytes + static_cast<std::size_t>(b) * size, size) == 0;
}

// Whether every six vertices repeat the second and third as the fourth and sixth.
template <class Same>
bool pairedList(int vertices, Same same) {
  for (int first = 0; first < vertices; first += kListQuadVertices) {
    if (!same(first + 3, first + 1) || !same(first + 5, first + 2)) return false;
  }
  return true;
}

template <std::size_t Size>
void copyCorners(const int* corners, int step, int quads, const unsigned char* from,
                 unsigned char* to) {
  for (int q = 0; q < quads; ++q, from += step * Size) {
    for (int c = 0; c < 4; ++c, to += Size) std::memcpy(to, from + corners[c] * Size, Size);
  }
}

void copyCorners(const int* corners, int step, int quads, const unsigned char* from,
                 unsigned char* to, std::size_t size) {
  for (int q = 0; q < quads; ++q, from += step * size) {
    for (int c = 0; c < 4; ++c, to += size) std::memcpy(to, from + corners[c] * size, size);
  }
}

}  // namespace

int quadsInRun(D3DPRIMITIVETYPE type, int vertices, const unsigned char* bytes, int stride) {
  if (type == D3DPT_TRIANGLESTRIP) return vertices == 4 ? 1 : 0;
  if (type != D3DPT_TRIANGLELIST || vertices <= 0 || vertices % kListQuadVertices != 0) return 0;
  bool paired = false;
  // The game's vertex sizes get comparisons of a fixed size, which need no call.
  switch (stride) {
    case 24:
      paired = pairedList(vertices, [bytes](int a, int b) { return sameVertex<24>(bytes, a, b); });
      break;
    case 28:
      paired = pairedList(vertices, [bytes](int a, int b) { return sameVertex<28>(bytes, a, b); });
      break;
    case 32:
      paired = pairedList(vertices, [bytes](int a, int b) { return sameVertex<32>(bytes, a, b); });
      break;
    default: {
      const auto size = static_cast<std::size_t>(stride);
      paired = pairedList(vertices,
                          [bytes, size](int a, int b) { return sameVertex(bytes, a, b, size); });
      break;
    }
  }
  return paired ? vertices / kListQuadVertices : 0;
}

void copyQuads(D3DPRIMITIVETYPE type, int quads, const unsigned char* from, unsigned char* to,
               int stride) {
  const int* corners = type == D3DPT_TRIANGLESTRIP ? kStripCorners : kListCorners;
  const int step = type == D3DPT_TRIANGLESTRIP ? 4 : kListQuadVertices;
  // The game's vertex sizes get copies of a fixed size, which need no call.
  switch (stride) {
    case 24:
      copyCorners<24>(corners, step, quads, from, to);
      break;
    case 28:
      copyCorners<28>(corners, step, quads, from, to);
      break;
    case 32:
      copyCorners<32>(corners, step, quads, from, to);
      break;
    default:
      copyCorners(corners, step, quads, from, to, static_cast<std::size_t>(stride));
      break;
  }
}

void indexQuads(GLushort* out, int quads, int first) {
  for (int q = 0; q < quads; ++q, out += 6) {
    const auto at = [first, q](int corner) {
      return static_cast<GLushort>(first + 4 * q + corner);
    };
    out[0] = at(0);
    out[1] = at(1);
    out[2] = at(2);
    out[3] = at(0);
    out[4] = at(2);
    out[5] = at(3);
  }
}

}  // namespace platform::d3d
