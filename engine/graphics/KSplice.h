// Splicing of pictures larger than one texture: where each piece of a picture goes in a set of
// 512 x 512 textures (fixed layouts for 800 x 600 and 1024 x 768, a guillotine packer with
// one-pixel border copies for other sizes), and the walk that covers a picture once with pieces
// whose records may overlap. Every renderer's upload and drawing uses the same records.
#pragma once

#include <cstdint>

// One piece: a source rectangle of the picture and where it lies in which texture. A layout list
// ends at the first record whose x2 is not greater than its x1, or after kMaxSpliceRecords.
struct spliceRecord {
  float x1;
  float y1;
  float x2;
  float y2;
  std::int32_t texture;
  float tx;
  float ty;
};
static_assert(sizeof(spliceRecord) == 28);

constexpr std::int32_t kMaxSpliceRecords = 32;
constexpr std::int32_t kMaxSpliceTextures = 32;
constexpr std::int32_t kSpliceTextureSize = 512;

// Fills out (room for kMaxSpliceRecords) with the records of a width x height picture; returns
// their count, at least 1. A picture that cannot be packed becomes one piece in texture 0.
std::int32_t splitTexture(std::int32_t width, std::int32_t height, spliceRecord* out);

// Writes tiles (in record form, room for kMaxSpliceRecords) that cover every pixel the records
// cover exactly once; returns their count.
std::int32_t makeSpliceTiles(const spliceRecord* records, std::int32_t count, std::int32_t width,
                             std::int32_t height, spliceRecord* out);

// Why the last packing attempt failed ("" when none did); kept for diagnostics only.
const char* spliceLastError();

// Walks the pieces of the source rectangle (x1, y1, x2, y2) in row bands, skipping texture rows
// an earlier piece of the same record already covered; a row or pass that does not move forward
// ends it. visit(index, x, y, u, v, w, h, skip) is
// called for each piece to draw: the record index, the picture position (x, y), the texel
// position (u, v) of that point, the piece's width and height from there, and the rows to skip
// at its top.
template <class Visit>
void walkSplicePieces(const spliceRecord* records, std::int32_t count, float x1, float y1, float x2,
                      float y2, Visit&& visit) {
  if (count > kMaxSpliceRecords) count = kMaxSpliceRecords;
  float drawnTo[kMaxSpliceRecords] = {};
  if (!(y2 > y1)) return;
  float y = y1;
  while (y < y2) {
    float bandHeight = (y2 - y1) + 1.0f;
    float x = x1;
    bool found = true;
    while (found && x < x2) {
      found = false;
      const float passStart = x;
      for (std::int32_t i = 0; i < count; ++i) {
        const spliceRecord& r = records[i];
        if (!(r.x1 <= x && x < r.x2 && r.y1 <= y && y < r.y2)) continue;
        const float u = x - r.x1 + r.tx;
        const float v = y - r.y1 + r.ty;
        const float w = (r.x2 < x2 ? r.x2 : x2) - x;
        const float h = (r.y2 < y2 ? r.y2 : y2) - y;
        if (drawnTo[i] < v + h) {
          const float skip = drawnTo[i] <= v ? 0.0f : drawnTo[i] - v;
          if (w > 0) visit(i, x, y, u, v, w, h, skip);
          drawnTo[i] = v + h;
        }
        x += w;
        if (h < bandHeight) bandHeight = h;
        if (w > 0) found = true;
      }
      // A pass or a band that does not move forward (coordinates too large for the steps)
      // ends the walk.
      if (found && !(x > passStart)) return;
    }
    if (!(y + bandHeight > y)) return;
    y += bandHeight;
  }
}
