/*
 * Turns a drawing made of characters into the two bit masks that CreateCursor takes. Each pixel is
 * one bit in each mask: AND 1 with XOR 0 leaves the screen as it is, AND 0 with XOR 0 is black,
 * and AND 0 with XOR 1 is white.
 */
#include "framework/app/HandCursor.h"

namespace Plumo {

namespace {

// The 22 drawn rows fill rows 4 to 25 of the 32.
constexpr int kFirstRow = 4;
// X black, o white, . transparent; rows above and below are transparent.
constexpr const char* kRows[] = {
    "...............XX...............", "..............XooXXX............",
    "............XXXooXooX...........", "...........XooXooXooXXX.........",
    "...........XooXooXooXooX........", "...........XooXooXooXooX........",
    "...........XooXooXooXooX........", "...........XooXooXooXooX........",
    ".......XX..XooXooXooXooX........", "......XooX.XooXooXooXooX........",
    "......XoooXXoooooooooooX........", ".......XoooXoooooooooooX........",
    ".......XoooooooooooooooX........", "........XooooooooooooooX........",
    ".........XoooooooooooooX........", ".........XooooooooooooX.........",
    "..........XoooooooooooX.........", "...........XooooooooooX.........",
    "............XooooooooX..........", ".............XoooooooX..........",
    ".............XoooooooX..........", ".............XXXXXXXXX..........",
};

}  // namespace

HandCursorMasks MakeHandCursorMasks() {
  HandCursorMasks masks;
  masks.andMask.fill(0xFF);  // transparent everywhere first
  constexpr int kRowBytes = kHandCursorSize / 8;
  int row = kFirstRow;
  for (const char* pixels : kRows) {
    for (int x = 0; x < kHandCursorSize; ++x) {
      // For the X at row 4, x 15, this is byte 4 * 4 + 1 = 17 and bit 0x01.
      const std::size_t byte = static_cast<std::size_t>(row * kRowBytes + x / 8);
      const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      if (pixels[x] == '.') continue;
      // Both drawn colours clear the AND bit; only white sets the XOR bit too.
      masks.andMask[byte] &= static_cast<std::uint8_t>(~bit);
      if (pixels[x] == 'o') masks.xorMask[byte] |= bit;
    }
    ++row;
  }
  return masks;
}

}  // namespace Plumo
