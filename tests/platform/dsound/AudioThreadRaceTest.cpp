// Under ThreadSanitizer, with the suppressions the test runs take: a race in what the mixer calls
// on SDL's audio thread is reported, not hidden behind the SDL frames on that thread's stack.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/dsound/AudioOutput.h"
#include "platform/dsound/Mixer.h"
#include "tests/support/ChildProcess.h"

#if defined(__SANITIZE_THREAD__)
#define UNDER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define UNDER_THREAD_SANITIZER 1
#endif
#endif

namespace {

using platform::dsound::OutputKind;

// Written by the mixer's pulls and by the test's thread, with no lock between them.
int gUnguarded = 0;
std::atomic<int> gReads{0};

class RacingSource : public platform::dsound::VoiceSource {
 public:
  std::size_t read(std::uint8_t* out, std::size_t frames) override {
    ++gUnguarded;
    gReads.fetch_add(1, std::memory_order_relaxed);
    std::memset(out, 0, frames * 4);
    return frames;
  }
};

TEST(AudioThreadRace, ARaceInWhatTheMixerCallsOnSdlsAudioThreadIsReported) {
#ifndef UNDER_THREAD_SANITIZER
  GTEST_SKIP() << "needs a ThreadSanitizer build";
#else
  const char* options = std::getenv("TSAN_OPTIONS");
  if (!options || !std::strstr(options, "tsan.supp"))
    GTEST_SKIP() << "needs the suppressions the test runs take (TSAN_OPTIONS)";
  const auto result = testsupport::runInChild([] {
    platform::dsound::setOutputKind(OutputKind::Device);
    if (!platform::dsound::acquireOutput()) return 2;
    RacingSource source;
    platform::dsound::Voice voice(platform::dsound::PcmFormat{}, &source);
    voice.play(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (gReads.load(std::memory_order_relaxed) < 3 &&
           std::chrono::steady_clock::now() < deadline) {
      ++gUnguarded;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (gReads.load(std::memory_order_relaxed) < 3) return 3;
    voice.stop();
    platform::dsound::releaseOutput();
    std::printf("pulled\n");
    std::fflush(stdout);
    return 0;  // ThreadSanitizer makes it 66 when it reported
  });
  ASSERT_TRUE(result.exited) << result.output;
  ASSERT_NE(result.output.find("pulled"), std::string::npos) << result.output;
  const auto report = result.output.find("WARNING: ThreadSanitizer: data race");
  ASSERT_NE(report, std::string::npos) << result.output;
  EXPECT_NE(result.output.find("AudioThreadRaceTest.cpp", report), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("pullFromDevice", report), std::string::npos) << result.output;
#endif
}

}  // namespace
