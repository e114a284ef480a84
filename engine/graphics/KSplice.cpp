/*
 * Decides which rectangle of a picture goes where in a set of 512 x 512 textures. Two picture
 * sizes use fixed tables; the others go through packPicture, which keeps one tree of source
 * regions and one of texture regions in static pools and cuts whichever leaf is too large until a
 * pair has equal size. placeSource then records the piece and its border copies. When a cut or
 * placement fails, packing starts again from nothing with one more texture. makeSpliceTiles later
 * turns such overlapping records into tiles that do not overlap.
 */
#include "engine/graphics/KSplice.h"

#include <cstring>

namespace {

constexpr std::int32_t kSourceRegions = 64;
constexpr std::int32_t kTextureRegions = 96;

// Neighbouring pieces share one source row or column, such as column 511. The two records one
// pixel high repeat row 421 directly above the pieces that start with it: the copy at ty 90
// borders the piece at ty 91.
constexpr spliceRecord kLayout800x600[] = {
    {0, 0, 512, 512, 0, 0, 0},         {0, 511, 512, 600, 1, 0, 0},
    {511, 0, 800, 422, 1, 0, 90},      {511, 421, 733, 600, 1, 290, 91},
    {511, 421, 733, 422, 1, 290, 90},  {732, 421, 800, 600, 1, 290, 272},
    {732, 421, 800, 422, 1, 290, 271},
};

// Here the pieces meet without overlap and each lies at the origin of its own texture.
constexpr spliceRecord kLayout1024x768[] = {
    {0, 0, 512, 512, 0, 0, 0},
    {512, 0, 1024, 512, 1, 0, 0},
    {0, 512, 512, 768, 2, 0, 0},
    {512, 512, 1024, 768, 3, 0, 0},
};

// A rectangle of the picture still to be placed; a set border flag asks for a one-pixel copy of
// that edge beside the piece so that filtering across the join shows no seam.
struct SourceRegion {
  bool split;
  // Indices of the two children in the same pool, meaningful only while split is true; the same
  // holds for TextureRegion.
  std::int32_t first;
  std::int32_t second;
  std::int32_t x1, y1, x2, y2;
  bool placed;
  bool top, bottom, left, right;
};

// A rectangle of one texture, with x2 and y2 exclusive. A leaf is free until a piece takes it; a
// split region is no longer offered, only its children are.
struct TextureRegion {
  bool split;
  std::int32_t first;
  std::int32_t second;
  std::int32_t x1, y1, x2, y2;
  std::int32_t texture;
  bool used;
};

struct SpliceTexture {
  bool inUse;
  std::int32_t root;
};

// The packer's pools; process-wide like the upload that uses them (one thread at a time).
struct SplicePools {
  SourceRegion sources[kSourceRegions];
  std::int32_t sourceCount;
  TextureRegion regions[kTextureRegions];
  std::int32_t regionCount;
  SpliceTexture textures[kMaxSpliceTextures];
  std::int32_t textureCount;
  spliceRecord records[kMaxSpliceRecords];
  std::int32_t recordCount;
};

// One static instance, so a reference stays valid across resetSplicePools, but each packing
// overwrites the records of the one before. splitTexture therefore copies them out.
SplicePools& pools() {
  static SplicePools p{};
  return p;
}

const char*& lastError() {
  static const char* text = "";
  return text;
}

// Clearing by bytes works because the pools hold only plain numbers, flags and arrays of them; a
// member with a constructor would rule it out. The error text lives outside the pools and
// survives.
void resetSplicePools() { std::memset(&pools(), 0, sizeof(SplicePools)); }

void makeRootSource(std::int32_t width, std::int32_t height) {
  SplicePools& p = pools();
  // All four border flags start set, so the picture's outer edges get copies too wherever the
  // texture has room for them.
  p.sources[0] = {false, 0, 0, 0, 0, width, height, false, true, true, true, true};
  p.sourceCount = 1;
}

// Each texture also uses up one texture region as its root, so either pool can be the one that
// runs out.
bool addSpliceTexture() {
  SplicePools& p = pools();
  if (p.textureCount < kMaxSpliceTextures && p.regionCount < kTextureRegions) {
    const std::int32_t index = p.regionCount++;
    p.regions[index] = {false,          0,    0, 0, 0, kSpliceTextureSize, kSpliceTextureSize,
                        p.textureCount, false};
    p.textures[p.textureCount++] = {true, index};
    return true;
  }
  lastError() = p.textureCount >= kMaxSpliceTextures ? "Out of Textures" : "Out of Nodes";
  return false;
}

// The free texture region at least as large as every earlier one in both directions; a later
// region of equal size wins. -1 when none is free.
std::int32_t findLargestFreeRegion() {
  const SplicePools& p = pools();
  std::int32_t best = -1;
  std::int32_t bestWidth = 0;
  std::int32_t bestHeight = 0;
  for (std::int32_t i = 0; i < p.regionCount; ++i) {
    const TextureRegion& r = p.regions[i];
    if (r.split || r.used) continue;
    const std::int32_t w = r.x2 - r.x1;
    const std::int32_t h = r.y2 - r.y1;
    if (w >= bestWidth && h >= bestHeight) {
      best = i;
      bestWidth = w;
      bestHeight = h;
    }
  }
  return best;
}

// Cuts a source region so that its first child is w wide or h high. The children overlap by one
// pixel, which the first child's border copy then duplicates.
bool splitSourceNode(std::int32_t index, std::int32_t w, std::int32_t h) {
  SplicePools& p = pools();
  if (index < 0 || index >= p.sourceCount || p.sources[index].split) {
    lastError() = "NULL Node Pointer";
    return false;
  }
  // Room for both children is checked before anything is written, so a failed cut leaves the tree
  // as it was.
  if (p.sourceCount + 2 > kSourceRegions) {
    lastError() = "Out of Nodes";
    return false;
  }
  SourceRegion& s = p.sources[index];
  const std::int32_t a = p.sourceCount++;
  const std::int32_t b = p.sourceCount++;
  s.split = true;
  s.first = a;
  s.second = b;
  SourceRegion& first = p.sources[a];
  SourceRegion& second = p.sources[b];
  first = s;
  second = s;
  first.split = second.split = false;
  first.placed = second.placed = false;
  first.first = first.second = second.first = second.second = 0;
  // The cut goes across the direction with more left over. For a 900 x 600 region and a 512 x 512
  // target, 388 is more than 88, so the first child spans x 0 to 512 and the second 511 to 900.
  if ((s.x2 - s.x1 - w) > (s.y2 - s.y1 - h)) {
    first.x2 = s.x1 + w;
    first.right = true;
    second.x1 = s.x1 + w - 1;
    second.left = false;
    // The shared column is given up when it would make the rest wider than a texture: of 1024
    // columns, 511 to 1024 would be 513 wide, so the second child starts at 512.
    if (second.x2 - second.x1 > kSpliceTextureSize) second.x1 += 1;
  } else {
    first.y2 = s.y1 + h;
    first.bottom = true;
    second.y1 = s.y1 + h - 1;
    second.top = false;
    if (second.y2 - second.y1 > kSpliceTextureSize) second.y1 += 1;
  }
  return true;
}

// Cuts a texture region so that its first child is w x h in one direction, leaving one empty texel
// between the children.
bool splitTextureNode(std::int32_t index, std::int32_t w, std::int32_t h) {
  SplicePools& p = pools();
  if (index < 0 || index >= p.regionCount || p.regions[index].split) {
    lastError() = "NULL Node Pointer";
    return false;
  }
  if (p.regionCount + 2 > kTextureRegions) {
    lastError() = "Out of Nodes";
    return false;
  }
  TextureRegion& t = p.regions[index];
  const std::int32_t a = p.regionCount++;
  const std::int32_t b = p.regionCount++;
  t.split = true;
  t.first = a;
  t.second = b;
  TextureRegion& first = p.regions[a];
  TextureRegion& second = p.regions[b];
  first = {false, 0, 0, t.x1, t.y1, t.x2, t.y2, t.texture, false};
  second = first;
  if ((t.x2 - t.x1 - w) > (t.y2 - t.y1 - h)) {
    first.x2 = t.x1 + w;
    // The empty texel keeps filtering from reaching the neighbouring piece: cutting 0..512 at 100
    // gives 0..100 and 101..512.
    second.x1 = t.x1 + w + 1;
  } else {
    first.y2 = t.y1 + h;
    second.y1 = t.y1 + h + 1;
  }
  return true;
}

// The texture count must be read before the reset sets it to 0. Every restart raises it by one up
// to kMaxSpliceTextures, which limits the number of restarts.
bool restartWithMoreTextures(std::int32_t width, std::int32_t height) {
  const std::int32_t textures = pools().textureCount;
  if (textures >= kMaxSpliceTextures) {
    lastError() = "Out of Textures";
    return false;
  }
  resetSplicePools();
  makeRootSource(width, height);
  for (std::int32_t i = 0; i < textures + 1; ++i) addSpliceTexture();
  return true;
}

bool addRecord(const spliceRecord& record) {
  SplicePools& p = pools();
  if (p.recordCount >= kMaxSpliceRecords) {
    lastError() = "Out of Splices.";
    return false;
  }
  p.records[p.recordCount++] = record;
  return true;
}

// Writes the piece and up to four border copies. With all flags set, a 100 x 50 source in a region
// from x 101 to 203 and y 0 to 51 gets tx 102, its left copy at 101, its right copy at 202 and its
// bottom copy at row 50. If the records run out halfway, those already written stay until the
// caller's restart clears them.
bool placeSource(std::int32_t sourceIndex, std::int32_t regionIndex) {
  SplicePools& p = pools();
  SourceRegion& s = p.sources[sourceIndex];
  TextureRegion& t = p.regions[regionIndex];
  // This test must match the size calculation in packPicture, which adds a column under the same
  // condition; otherwise the piece would be shifted into space it did not reserve.
  const bool leftBorder = s.left && t.x1 > 0;
  const bool topBorder = s.top && t.y1 > 0;
  const float padLeft = leftBorder ? 1.0f : 0.0f;
  const float padTop = topBorder ? 1.0f : 0.0f;
  const auto f = [](std::int32_t v) { return static_cast<float>(v); };
  if (!addRecord(
          {f(s.x1), f(s.y1), f(s.x2), f(s.y2), t.texture, f(t.x1) + padLeft, f(t.y1) + padTop}))
    return false;
  if (leftBorder &&
      !addRecord({f(s.x1), f(s.y1), f(s.x1 + 1), f(s.y2), t.texture, f(t.x1), f(t.y1) + padTop}))
    return false;
  if (topBorder &&
      !addRecord({f(s.x1), f(s.y1), f(s.x2), f(s.y1 + 1), t.texture, f(t.x1) + padLeft, f(t.y1)}))
    return false;
  if (s.bottom && t.y2 < kSpliceTextureSize &&
      !addRecord(
          {f(s.x1), f(s.y2 - 1), f(s.x2), f(s.y2), t.texture, f(t.x1) + padLeft, f(t.y2 - 1)}))
    return false;
  if (s.right && t.x2 < kSpliceTextureSize &&
      !addRecord(
          {f(s.x2 - 1), f(s.y1), f(s.x2), f(s.y2), t.texture, f(t.x2 - 1), f(t.y1) + padTop}))
    return false;
  s.placed = true;
  t.used = true;
  return true;
}

std::int32_t firstOpenSource() {
  const SplicePools& p = pools();
  for (std::int32_t i = 0; i < p.sourceCount; ++i)
    if (!p.sources[i].split && !p.sources[i].placed) return i;
  return -1;
}

// Each outer round places one source leaf or restarts; it succeeds when no leaf is open and fails
// when no further texture can be added.
bool packPicture(std::int32_t width, std::int32_t height) {
  resetSplicePools();
  makeRootSource(width, height);
  SplicePools& p = pools();
  for (;;) {
    std::int32_t s = firstOpenSource();
    if (s < 0) return true;

    double sourceArea = 0;
    double textureArea = 0;
    for (std::int32_t i = 0; i < p.sourceCount; ++i) {
      const SourceRegion& r = p.sources[i];
      if (!r.split && !r.placed) sourceArea += double(r.x2 - r.x1) * (r.y2 - r.y1);
    }
    for (std::int32_t i = 0; i < p.regionCount; ++i) {
      const TextureRegion& r = p.regions[i];
      if (!r.split && !r.used) textureArea += double(r.x2 - r.x1) * (r.y2 - r.y1);
    }
    // Adds a texture early when the open pieces cannot fit by area alone. With no free area at
    // all, as in the first round, the search below finds nothing and adds the texture instead.
    if (textureArea != 0 && sourceArea / textureArea > 1.0) addSpliceTexture();

    std::int32_t t = findLargestFreeRegion();
    if (t < 0) {
      addSpliceTexture();
      t = findLargestFreeRegion();
      if (t < 0) return false;
    }

    // Works down both trees until the sizes agree. For a 600 x 400 picture and an empty texture,
    // the source is cut at x 512; the 512 x 400 child needs 401 rows with its bottom border, so
    // the texture is cut at y 401 and the two match. Each cut uses two pool entries, so the loop
    // cannot run forever.
    for (;;) {
      const SourceRegion& src = p.sources[s];
      const TextureRegion& region = p.regions[t];
      std::int32_t h = src.y2 - src.y1;
      if (src.top && region.y1 > 0) h += 1;
      if (src.bottom && h < kSpliceTextureSize) h += 1;
      std::int32_t w = src.x2 - src.x1;
      if (src.left && region.x1 > 0) w += 1;
      if (src.right && w < kSpliceTextureSize) w += 1;
      const std::int32_t tw = region.x2 - region.x1;
      const std::int32_t th = region.y2 - region.y1;

      bool ok;
      bool placed = false;
      if (tw == w && th == h) {
        ok = placeSource(s, t);
        placed = ok;
      } else if (tw < w || th < h) {
        ok = splitSourceNode(s, tw, th);
        // Only the first child is followed; the second stays open and is found by firstOpenSource
        // in a later round.
        if (ok) s = p.sources[s].first;
      } else {
        ok = splitTextureNode(t, w, h);
        if (ok) t = p.regions[t].first;
      }
      if (placed) break;
      if (!ok) {
        if (!restartWithMoreTextures(width, height)) return false;
        // The restart rebuilt both trees, so s and t no longer mean anything and must be chosen
        // again.
        break;
      }
    }
  }
}

}  // namespace

std::int32_t splitTexture(std::int32_t width, std::int32_t height, spliceRecord* out) {
  const auto copyLayout = [out](const spliceRecord* layout, std::int32_t count) {
    // Only count records are written and no end marker is added, so the caller has to use the
    // returned count or clear the array beforehand.
    std::memcpy(out, layout, sizeof(spliceRecord) * count);
    return count;
  };
  if (width == 800 && height == 600) return copyLayout(kLayout800x600, 7);
  if (width == 1024 && height == 768) return copyLayout(kLayout1024x768, 4);
  // Cleared only when packing is tried; the two fixed sizes return earlier and leave the previous
  // text in place.
  lastError() = "";
  if (packPicture(width, height)) return copyLayout(pools().records, pools().recordCount);
  // The fallback keeps the picture's full size, even where that is more than kSpliceTextureSize.
  out[0] = {0, 0, static_cast<float>(width), static_cast<float>(height), 0, 0, 0};
  return 1;
}

std::int32_t makeSpliceTiles(const spliceRecord* records, std::int32_t count, std::int32_t width,
                             std::int32_t height, spliceRecord* out) {
  if (height <= 0 || count <= 0) return 0;
  std::int32_t tiles = 0;
  walkSplicePieces(
      records, count, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height),
      [&](std::int32_t i, float x, float y, float u, float v, float, float, float skip) {
        if (tiles >= kMaxSpliceRecords) return;
        const spliceRecord& r = records[i];
        // The tile starts where the walk stands, below any rows already covered, but ends at the
        // record's own edge. In the 800 x 600 layout the record from x 511 becomes a tile from x
        // 512 with tx 1, since the first piece already covers column 511.
        out[tiles++] = {x, y + skip, r.x2, r.y2, r.texture, u, v + skip};
      });
  return tiles;
}

const char* spliceLastError() { return lastError(); }
