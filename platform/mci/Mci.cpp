/*
 * Plays one piece of MPEG music at a time through a mixer voice. openMusic loads the file into
 * memory, and MpegSource decodes it with mpg123 whenever the mixer asks the voice for more frames.
 * The public functions serialise on gMutex and then take the mixer's lock through the voice; the
 * source's read runs under the mixer's lock and must not take gMutex, or the two could deadlock.
 */
#include "platform/mci/Mci.h"

#include <mpg123.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/crt/Crt.h"
#include "platform/dsound/AudioOutput.h"
#include "platform/dsound/Mixer.h"

namespace platform::mci {
namespace {

using dsound::PcmFormat;
using dsound::Voice;

constexpr std::size_t kMaxFileBytes = 256u << 20;

// Gets the size by seeking to the end. An empty file, one above the limit or a short read counts
// as failure.
bool readWholeFile(const char* path, std::vector<unsigned char>& out) {
  const std::string resolved = platform::resolvePath(path);
  FILE* file = std::fopen(resolved.c_str(), "rb");
  if (!file) return false;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(file) : -1;
  ok = ok && size > 0 && static_cast<std::size_t>(size) <= kMaxFileBytes &&
       std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    out.resize(static_cast<std::size_t>(size));
    ok = std::fread(out.data(), 1, out.size(), file) == out.size();
  }
  std::fclose(file);
  return ok;
}

// The decoder reads the file from memory, so the audio thread never waits for the disk.
class MpegSource final : public dsound::VoiceSource {
 public:
  ~MpegSource() override {
    if (mHandle) {
      mpg123_close(mHandle);
      mpg123_delete(mHandle);
    }
  }

  // Returns false at the first step that fails; a handle already made is left for the destructor
  // to free.
  bool open(const char* path) {
    if (!readWholeFile(path, mFile)) return false;
    // The static runs the library's initialisation once and remembers the result for later opens.
    static const bool initialised = mpg123_init() == MPG123_OK;
    if (!initialised) return false;
    mHandle = mpg123_new(nullptr, nullptr);
    if (!mHandle) return false;
    mpg123_param(mHandle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // 16-bit output at the file's own rate; the mixer converts the rate.
    mpg123_format_none(mHandle);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
      mpg123_format(mHandle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // The object's own address becomes the reader handle, so it must not move while the decoder is
    // open.
    if (mpg123_replace_reader_handle(mHandle, &readMemory, &seekMemory, nullptr) != MPG123_OK ||
        mpg123_open_handle(mHandle, this) != MPG123_OK)
      return false;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(mHandle, &rate, &channels, &encoding) != MPG123_OK) return false;
    // A format change in the middle of the file would not fit the voice.
    mpg123_format_none(mHandle);
    mpg123_format(mHandle, rate, channels, encoding);
    mFormat = PcmFormat{channels, 16, static_cast<std::uint32_t>(rate)};
    return encoding == MPG123_ENC_SIGNED_16 && mFormat.valid();
  }

  const PcmFormat& format() const { return mFormat; }
  void setRepeat(bool repeat) { mRepeat = repeat; }
  bool rewind() { return mpg123_seek(mHandle, 0, SEEK_SET) >= 0; }

  // Fills the request across decoder calls and, when repeating, across the end of the file: 4096
  // frames from a 1000-frame piece take four full passes and 96 frames of a fifth.
  std::size_t read(std::uint8_t* out, std::size_t frames) override {
    const std::size_t block = static_cast<std::size_t>(mFormat.blockAlign());
    const std::size_t wanted = frames * block;
    std::size_t got = 0;
    // Starts true so that a call beginning exactly at the end of the file may still rewind once.
    bool producedSinceRewind = true;
    while (got < wanted) {
      std::size_t done = 0;
      const int result = mpg123_read(mHandle, out + got, wanted - got, &done);
      got += done;
      if (done > 0) producedSinceRewind = true;
      if (result == MPG123_OK || result == MPG123_NEW_FORMAT) {
        // A format notice may arrive without data and is simply passed over, but success with no
        // bytes would loop forever.
        if (done == 0 && result == MPG123_OK) break;
        continue;
      }
      // The end, or a broken frame: start again when looping, unless that produced nothing.
      if (!mRepeat || !producedSinceRewind || !rewind()) break;
      producedSinceRewind = false;
    }
    return got / block;
  }

 private:
  static mpg123_ssize_t readMemory(void* handle, void* out, std::size_t bytes) {
    auto* self = static_cast<MpegSource*>(handle);
    // Cannot underflow, because seekMemory keeps the position within the file. At the end this
    // gives 0 bytes, which the decoder takes as end of file.
    const std::size_t n = std::min(bytes, self->mFile.size() - self->mPosition);
    std::memcpy(out, self->mFile.data() + self->mPosition, n);
    self->mPosition += n;
    return static_cast<mpg123_ssize_t>(n);
  }

  static off_t seekMemory(void* handle, off_t offset, int whence) {
    auto* self = static_cast<MpegSource*>(handle);
    off_t base = 0;
    if (whence == SEEK_CUR)
      base = static_cast<off_t>(self->mPosition);
    else if (whence == SEEK_END)
      base = static_cast<off_t>(self->mFile.size());
    else if (whence != SEEK_SET)
      return -1;
    const off_t target = base + offset;
    if (target < 0 || target > static_cast<off_t>(self->mFile.size())) return -1;
    self->mPosition = static_cast<std::size_t>(target);
    return target;
  }

  std::vector<unsigned char> mFile;
  std::size_t mPosition = 0;
  mpg123_handle* mHandle = nullptr;
  PcmFormat mFormat;
  // Atomic because the caller's thread sets it while the mixing thread may be reading it.
  std::atomic<bool> mRepeat{false};
};

// The voice must go before both the output and the source it points to: the destructor drops it
// first, and the source member is destroyed only after the body has run.
struct Music {
  ~Music() {
    voice.reset();  // no mixing of the source past this point
    if (outputHeld) dsound::releaseOutput();
  }
  MpegSource source;
  std::unique_ptr<Voice> voice;
  bool outputHeld = false;
};

std::mutex gMutex;
std::unique_ptr<Music>& music() {
  // Never destroyed: the audio thread may still pull while the process exits.
  static auto* m = new std::unique_ptr<Music>;
  return *m;
}

std::int32_t attenuationFor(int volume) {
  volume = std::clamp(volume, 0, kVolumeMax);
  // Handled apart because the logarithm of zero has no finite value to round.
  if (volume == 0) return dsound::kVolumeSilent;
  // Treats the volume as linear amplitude: half of the maximum gives 2000 * log10(0.5), rounded to
  // -602.
  const double db100 = 2000.0 * std::log10(static_cast<double>(volume) / kVolumeMax);
  return std::max(dsound::kVolumeSilent, static_cast<std::int32_t>(std::lround(db100)));
}

}  // namespace

// Closes the current music before anything else, so a null path or a failed open leaves none.
bool openMusic(const char* path) {
  std::lock_guard lock(gMutex);
  music().reset();
  if (!path) return false;
  auto opened = std::make_unique<Music>();
  if (!opened->source.open(path)) return false;
  if (!dsound::acquireOutput()) return false;
  // Set only once the output is acquired, so that the early returns above do not release one that
  // was never taken.
  opened->outputHeld = true;
  opened->voice = std::make_unique<Voice>(opened->source.format(), &opened->source);
  music() = std::move(opened);
  return true;
}

// Starts from the beginning each time. The order matters: stop waits for a running mix, so the
// decoder is idle when it is rewound, and the old read-ahead is dropped before play. Play gets
// false because the source does the repeating.
void playMusic(bool repeat) {
  std::lock_guard lock(gMutex);
  Music* m = music().get();
  if (!m) return;
  m->voice->stop();
  m->source.setRepeat(repeat);
  m->source.rewind();
  m->voice->dropSourceData();
  m->voice->play(false);
}

void setMusicVolume(int volume) {
  std::lock_guard lock(gMutex);
  if (Music* m = music().get()) m->voice->setVolume(attenuationFor(volume));
}

// The music stays open; playMusic starts it over rather than resuming.
void stopMusic() {
  std::lock_guard lock(gMutex);
  if (Music* m = music().get()) m->voice->stop();
}

void closeMusic() {
  std::lock_guard lock(gMutex);
  music().reset();
}

// Stays true after the music has stopped or run out, until it is closed or another open begins.
bool musicOpen() {
  std::lock_guard lock(gMutex);
  return music() != nullptr;
}

}  // namespace platform::mci
