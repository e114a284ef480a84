// The text tests draw through the shared recording fakes: the shared text batch is a recording
// batch, and its glyph quads read back as quads with their picture.
#pragma once

#include <vector>

#include "engine/graphics/KGraphic.h"
#include "tests/support/RecordingBatch.h"
#include "tests/support/RecordingGraphic.h"

namespace textfakes {

using testsupport::RecordingBatch;
using testsupport::RecordingGraphic;

// A glyph quad (addRectFx2) with the picture of the batch it went into.
struct BatchEvent {
  KGraphic* picture = nullptr;
  float sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0, x = 0, y = 0, zoom = 0, alpha = 0, pivotX = 0,
        pivotY = 0;
};

// The glyph quads the batch was given, in order.
std::vector<BatchEvent> quads(const RecordingBatch& batch);

// Routes the renderer factories to the recording fakes (once per process) and gives the shared
// text batch.
RecordingBatch& installFakes();

// The recording pictures made since `mark` (a RecordingGraphic::made() count) and still alive.
std::vector<RecordingGraphic*> picturesSince(int mark);

}  // namespace textfakes
