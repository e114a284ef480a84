// A back buffer that holds stale pixels after a present, as a swap may leave it.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "platform/seams/Seams.h"

// After a swap the back buffer may hold anything: while armed, the next present leaves the whole
// drawable in one colour that no drawing uses, the GL state as it was.
class StaleBackBuffer {
 public:
  static constexpr std::int64_t kMarker = 1234;
  StaleBackBuffer() {
    platform::setPresentTime(kMarker);
    platform::setWaitSource([this](std::int64_t nanoseconds) {
      if (nanoseconds != kMarker || !mArmed) return;
      mArmed = false;
      ++mLeft;
      GLfloat clear[4];
      glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
      const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
      glDisable(GL_SCISSOR_TEST);
      glClearColor(0.25f, 0.5f, 0.75f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glClearColor(clear[0], clear[1], clear[2], clear[3]);
      if (scissor) glEnable(GL_SCISSOR_TEST);
    });
  }
  StaleBackBuffer(const StaleBackBuffer&) = delete;
  StaleBackBuffer& operator=(const StaleBackBuffer&) = delete;
  ~StaleBackBuffer() {
    platform::setWaitSource(nullptr);
    platform::setPresentTime(0);
  }
  void arm() { mArmed = true; }
  int left() const { return mLeft; }

 private:
  bool mArmed = false;
  int mLeft = 0;
};
