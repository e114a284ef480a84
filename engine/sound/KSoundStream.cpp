// KSound's streams: the Vorbis decoder over the file in memory, the buffer of two halves and the
// sound thread that refills the half the play cursor has left.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/sound/KSound.h"
#include "engine/sound/KSoundSystem.h"
#include "platform/win32/Kernel32.h"

namespace {

// One half has to outlast this period, or the cursor could cross a whole half between two passes.
// The default half of 32768 bytes at 44100 Hz, stereo, 16 bits (176400 bytes a second) lasts about
// 186 ms, so roughly nine passes fall within it.
constexpr DWORD kRefillPeriodMs = 20;
constexpr WORD kStreamBits = 16;

}  // namespace

// ---- The decoder's source: the file bytes the sound keeps ----

std::size_t KSound::memoryRead(void* destination, std::size_t size, std::size_t count,
                               void* source) {
  auto* sound = static_cast<KSound*>(source);
  if (!sound->mFileBytes) return 0;
  const std::size_t left = sound->mFileSize - sound->mReadPosition;
  // Dividing first keeps size * count from overflowing: with 10 bytes left, a size of 4 and a
  // count of 3, 4 > 10 / 3 and the read is cut to 10. The result is in bytes, which is also
  // fread's item count when size is 1.
  const std::size_t n = (count != 0 && size > left / count) ? left : std::min(size * count, left);
  std::memcpy(destination, sound->mFileBytes.get() + sound->mReadPosition, n);
  sound->mReadPosition += n;
  return n;
}

int KSound::memorySeek(void* source, std::int64_t offset, int whence) {
  auto* sound = static_cast<KSound*>(source);
  const auto size = static_cast<std::int64_t>(sound->mFileSize);
  auto position = static_cast<std::int64_t>(sound->mReadPosition);
  if (whence == SEEK_SET)
    position = offset;
  else if (whence == SEEK_CUR)
    position += offset;
  else if (whence == SEEK_END)
    position = size;
  // Clamped to 0..mFileSize so that memoryRead's subtraction of the position from the size can't
  // wrap.
  sound->mReadPosition = static_cast<std::size_t>(std::clamp<std::int64_t>(position, 0, size));
  return 0;
}

int KSound::memoryClose(void* source) {
  // Only rewinds; the bytes stay with mFileBytes, which frees them.
  static_cast<KSound*>(source)->mReadPosition = 0;
  return 0;
}

long KSound::memoryTell(void* source) {
  return static_cast<long>(static_cast<KSound*>(source)->mReadPosition);
}

// The PCM format comes from the current link: 16-bit samples at its channels and rate.
bool KSound::openVorbis() {
  KSoundSystem& s = soundSystem();
  // The decoder keeps this sound's address as its source and reads the headers during the call, so
  // the file bytes, size and read position must be set beforehand.
  mDecoder->open = ov_open_callbacks(this, &mDecoder->file, nullptr, 0, s.callbacks) == 0;
  if (!mDecoder->open) return false;
  const vorbis_info* info = ov_info(&mDecoder->file, -1);
  mFormat = makePcmFormat(info ? static_cast<std::uint32_t>(info->channels) : 0, kStreamBits,
                          info ? static_cast<std::uint32_t>(info->rate) : 0);
  return true;
}

void KSound::closeVorbis() {
  if (!mDecoder->open) return;
  ov_clear(&mDecoder->file);
  mDecoder->open = false;
}

// ---- Making streams ----

bool KSound::loadStream(const char* path) {
  if (soundSystem().suspended) return false;
  unsigned char* bytes = nullptr;
  std::size_t size = 0;
  if (!KResource::loadFile(path, &bytes, &size)) return false;
  // The bytes pass to a FileBytes, which ends in std::free, so loadFile's buffer has to come from
  // malloc.
  return openStreamFromMemory(FileBytes(bytes), size);
}

bool KSound::openStreamFromMemory(FileBytes bytes, std::size_t size) {
  // The global volume walk reads a stream's voice and flags under the lock.
  KSoundLockHold hold;
  freeSound();
  mHalfBufferSize = kVorbisHalfBufferBytes;
  mFileKind = kFileVorbis;
  mFileBytes = std::move(bytes);
  mFileSize = size;
  mReadPosition = 0;
  if (!openVorbis()) {
    mFileBytes.reset();
    mFileSize = 0;
    return false;
  }
  createStreamBuffer();
  // createStreamBuffer tells success only through mLoaded. On failure the decoder closes before
  // the bytes it reads are released.
  if (!mLoaded) {
    closeVorbis();
    mFileBytes.reset();
    mFileSize = 0;
    return false;
  }
  return true;
}

void KSound::createPcmStream(std::int32_t channels, std::int32_t bitsPerSample,
                             std::int32_t samplesPerSecond, KSoundRewindFunction rewind,
                             KSoundFillFunction fill, void* userData,
                             std::int32_t halfBufferBytes) {
  KSoundLockHold hold;
  freeSound();
  if (!fill || halfBufferBytes <= 0) return;
  mRewind = rewind;
  mFill = fill;
  mUserData = userData;
  mHalfBufferSize = halfBufferBytes;
  mFileBytes.reset();
  mFileSize = 0;
  mFileKind = kFileVorbis;
  mFormat =
      makePcmFormat(static_cast<std::uint32_t>(channels), static_cast<std::uint32_t>(bitsPerSample),
                    static_cast<std::uint32_t>(samplesPerSecond));
  createStreamBuffer();
}

void KSound::createStreamBuffer() {
  const auto half = static_cast<std::size_t>(mHalfBufferSize);
  if (!mScratch) mScratch = std::make_unique<unsigned char[]>(half);
  // One voice holds both halves end to end, 65536 bytes for the default half; the scratch buffer
  // holds just one.
  createVoiceBuffer(0, static_cast<std::uint32_t>(half * 2));
  if (!mVoices[0]) {
    mScratch.reset();
    return;
  }
  mLoaded = true;
  mVoiceCount = 1;
  mIsStream = true;
}

// ---- Playing ----

void KSound::moveToSoundList() {
  if (!mInStreamList) return;
  KSoundSystem& s = soundSystem();
  s.streams.remove(this);
  s.sounds.append(this);
  mInStreamList = false;
}

void KSound::playStream(bool loop) {
  KSoundSystem& s = soundSystem();
  // A paused stream ignores play unless the system is suspended; setStreamPaused(false) is what
  // continues it.
  if (mPaused) {
    if (!s.suspended) return;
    // Suspended: starting now would only replay two stale halves until the focus returns.
    KSoundLockHold hold;
    mPlayOnResume = true;
    mPlayOnResumeLoop = loop;
    return;
  }
  stopStream();
  if (!mLoaded || !mVoices[0]) return;
  {
    // Not yet in the stream list, so the sound thread leaves the stream alone while it fills.
    KSoundLockHold hold;
    moveToSoundList();
    mStreamLooping = false;
    // Half 0 is due first, once the cursor has moved on into half 1.
    mNextVoice = 0;
  }
  // A Vorbis source was already put back to its start by stopStream; a PCM source needs its own
  // callback for that.
  if (mFill && mRewind) mRewind(mUserData);
  if (!fillStreamHalf(0) || !fillStreamHalf(1)) return;

  applyVoiceVolume(0);
  mVoices[0]->SetCurrentPosition(0);
  // DSBPLAY_LOOPING makes the cursor circle through the two halves even for a stream that plays
  // once; whether the source repeats depends on mStreamLooping.
  HRESULT hr = mVoices[0]->Play(0, 0, DSBPLAY_LOOPING);
  if (hr == DSERR_BUFFERLOST) {
    engineLog("Sound: buffer lost, re-creating for stream");
    hr = recreateStreamVoice();
  }
  if (hr != DS_OK)
    engineLog("Sound: Play returned 0x%X for stream, WARNING", static_cast<unsigned>(hr));

  // Joining the stream list hands the stream to the sound thread, so it comes last, after both
  // halves are written and Play has been called.
  KSoundLockHold hold;
  s.sounds.remove(this);
  s.streams.append(this);
  mInStreamList = true;
  mStreamLooping = loop;
}

// A lost stream buffer comes back silent, at the stream's volume, playing from its start; the
// next refills bring the sound back.
HRESULT KSound::recreateStreamVoice() {
  createVoiceBuffer(0, static_cast<std::uint32_t>(mHalfBufferSize) * 2);
  if (!mVoices[0]) return DSERR_BUFFERLOST;
  applyVoiceVolume(0);
  mVoices[0]->SetCurrentPosition(0);
  return mVoices[0]->Play(0, 0, DSBPLAY_LOOPING);
}

void KSound::stopStream() {
  if (soundSystem().suspended) {
    mPlayOnResume = false;  // the last request wins
    return;
  }
  // refillStream calls this while refillStreams already holds the lock, so the lock must let its
  // owner acquire it again.
  KSoundLockHold hold;
  moveToSoundList();
  if (mLoaded && mIsStream && mVoices[0]) {
    mVoices[0]->Stop();
    if (mDecoder->open) ov_time_seek(&mDecoder->file, 0.0);
  }
  mSavedPositions[0] = -1;
  mPaused = false;
  mInStreamList = false;
  mStreamLooping = false;
}

void KSound::setStreamPaused(bool pause) {
  if (!mIsStream) {
    if (!mLoaded || soundSystem().suspended) return;
    if (pause) {
      if (mPaused) return;
      if (!mLooping) {
        stopSample();
        return;
      }
      mPaused = true;
      for (std::int32_t i = 0; i < kMaxVoices; ++i) {
        DWORD status = 0;
        if (!mVoices[i] || mVoices[i]->GetStatus(&status) != DS_OK || !(status & 0x1D)) continue;
        DWORD play = 0;
        mVoices[i]->GetCurrentPosition(&play, nullptr);
        mSavedPositions[i] = static_cast<std::int32_t>(play);
        mVoices[i]->Stop();
      }
    } else if (mPaused && mLooping) {
      resumeSample();
    }
    return;
  }

  if (!mLoaded || soundSystem().suspended) return;
  KSoundLockHold hold;
  if (pause) {
    if (mPaused || !mInStreamList || !mVoices[0]) return;
    DWORD play = 0;
    mVoices[0]->GetCurrentPosition(&play, nullptr);
    mSavedPositions[0] = static_cast<std::int32_t>(play);
    mVoices[0]->Stop();
    // The stream stays in the stream list while paused; this flag is what makes refillStream pass
    // it by.
    mPaused = true;
    return;
  }
  if (!mPaused || !mInStreamList || !mVoices[0]) return;
  applyVoiceVolume(0);
  mVoices[0]->SetCurrentPosition(static_cast<DWORD>(mSavedPositions[0]));
  HRESULT hr = mVoices[0]->Play(0, 0, DSBPLAY_LOOPING);
  if (hr == DSERR_BUFFERLOST) {
    engineLog("Sound: buffer lost, re-creating for stream");
    mSavedPositions[0] = 0;
    hr = recreateStreamVoice();
  }
  // On failure mPaused stays set, so a later call can try the resume again.
  if (hr != DS_OK) {
    engineLog("Sound: Play returned 0x%X for stream, WARNING", static_cast<unsigned>(hr));
    return;
  }
  mPaused = false;
  mSavedPositions[0] = -1;
}

// ---- Refilling ----

std::int32_t KSound::readStream(unsigned char* destination, std::int32_t bytes) {
  if (mFill) return mFill(mUserData, destination, bytes);
  if (!mDecoder->open) return -1;
  int section = 0;
  // Signed little-endian samples of two bytes, matching kStreamBits. One call may give less than
  // asked, which is why fillStreamHalf loops.
  return static_cast<std::int32_t>(
      ov_read(&mDecoder->file, reinterpret_cast<char*>(destination), bytes, 0, 2, 1, &section));
}

void KSound::rewindStream() {
  if (mFill) {
    if (mRewind) mRewind(mUserData);
  } else if (mDecoder->open) {
    ov_time_seek(&mDecoder->file, 0.0);
  }
}

bool KSound::fillStreamHalf(std::int32_t half) {
  if (!mScratch) return false;
  const std::int32_t size = mHalfBufferSize;
  std::int32_t produced = 0;
  while (produced < size) {
    std::int32_t got = readStream(mScratch.get() + produced, size - produced);
    // When a looping source ends or fails, one rewind and one more read are tried; if that gives
    // nothing either, the loop ends, so an empty source can't spin forever. With 10000 bytes left
    // for a 32768-byte half, the other 22768 come from the start.
    if (got <= 0 && mStreamLooping) {
      rewindStream();
      got = readStream(mScratch.get() + produced, size - produced);
    }
    if (got < 0) return false;
    if (got == 0) break;
    // Trims the count of a fill function that reports more than it was asked for, so produced
    // can't pass size.
    produced += std::min(got, size - produced);
  }

  void* data = nullptr;
  DWORD length = 0;
  const HRESULT hr = mVoices[0]->Lock(static_cast<DWORD>(half * size), static_cast<DWORD>(size),
                                      &data, &length, nullptr, nullptr, 0);
  if (hr != DS_OK || !data) {
    engineLog("Sound: Lock (stream) returned 0x%X, FAILED", static_cast<unsigned>(hr));
    // A failed lock alone does not end the stream: the result still tells whether the source had
    // data.
    return produced > 0;
  }
  auto* out = static_cast<unsigned char*>(data);
  const DWORD kept = std::min<DWORD>(length, static_cast<DWORD>(produced));
  // The rest of a partly filled half is zeroed, or sound from the previous lap would be heard
  // again.
  std::memset(out + kept, 0, length - kept);
  std::memcpy(out, mScratch.get(), kept);
  mVoices[0]->Unlock(data, length, nullptr, 0);
  return produced > 0;
}

void KSound::refillStream() {
  if (!mVoices[0] || mPaused) return;
  DWORD play = 0;
  mVoices[0]->GetCurrentPosition(&play, nullptr);
  const auto half = static_cast<DWORD>(mHalfBufferSize);
  bool filled;
  // A half is rewritten only while the cursor is in the other one, and mNextVoice is the half that
  // is due. With halves of 32768, a cursor at 40000 refills half 0 and makes half 1 due; nothing
  // more happens until the cursor wraps below 32768.
  if (mNextVoice == 0 && play >= half) {
    filled = fillStreamHalf(0);
    mNextVoice = 1;
  } else if (mNextVoice == 1 && play < half) {
    filled = fillStreamHalf(1);
    mNextVoice = 0;
  } else {
    return;
  }
  if (!filled && !mStreamLooping) stopStream();
}

void KSound::refillStreams() {
  KSoundSystem& s = soundSystem();
  // Held through the whole pass, so a fill or rewind callback runs under the lock here and must
  // not wait for a thread that needs it.
  KSoundLockHold hold;
  // A stream that ends leaves the list, so step on before refilling.
  for (KSound* sound = s.streams.getFirst(); sound;) {
    KSound* next = KList<KSound>::getNext(sound);
    sound->refillStream();
    sound = next;
  }
}

void KSound::refillThreadProc(KSysThreadArg, KSysThreadArg) {
  KSoundSystem& s = soundSystem();
  // The flag is read once a pass, so the loop can run on for one sleep and one pass after it is
  // set. Whoever waits for its end must not hold the sound lock, which the pass needs.
  while (!s.stopRefill) {
    Sleep(kRefillPeriodMs);
    refillStreams();
  }
}
