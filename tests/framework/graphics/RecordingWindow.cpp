/*
 * Adds matrices and clip rectangles to the window's own log in call order, and sets the game size
 * directly in the constructor.
 */
#include "tests/framework/graphics/RecordingWindow.h"

#include "engine/graphics/KMatrix.h"

RecordingWindow::RecordingWindow(std::int32_t gameWidth, std::int32_t gameHeight) {
  mGameWidth = gameWidth;
  mGameHeight = gameHeight;
}

void RecordingWindow::setWorldMatrix(const KMatrix* matrix) {
  testsupport::RecordedCall call{"setWorldMatrix", {}, {}, {}};
  // Copies the values, so later changes to the matrix don't alter the entry.
  call.numbers.assign(matrix->m, matrix->m + 16);
  calls.add(std::move(call));
}

void RecordingWindow::setClipRect(bool enable, float x1, float y1, float x2, float y2) {
  calls.add(testsupport::makeCall("setClipRect", enable, x1, y1, x2, y2));
}
