/*
 * Plugs functions that allocate the fakes into the renderer's factory override.
 */
#include "tests/support/RecordingRenderer.h"

#include "engine/window/KRendererFactory.h"
#include "tests/support/RecordingBatch.h"
#include "tests/support/RecordingGraphic.h"

namespace testsupport {
namespace {

KGraphic* makeGraphic() { return new RecordingGraphic; }
KBatch* makeBatch() { return new RecordingBatch; }

}  // namespace

void useRecordingRenderer() { setRendererFactoryOverride(&makeGraphic, &makeBatch); }

// Uses are not counted: the first stop ends recording, even inside an outer scope.
void stopRecordingRenderer() { setRendererFactoryOverride(nullptr, nullptr); }

}  // namespace testsupport
