// Telling rectangles apart from other triangles, and the order their corners are kept in.
#include <gtest/gtest.h>

#include <vector>

#include "platform/d3d/gl/QuadRuns.h"

namespace d3dtest {
namespace {

using platform::d3d::copyQuads;
using platform::d3d::indexQuads;
using platform::d3d::quadsInRun;

// Vertices told apart by their one field; a rectangle's corners are 1, 2, 3, 4 going round.
struct Vertex {
  int corner;
};

const unsigned char* bytes(const std::vector<Vertex>& v) {
  return reinterpret_cast<const unsigned char*>(v.data());
}

TEST(QuadRuns, OnlyStripsOfFourAndListsOfSharedPairsAreQuads) {
  struct Case {
    const char* name;
    D3DPRIMITIVETYPE type;
    std::vector<Vertex> vertices;
    int quads;
  };
  const Case cases[] = {
      {"strip of four", D3DPT_TRIANGLESTRIP, {{1}, {2}, {4}, {3}}, 1},
      {"longer strip", D3DPT_TRIANGLESTRIP, {{1}, {2}, {4}, {3}, {5}, {6}}, 0},
      {"fan of four", D3DPT_TRIANGLEFAN, {{1}, {2}, {3}, {4}}, 0},
      {"list pair", D3DPT_TRIANGLELIST, {{1}, {2}, {4}, {2}, {3}, {4}}, 1},
      {"two list pairs",
       D3DPT_TRIANGLELIST,
       {{1}, {2}, {4}, {2}, {3}, {4}, {5}, {6}, {8}, {6}, {7}, {8}},
       2},
      {"second pair apart",
       D3DPT_TRIANGLELIST,
       {{1}, {2}, {4}, {2}, {3}, {4}, {5}, {6}, {8}, {9}, {7}, {8}},
       0},
      {"pair sharing another edge", D3DPT_TRIANGLELIST, {{1}, {2}, {4}, {4}, {3}, {2}}, 0},
      {"one triangle", D3DPT_TRIANGLELIST, {{1}, {2}, {3}}, 0},
      {"lines", D3DPT_LINELIST, {{1}, {2}, {4}, {2}, {3}, {4}}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        quadsInRun(c.type, static_cast<int>(c.vertices.size()), bytes(c.vertices), sizeof(Vertex)),
        c.quads)
        << c.name;
  }
}

// Kept from one end of the shared edge (corner 2) round to the other (corner 4) and on, so that
// the quad's split (q0, q1, q2), (q0, q2, q3) gives back the two triangles drawn.
TEST(QuadRuns, CornersAreKeptFromOneEndOfTheSharedEdge) {
  const std::vector<Vertex> strip = {{1}, {2}, {4}, {3}};
  const std::vector<Vertex> list = {{1}, {2}, {4}, {2}, {3}, {4}, {5}, {6}, {8}, {6}, {7}, {8}};
  std::vector<Vertex> out(8);
  copyQuads(D3DPT_TRIANGLESTRIP, 1, bytes(strip), reinterpret_cast<unsigned char*>(out.data()),
            sizeof(Vertex));
  EXPECT_EQ((std::vector<int>{out[0].corner, out[1].corner, out[2].corner, out[3].corner}),
            (std::vector<int>{2, 3, 4, 1}));
  copyQuads(D3DPT_TRIANGLELIST, 2, bytes(list), reinterpret_cast<unsigned char*>(out.data()),
            sizeof(Vertex));
  std::vector<int> corners;
  for (const Vertex& v : out) corners.push_back(v.corner);
  EXPECT_EQ(corners, (std::vector<int>{2, 3, 4, 1, 6, 7, 8, 5}));

  GLushort indices[12];
  indexQuads(indices, 2, 10);
  EXPECT_EQ(std::vector<GLushort>(indices, indices + 12),
            (std::vector<GLushort>{10, 11, 12, 10, 12, 13, 14, 15, 16, 14, 16, 17}));
}

}  // namespace
}  // namespace d3dtest
