// What the video tests share: the videos made at build time, a picture that records what it is
// given instead of drawing (the shared recording picture), a clock the test moves by hand, and the
// decoded test pattern.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/RecordingGraphic.h"
#include "tests/support/TempDataHome.h"

class KVideo;

namespace videotest {

using testsupport::RecordingGraphic;

// One pixel of the latest upload, by channel.
struct Rgba {
  int r, g, b, a;
};
Rgba rgbaAt(const RecordingGraphic& picture, int x, int y);

// How many frames were uploaded into the picture.
int uploads(const RecordingGraphic& picture);

// The bytes of a video written by make_test_video at build time.
std::string fixture(const std::string& name);

// The test pattern's top half: grey 20 + 20 (k % 10) on the left, 20 + 20 (k / 10) on the right.
int greyOfCount(int count);
// The frame number a picture's pattern stands for.
int frameInPicture(const RecordingGraphic& picture);

class VideoTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file into the test's folder and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const {
    return mFolder.write(name, bytes);
  }
  std::string copyFixture(const std::string& name, const std::string& as = "") const {
    return write(as.empty() ? name : as, fixture(name));
  }

  // The hand-moved clock, in milliseconds since the test began.
  static void setClock(std::int64_t milliseconds);
  static std::int64_t clock();
  static void advanceClock(std::int64_t milliseconds) { setClock(clock() + milliseconds); }

  // Waits (really) until the condition holds; false after the time-out.
  static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000);
  // Waits until the decoding thread has a frame ready or has none left to decode, then updates
  // once.
  static void update(KVideo& video);

  static RecordingGraphic* picture(const KVideo& video);

  testsupport::TempFolder mFolder;
};

}  // namespace videotest
