#include "platform/d3d/gl/QuadRuns.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace platform::d3d {
namespace {

constexpr int kListQuadVertices = 6;
// Where each quad corner comes from in a strip and in a list: the first corner is one end of
// the edge the two triangles share, the third the other.
constexpr int kStripCorners[4] = {1, 3, 2, 0};
constexpr int kListCorners[4] = {1, 4, 2, 0};

// Calls work with the vertex size: the game's sizes as constants, so that the copies and
// comparisons of a vertex need no call, any other as it is.
template <class Work>
void withVertexSize(int stride, Work work) {
  switch (stride) {
    case 24:
      work(std::integral_constant<std::size_t, 24>{});
      break;
    case 28:
      work(std::integral_constant<std::size_t, 28>{});
      break;
    case 32:
      work(std::integral_constant<std::size_t, 32>{});
      break;
    default:
      work(static_cast<std::size_t>(stride));
      break;
  }
}

}  // namespace

int quadsInRun(D3DPRIMITIVETYPE type, int vertices, const unsigned char* bytes, int stride) {
  if (type == D3DPT_TRIANGLESTRIP) return vertices == 4 ? 1 : 0;
  if (type != D3DPT_TRIANGLELIST || vertices <= 0 || vertices % kListQuadVertices != 0) return 0;
  bool paired = true;
  withVertexSize(stride, [&](auto size) {
    const auto same = [&](int a, int b) {
      return std::memcmp(bytes + a * size, bytes + b * size, size) == 0;
    };
    // Every six vertices repeat the second and third as the fourth and sixth.
    for (int first = 0; first < vertices && paired; first += kListQuadVertices)
      paired = same(first + 3, first + 1) && same(first + 5, first + 2);
  });
  return paired ? vertices / kListQuadVertices : 0;
}

void copyQuads(D3DPRIMITIVETYPE type, int quads, const unsigned char* from, unsigned char* to,
               int stride) {
  const int* corners = type == D3DPT_TRIANGLESTRIP ? kStripCorners : kListCorners;
  const int step = type == D3DPT_TRIANGLESTRIP ? 4 : kListQuadVertices;
  withVertexSize(stride, [&](auto size) {
    for (int q = 0; q < quads; ++q, from += step * size) {
      for (int c = 0; c < 4; ++c, to += size) std::memcpy(to, from + corners[c] * size, size);
    }
  });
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
