// Opens a video from the bytes (headers, decoder set-up and the index pass), lets its decoding
// thread run over them for a few updates, and closes it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/sound/KSound.h"
#include "engine/video/KVideo.h"
#include "platform/dsound/AudioOutput.h"

namespace {

constexpr int kUpdates = 20;

// One sound for the whole run, so that Vorbis streams are taken too.
KSound& sound() {
  static KSound* s = [] {
    platform::dsound::setOutputKind(platform::dsound::OutputKind::Virtual);
    return new KSound;
  }();
  return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path =
      "/tmp/vantorel_fuzz_video_" + std::to_string(static_cast<long>(getpid())) + ".ogv";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);

  KVideo video;
  if (video.openVideo(path.c_str(), true, nullptr, &sound(), false, true)) {
    for (int i = 0; i < kUpdates; ++i) video.updateFrame();
  }
  video.closeVideo();
  std::remove(path.c_str());
  return 0;
}
