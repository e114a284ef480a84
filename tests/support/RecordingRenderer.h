// Routes the renderer factories (createKGraphic, createKBatch) to the recording fakes, so that
// code which makes its own pictures and batches can be tested without a device.
#pragma once

namespace testsupport {

// While in use, every picture and batch the engine makes is a RecordingGraphic or RecordingBatch.
void useRecordingRenderer();
// Back to the renderer's own factories.
void stopRecordingRenderer();

// Uses the recording renderer for its lifetime.
class RecordingRendererScope {
 public:
  RecordingRendererScope() { useRecordingRenderer(); }
  ~RecordingRendererScope() { stopRecordingRenderer(); }
  RecordingRendererScope(const RecordingRendererScope&) = delete;
  RecordingRendererScope& operator=(const RecordingRendererScope&) = delete;
};

}  // namespace testsupport
