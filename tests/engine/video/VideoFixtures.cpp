/*
 * Gives the video tests a fake clock, recording pictures and a reader for the decoded pattern.
 * SetUp resets the clock and installs the clock source and the picture factory; TearDown takes
 * both away so that later tests don't inherit them. A test moves the clock by hand, calls update
 * to let the decoding thread catch up in real time, then reads the frame number back from the
 * uploaded pixels.
 */
#include "tests/engine/video/VideoFixtures.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/KMiscTools.h"
#include "engine/video/KVideo.h"
#include "platform/seams/Seams.h"

namespace videotest {
namespace {

constexpr std::int64_t kNanosecondsPerMillisecond = 1000000;
// The fake clock starts well away from zero, so that nothing relies on a clock that starts at 0.
constexpr std::int64_t kClockOrigin = 1000000;
std::atomic<std::int64_t> gClockMs{kClockOrigin};

KGraphic* makeRecordingGraphic() { return new RecordingGraphic; }

}  // namespace

Rgba rgbaAt(const RecordingGraphic& picture, int x, int y) {
  const std::uint32_t p = picture.pixel(x, y);
  // Red sits in the lowest byte and alpha in the highest: 0xFF102030 gives r 48, g 32, b 16, a
  // 255.
  return {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF),
          static_cast<int>((p >> 16) & 0xFF), static_cast<int>(p >> 24)};
}

int uploads(const RecordingGraphic& picture) {
  return picture.calls.count("makePictureFromPixels");
}

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(VANTOREL_VIDEO_FIXTURES_DIR) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing video fixture " + name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int greyOfCount(int count) { return 20 + 20 * count; }

int frameInPicture(const RecordingGraphic& picture) {
  // Undoes greyOfCount with rounding, so small decoding errors don't matter: grey 63 gives 43 / 20
  // = 2.15, hence 2.
  auto count = [](int grey) { return static_cast<int>(std::lround((grey - 20) / 20.0)); };
  const int y = picture.height / 4;
  // Units come from the left edge and tens from the right: greys 160 and 60 give 7 + 10 x 2 = 27.
  return count(rgbaAt(picture, 2, y).r) + 10 * count(rgbaAt(picture, picture.width - 3, y).r);
}

void VideoTest::SetUp() {
  gClockMs = kClockOrigin;
  platform::setClockSource([] { return gClockMs.load() * kNanosecondsPerMillisecond; });
  KVideo::setPictureFactory(&makeRecordingGraphic);
}

void VideoTest::TearDown() {
  KVideo::setPictureFactory(nullptr);
  platform::setClockSource({});
}

void VideoTest::setClock(std::int64_t milliseconds) { gClockMs = kClockOrigin + milliseconds; }
std::int64_t VideoTest::clock() { return gClockMs - kClockOrigin; }

bool VideoTest::waitFor(const std::function<bool()>& condition, int timeoutMs) {
  // The deadline uses real time, since the fake clock stands still until a test moves it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void VideoTest::update(KVideo& video) {
  if (video.getWidth() > 0 &&
      !waitFor([&] { return video.countReadyFrames() > 0 || video.isDataExhausted(); }))
    ADD_FAILURE() << "the decoding thread neither had a frame ready nor reached the end";
  video.updateFrame();
}

RecordingGraphic* VideoTest::picture(const KVideo& video) {
  return static_cast<RecordingGraphic*>(video.getKGraphic());
}

}  // namespace videotest
