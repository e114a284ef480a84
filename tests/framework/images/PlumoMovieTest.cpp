/*
 * Checks the movie image with short video files and a clock that moves only when a test sets it.
 * The fixture swaps in that clock and a picture factory for the videos, and takes both out again
 * afterwards. A test sets the clock, calls Update and reads from the recording picture whether a
 * new frame was uploaded. A frame need not be ready at the first Update, so the tests poll in real
 * time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/KList.h"
#include "engine/video/KVideo.h"
#include "framework/images/PlumoMovie.h"
#include "framework/util/StringUtils.h"
#include "platform/seams/Seams.h"
#include "tests/framework/images/ImageTestSupport.h"

using Plumo::PlumoImage;
using Plumo::PlumoMovie;

namespace imagetest {
namespace {

// The clock source answers in nanoseconds while the tests count in milliseconds.
constexpr std::int64_t kNanosecondsPerMs = 1000000;
// Far from zero, so that nothing relies on a clock that starts at 0.
constexpr std::int64_t kClockOrigin = 1000000;
std::atomic<std::int64_t> gClockMs{kClockOrigin};

std::string video(const char* name) {
  return std::string(VANTOREL_VIDEO_FIXTURES_DIR) + "/" + name;
}

// Really waits until the condition holds; false after the time-out.
bool waitFor(const std::function<bool()>& condition) {
  // The time-out uses the real steady clock, since the tests' own clock stands still while
  // waiting.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class PlumoMovieTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    // Reset before each test, as the one before has moved it.
    gClockMs = kClockOrigin;
    platform::setClockSource([] { return gClockMs.load() * kNanosecondsPerMs; });
    KVideo::setPictureFactory(&makeRecordingPicture);
  }
  void TearDown() override {
    KVideo::setPictureFactory(nullptr);
    platform::setClockSource({});
    ImageTest::TearDown();
  }
  static void setClock(std::int64_t ms) { gClockMs = kClockOrigin + ms; }
  // Updates until the movie shows a picture with more uploads than before.
  static bool updateUntilShown(PlumoMovie& movie, int uploadsBefore) {
    // The condition does the work as well: each poll updates the movie once. The picture is null
    // until the first frame, hence the check before its uploads are read.
    return waitFor([&] {
      movie.Update();
      auto* picture = recording(movie.GetGraphic());
      return picture && picture->uploads > uploadsBefore;
    });
  }
};

TEST_F(PlumoMovieTest, ASizeAppearsWithTheOpenAndAPictureWithTheFirstFrame) {
  PlumoMovie movie;
  EXPECT_EQ(movie.GetWidth(), 0);
  EXPECT_EQ(movie.GetHeight(), 0);
  movie.SetNumRows(4);
  movie.SetNumCols(4);
  // A movie ignores the grid setters and stays a single cel.
  EXPECT_EQ(movie.GetNumRows(), 1);
  EXPECT_EQ(movie.GetNumCols(), 1);

  EXPECT_FALSE(movie.OpenFile(path("missing.ogv"), false));
  EXPECT_TRUE(movie.GetFilePath().empty());
  ASSERT_TRUE(movie.OpenFile(video("frames.ogv"), true));
  EXPECT_EQ(movie.GetFilePath(), Plumo::StringToWString(video("frames.ogv")));
  EXPECT_EQ(movie.GetWidth(), 32);
  EXPECT_EQ(movie.GetHeight(), 24);
  // The size is known once the file is open, but no frame has been shown yet.
  EXPECT_EQ(movie.GetGraphic(), nullptr);
  setClock(0);
  EXPECT_TRUE(updateUntilShown(movie, 0));
}

TEST_F(PlumoMovieTest, AfterTheEndUpdatesIdleUntilRewound) {
  PlumoMovie movie;
  ASSERT_TRUE(movie.LoadFromFile(video("short.ogv"), false));
  setClock(0);
  ASSERT_TRUE(updateUntilShown(movie, 0));
  // The clock moves on in small steps, as frames do.
  std::int64_t t = 0;
  ASSERT_TRUE(waitFor([&] {
    setClock(t += 50);
    movie.Update();
    return movie.IsFinished();
  }));
  auto* picture = recording(movie.GetGraphic());
  ASSERT_NE(picture, nullptr);
  // Five more updates over 500 ms must leave this count as it is; after the rewind it is the mark
  // the next upload has to pass.
  const int uploads = picture->uploads;
  for (int i = 0; i < 5; ++i) {
    setClock(t += 100);
    movie.Update();
  }
  EXPECT_EQ(picture->uploads, uploads);

  movie.Rewind();
  EXPECT_FALSE(movie.IsFinished());
  setClock(t += 50);
  EXPECT_TRUE(updateUntilShown(movie, uploads));

  // Marked finished, the shown frame stays.
  movie.SetFinished();
  const int frozen = picture->uploads;
  setClock(t += 500);
  movie.Update();
  EXPECT_EQ(picture->uploads, frozen);
}

TEST_F(PlumoMovieTest, DeletingThroughTheImageClosesTheVideo) {
  // Compared with a count taken beforehand, so videos still open elsewhere do not matter. The
  // image is loaded and deleted through its base class, so both calls must reach the movie.
  const int before = KList<KVideo>::instance().getCount();
  PlumoImage* image = new PlumoMovie;
  ASSERT_TRUE(image->LoadFromFile(video("frames.ogv"), true));
  EXPECT_EQ(KList<KVideo>::instance().getCount(), before + 1);
  delete image;
  EXPECT_EQ(KList<KVideo>::instance().getCount(), before);
}

}  // namespace
}  // namespace imagetest
