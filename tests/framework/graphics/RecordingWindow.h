// A window that records the world matrices and hardware clips it is given, with a game size.
#pragma once

#include <cstdint>

#include "tests/support/CallLog.h"
#include "tests/support/InertWindow.h"

class RecordingWindow : public InertWindow {
 public:
  RecordingWindow(std::int32_t gameWidth, std::int32_t gameHeight);

  // setWorldMatrix records the 16 numbers, setClipRect its five arguments.
  testsupport::CallLog calls;

  void setWorldMatrix(const KMatrix* matrix) override;
  void setClipRect(bool enable, float x1, float y1, float x2, float y2) override;
};
