// The glyph index both text faces share: code points grouped in blocks of 2048, one table per
// block that holds the glyph record's index plus 1 (0 for no glyph), blocks searched in order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class KTextBlockIndex {
 public:
  static constexpr std::int32_t kBlockBits = 11;
  static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;

  // Block numbers shift the code point as a signed value, so stray values above 0x7FFFFFFF land
  // in negative blocks that no font has.
  static std::int32_t blockOf(std::uint32_t codePoint) {
    return static_cast<std::int32_t>(codePoint) >> kBlockBits;
  }

  void clear();
  // Opens a zero-filled table for the block unless the last one opened is that block.
  void openBlock(std::int32_t block);
  // Points the code point at a record; the code point's block must be open.
  void setEntry(std::uint32_t codePoint, std::int32_t recordIndex);
  // The record index, or -1 when the block or the entry is missing.
  std::int32_t find(std::uint32_t codePoint) const;
  std::int32_t getBlockCount() const { return static_cast<std::int32_t>(mKeys.size()); }

 private:
  using Table = std::array<std::uint32_t, kBlockSize>;

  std::int32_t blockSlot(std::int32_t block) const;

  std::vector<std::int32_t> mKeys;
  std::vector<std::unique_ptr<Table>> mTables;
};
