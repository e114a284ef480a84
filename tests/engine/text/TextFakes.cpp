/*
 * Turns the recorded calls of the text batch back into glyph quads, and installs the fakes that do
 * the recording.
 */
#include "tests/engine/text/TextFakes.h"

#include <algorithm>

#include "engine/core/KResource.h"
#include "engine/text/SharedTextBatch.h"
#include "tests/support/RecordingRenderer.h"

namespace textfakes {

std::vector<BatchEvent> quads(const RecordingBatch& batch) {
  std::vector<BatchEvent> result;
  // Quads carry no picture themselves; they get that of the latest beginBatch.
  KGraphic* open = nullptr;
  for (const testsupport::RecordedCall& call : batch.calls.all()) {
    if (call.name == "beginBatch") {
      open = call.pictures.front();
    } else if (call.name == "addRectFx2") {
      auto n = [&](std::size_t i) { return static_cast<float>(call.number(i)); };
      result.push_back({open, n(0), n(1), n(2), n(3), n(4), n(5), n(6), n(7), n(8), n(9)});
    }
  }
  return result;
}

RecordingBatch& installFakes() {
  KResource::createDefaultArchive();
  testsupport::useRecordingRenderer();
  // Must follow the switch to the recording renderer, or the cast below would not hold.
  makeSharedTextBatch();
  return *static_cast<RecordingBatch*>(getSharedTextBatch());
}

std::vector<RecordingGraphic*> picturesSince(int mark) {
  const auto& live = RecordingGraphic::live();
  const int made = RecordingGraphic::made() - mark;
  // The minimum keeps the start inside the list when more pictures were made than are alive.
  return {live.end() - std::min<int>(made, static_cast<int>(live.size())), live.end()};
}

}  // namespace textfakes
