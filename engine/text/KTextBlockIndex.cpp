/*
 * Maps code points to record indexes through two parallel lists, block numbers and their tables. A
 * block must be opened before its entries are set, because setEntry drops a code point whose block
 * is absent.
 */
#include "engine/text/KTextBlockIndex.h"

void KTextBlockIndex::clear() {
  mKeys.clear();
  mTables.clear();
}

void KTextBlockIndex::openBlock(std::int32_t block) {
  if (!mKeys.empty() && mKeys.back() == block) return;
  mKeys.push_back(block);
  mTables.push_back(std::make_unique<Table>());
  mTables.back()->fill(0);
}

std::int32_t KTextBlockIndex::blockSlot(std::int32_t block) const {
  for (std::size_t i = 0; i < mKeys.size(); ++i) {
    if (mKeys[i] == block) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void KTextBlockIndex::setEntry(std::uint32_t codePoint, std::int32_t recordIndex) {
  const std::int32_t slot = blockSlot(blockOf(codePoint));
  if (slot < 0) return;
  (*mTables[slot])[codePoint & (kBlockSize - 1)] = static_cast<std::uint32_t>(recordIndex) + 1;
}

std::int32_t KTextBlockIndex::find(std::uint32_t codePoint) const {
  // Code point 3000 is cell 952 of block 1.
  const std::int32_t slot = blockSlot(blockOf(codePoint));
  if (slot < 0) return -1;
  // An empty cell holds 0 and so gives -1, like a missing block.
  return static_cast<std::int32_t>((*mTables[slot])[codePoint & (kBlockSize - 1)]) - 1;
}
