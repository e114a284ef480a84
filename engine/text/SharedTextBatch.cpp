/*
 * Holds one batch pointer, null at first, that making, fetching and deleting all reach by
 * reference.
 */
#include "engine/text/SharedTextBatch.h"

#include "engine/graphics/KBatch.h"
#include "engine/window/KRendererFactory.h"

namespace {

constexpr int kTextBatchQuads = 200;

KBatch*& sharedBatch() {
  static KBatch* batch = nullptr;
  return batch;
}

}  // namespace

KBatch* getSharedTextBatch() { return sharedBatch(); }

void makeSharedTextBatch() {
  if (sharedBatch()) return;
  sharedBatch() = createKBatch();
  if (sharedBatch()) sharedBatch()->allocateQuads(kTextBatchQuads);
}

void deleteSharedTextBatch() {
  delete sharedBatch();
  // Null again, so a second delete does nothing and a later make creates a new batch.
  sharedBatch() = nullptr;
}
