// The splitter's fixed layouts and packer, and the tiles that cover a spliced picture once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/graphics/KSplice.h"

namespace {

// Checks how a large picture is cut into pieces for 512 x 512 textures. splitTexture fills the
// caller's array with records, each a picture rectangle, a texture index and a position in that
// texture, and returns their number. Records may overlap in the picture, so makeSpliceTiles turns
// them into tiles for drawing that do not. Known layouts are compared record by record through
// Rec; other sizes are checked by replaying the records and tiles pixel by pixel.
struct Rec {
  float x1, y1, x2, y2;
  int texture;
  float tx, ty;
};

std::vector<Rec> asRecs(const spliceRecord* r, int n) {
  std::vector<Rec> out;
  for (int i = 0; i < n; ++i)
    out.push_back({r[i].x1, r[i].y1, r[i].x2, r[i].y2, r[i].texture, r[i].tx, r[i].ty});
  return out;
}

// Exact float comparison is enough here, as the expected coordinates are whole numbers. The vector
// comparison finds this operator through the namespace of Rec.
bool operator==(const Rec& a, const Rec& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.texture == b.texture &&
         a.tx == b.tx && a.ty == b.ty;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Rec.
void PrintTo(const Rec& r, std::ostream* os) {
  *os << "(" << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2 << " t" << r.texture << " @"
      << r.tx << "," << r.ty << ")";
}

// Counts how often each picture pixel is covered by the tiles; every pixel must be covered once.
void expectCoveredOnce(const spliceRecord* tiles, int n, int width, int height) {
  // Right and bottom edges are exclusive: a tile from 0 to 512 hits columns 0 to 511, and a
  // neighbour starting at 512 adds no second hit.
  std::vector<int> hits(static_cast<size_t>(width) * height, 0);
  for (int i = 0; i < n; ++i)
    for (int y = static_cast<int>(tiles[i].y1); y < static_cast<int>(tiles[i].y2); ++y)
      for (int x = static_cast<int>(tiles[i].x1); x < static_cast<int>(tiles[i].x2); ++x)
        ++hits[static_cast<size_t>(y) * width + x];
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (hits[static_cast<size_t>(y) * width + x] != 1)
        FAIL() << "pixel " << x << "," << y << " is covered "
               << hits[static_cast<size_t>(y) * width + x] << " times";
}

// Every picture pixel must be copied into some texture by the records, and every texel written
// by two records must carry the same picture pixel.
void expectConsistentRecords(const spliceRecord* r, int n, int width, int height) {
  std::vector<int> covered(static_cast<size_t>(width) * height, 0);
  int textures = 0;
  for (int i = 0; i < n; ++i) {
    // The indexes are checked before anything else because the highest one sizes the texel buffer
    // below and each one is used to address it.
    ASSERT_GE(r[i].texture, 0);
    ASSERT_LT(r[i].texture, kMaxSpliceTextures);
    textures = std::max(textures, r[i].texture + 1);
  }
  // -1 marks a texel nobody has written; 0 cannot, as it is the number of the top left pixel.
  std::vector<int> texel(static_cast<size_t>(textures) * 512 * 512, -1);
  for (int i = 0; i < n; ++i) {
    for (int y = static_cast<int>(r[i].y1); y < static_cast<int>(r[i].y2); ++y)
      for (int x = static_cast<int>(r[i].x1); x < static_cast<int>(r[i].x2); ++x) {
        // The offset inside the record is added to its place in the texture: for {511, 0, 800,
        // 422, 1, 0, 90}, pixel (516, 10) goes to texel (5, 100).
        const int u = x - static_cast<int>(r[i].x1) + static_cast<int>(r[i].tx);
        const int v = y - static_cast<int>(r[i].y1) + static_cast<int>(r[i].ty);
        // Without this stop, a column past 511 would count as a texel of the next row, and a row
        // past 511 as one of the next texture.
        if (u >= 512 || v >= 512) FAIL() << "record " << i << " leaves its texture";
        int& t = texel[(static_cast<size_t>(r[i].texture) * 512 + v) * 512 + u];
        const int pixel = y * width + x;
        if (t != -1 && t != pixel)
          FAIL() << "record " << i << " overwrites texel " << u << "," << v;
        t = pixel;
        // Set, not counted: neighbouring records may both copy a border pixel.
        covered[static_cast<size_t>(pixel)] = 1;
      }
  }
  for (size_t i = 0; i < covered.size(); ++i)
    if (covered[i] != 1) FAIL() << "pixel " << i << " is in no texture";
}

TEST(SplitTexture, LayoutsOfKnownSizes) {
  // Pieces can repeat border pixels. In the 600 x 400 layout the 89 columns from 511 fill texels 0
  // to 88, and the last record puts column 599 once more at texel 89.
  const struct {
    int width, height;
    std::vector<Rec> expected;
  } cases[] = {
      {800,
       600,
       {{0, 0, 512, 512, 0, 0, 0},
        {0, 511, 512, 600, 1, 0, 0},
        {511, 0, 800, 422, 1, 0, 90},
        {511, 421, 733, 600, 1, 290, 91},
        {511, 421, 733, 422, 1, 290, 90},
        {732, 421, 800, 600, 1, 290, 272},
        {732, 421, 800, 422, 1, 290, 271}}},
      {1024,
       768,
       {{0, 0, 512, 512, 0, 0, 0},
        {512, 0, 1024, 512, 1, 0, 0},
        {0, 512, 512, 768, 2, 0, 0},
        {512, 512, 1024, 768, 3, 0, 0}}},
      // The packer starts again with two textures.
      {600,
       400,
       {{0, 0, 512, 400, 1, 0, 0},
        {0, 399, 512, 400, 1, 0, 400},
        {511, 0, 600, 400, 0, 0, 0},
        {511, 399, 600, 400, 0, 0, 400},
        {599, 0, 600, 400, 0, 89, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    spliceRecord out[kMaxSpliceRecords];
    const int n = splitTexture(c.width, c.height, out);
    EXPECT_EQ(asRecs(out, n), c.expected);
  }
}

TEST(SplitTexture, PackedLayoutsCoverThePictureWithoutClashingTexels) {
  const struct {
    int width, height;
  } sizes[] = {{1024, 600}, {600, 400}, {100, 50}, {512, 512}, {700, 300}, {1, 1}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    spliceRecord out[kMaxSpliceRecords];
    const int n = splitTexture(size.width, size.height, out);
    ASSERT_GE(n, 1);
    expectConsistentRecords(out, n, size.width, size.height);
    spliceRecord tiles[kMaxSpliceRecords];
    const int t = makeSpliceTiles(out, n, size.width, size.height, tiles);
    expectCoveredOnce(tiles, t, size.width, size.height);
  }
  spliceRecord out[kMaxSpliceRecords];
  EXPECT_GT(splitTexture(1024, 600, out), 1);
}

TEST(SplitTexture, PictureTooLargeForThePoolsIsOnePiece) {
  spliceRecord out[kMaxSpliceRecords];
  const int n = splitTexture(5000, 5000, out);
  const std::vector<Rec> expected = {{0, 0, 5000, 5000, 0, 0, 0}};
  EXPECT_EQ(asRecs(out, n), expected);
  // The count alone does not show the failure, since one record still comes back; the error text
  // does.
  EXPECT_STRNE(spliceLastError(), "");
}

TEST(MakeSpliceTiles, The800x600LayoutGivesFiveTiles) {
  spliceRecord records[kMaxSpliceRecords];
  const int n = splitTexture(800, 600, records);
  spliceRecord tiles[kMaxSpliceRecords];
  const int t = makeSpliceTiles(records, n, 800, 600, tiles);
  // Seven records become five tiles: the two one-row copies go, and shared borders are trimmed.
  // Cutting column 511 from {511, 0, 800, 422, 1, 0, 90} moves both its left edge and its texture
  // x by one, giving 512 and 1.
  const std::vector<Rec> expected = {{0, 0, 512, 512, 0, 0, 0},
                                     {512, 0, 800, 422, 1, 1, 90},
                                     {512, 422, 733, 600, 1, 291, 92},
                                     {733, 422, 800, 600, 1, 291, 273},
                                     {0, 512, 512, 600, 1, 0, 1}};
  EXPECT_EQ(asRecs(tiles, t), expected);
  expectCoveredOnce(tiles, t, 800, 600);
  // A picture without height yields no tiles, even though the records are valid.
  EXPECT_EQ(makeSpliceTiles(records, n, 800, 0, tiles), 0);
}

}  // namespace
