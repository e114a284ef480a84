/*
 * Keeps a video's position and uses it to decide which decoded frame to show and which sound bytes
 * to hand out. The position is a millisecond clock plus an offset that fillSound corrects from the
 * sound being played, so the pictures follow the sound. updateFrame compares the position with the
 * front of the ready queue, draws a due frame and returns its slot to the free queue. Queues and
 * clock are touched under mLock, while drawing and copying run outside it on slots that are not in
 * the free queue.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "engine/graphics/KGraphic.h"
#include "engine/sound/KSound.h"
#include "engine/video/KVideo.h"
#include "platform/win32/Kernel32.h"

// ---- The clock ----

double KVideo::getClock() {
  if (!mClockStarted) {
    mClockStart = KMiscTools::getMilliseconds();
    mClockStarted = true;
  }
  const std::uint32_t now = KMiscTools::getMilliseconds();
  const double lengthMs = std::trunc(mLength * 1000.0);
  if (mHasLastRead && lengthMs >= 1.0 && now - mLastRead > lengthMs) {
    // A long stall: keep the position within the video instead of racing through frames.
    const std::uint32_t gap = now - mLastRead;
    const std::uint32_t period =
        lengthMs >= UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(lengthMs);
    // Only whole video lengths are skipped: with a 10 s video and a gap of 25000 ms, step is 20000
    // and the position advances by 5 s. The lengthMs >= 1.0 test above keeps period from being 0.
    const std::uint32_t step = gap - gap % period;
    const auto ahead = static_cast<std::int32_t>(now - mClockStart);
    // The start moves at most up to now, so this correction cannot make the reading negative.
    if (ahead > 0) mClockStart += std::min(step, static_cast<std::uint32_t>(ahead));
  }
  mLastRead = now;
  mHasLastRead = true;
  // Signed: after a loop the start may lie just ahead of now, and the new pass then waits.
  return static_cast<std::int32_t>(now - mClockStart) / 1000.0;
}

double KVideo::getVideoTime() { return mClockRunning ? getClock() + mClockOffset : 0.0; }

// ---- Showing ----

std::int32_t KVideo::takeDueFrame() {
  // Needs mLock held and a fresh mVideoTime. A returned slot has left the ready queue, and the
  // caller must push it to mFreeFrames.
  if (mReadyFrames.empty()) return -1;
  const FrameSlot& slot = mFrames[mReadyFrames.front()];
  if (slot.generation != mShownGeneration) {
    mShownGeneration = slot.generation;
    // Frames of a new pass start again near 0 while the clock still counts the old pass. Moving
    // the start by one length turns a reading of 10.02 s in a 10 s video into 0.02 s; mVideoTime
    // is then read again for the comparison below.
    mClockStart += static_cast<std::uint32_t>(std::lround(mLength * 1000.0));
    mVideoTime = getVideoTime();
  }
  return slot.startTime <= mVideoTime ? mReadyFrames.pop() : -1;
}

void KVideo::updateFrame() {
  if (!mOpen) return;
  // The sound starts outside the video lock: its fills take the video lock under the sound lock.
  if (mSound && !mSoundStarted) {
    bool ready;
    {
      Hold lock(mLock);
      ready = mReadySounds.size() >= 2;
    }
    if (ready) {
      mSound->playStream(true);
      mSoundStarted = true;
    }
  }

  mLock.acquire();
  mVideoTime = getVideoTime();
  if (mTheoraHeaders != kHeadersComplete) {
    if (mExhausted && mReadySounds.empty()) mEnded = true;
  } else if (mReadyFrames.empty()) {
    if (mExhausted) mEnded = true;
  } else {
    const std::int32_t slot = takeDueFrame();
    if (slot >= 0) {
      mShownFrameNumber = mFrames[slot].frameNumber;
      mLock.release();
      if (mAlphaVideo) {
        KVideo& alpha = *mAlphaVideo;
        std::int32_t alphaSlot = -1;
        if (alpha.mOpen) {
          Hold lock(alpha.mLock);
          alpha.mVideoTime = alpha.getVideoTime();
          alphaSlot = alpha.takeDueFrame();
        }
        // With no alpha frame due, the colour frame is not drawn and its slot just returns to the
        // free queue.
        if (alphaSlot >= 0) {
          showFrameWithAlpha(mFrames[slot], alpha.mFrames[alphaSlot]);
          Hold lock(alpha.mLock);
          alpha.mFreeFrames.push(alphaSlot);
        }
      } else {
        showFrame(mFrames[slot]);
      }
      mLock.acquire();
      mFreeFrames.push(slot);
    }
  }
  mLock.release();
  if (!mEnded) Sleep(1);
}

void KVideo::showFrame(const FrameSlot& slot) {
  if (!mPicture) return;
  mHasPicture = true;
  mPicture->makePictureFromPixels(slot.pixels.get(), mPictureWidth, mPictureHeight, true,
                                  mAlphaVideo != nullptr, 0, nullptr);
}

void KVideo::showFrameWithAlpha(FrameSlot& slot, const FrameSlot& alpha) {
  // Pictures of different sizes merge where they overlap.
  const std::int32_t width = std::min(mPictureWidth, mAlphaVideo->mPictureWidth);
  const std::int32_t height = std::min(mPictureHeight, mAlphaVideo->mPictureHeight);
  // convertFrame stored the colour pixels with alpha 0, so OR can add the alpha frame's bits. Each
  // picture is indexed with its own row width.
  for (std::int32_t r = 0; r < height; ++r)
    for (std::int32_t col = 0; col < width; ++col)
      slot.pixels[r * mPictureWidth + col] |= alpha.pixels[r * mAlphaVideo->mPictureWidth + col];
  if (!mPicture) return;
  mHasPicture = true;
  mPicture->makePictureFromPixels(slot.pixels.get(), mPictureWidth, mPictureHeight, true, true, 0,
                                  nullptr);
}

// ---- The sound ----

std::int32_t KVideo::fillSound(void* video, void* destination, std::int32_t bytes) {
  auto* self = static_cast<KVideo*>(video);
  auto* out = static_cast<unsigned char*>(destination);
  std::int32_t copied = 0;
  bool timed = false;
  double soundTime = 0;

  self->mLock.acquire();
  while (copied < bytes && !self->mReadySounds.empty()) {
    const std::int32_t slotNumber = self->mReadySounds.front();
    SoundSlot& slot = self->mSounds[slotNumber];
    // A slot that fits whole leaves the ready queue now and becomes free after the copy; otherwise
    // it stays at the front. For 6000 bytes and two slots of 4096, the second gives 1904 and keeps
    // 2192 for the next call.
    const bool leaves = slot.unplayed <= bytes - copied;
    if (leaves) self->mReadySounds.pop();
    const std::int32_t from = slot.filled - slot.unplayed;
    const std::int32_t frameBytes = self->mChannels * kBytesPerSample;
    // Sound decoded ahead for another pass has that pass's positions and must not set the clock.
    if (!timed && slot.generation == self->mShownGeneration) {
      // The sample heard now is one half-buffer behind the one written.
      timed = true;
      // In stereo at 44100 Hz with mSoundChunk 8820, a slot starting at sample 44100 gives (44100
      // - 4410) / 44100 = 0.9 s.
      soundTime = static_cast<double>(slot.firstSample + from / frameBytes -
                                      self->mSoundChunk / self->mChannels) /
                  self->mRate;
    }
    const std::int32_t n = std::min(slot.unplayed, bytes - copied);
    self->mLock.release();
    std::memcpy(out + copied, slot.buffer.get() + from, static_cast<std::size_t>(n));
    copied += n;
    self->mLock.acquire();
    slot.unplayed -= n;
    if (leaves) self->mFreeSounds.push(slotNumber);
  }
  if (copied == 0) {
    // Silence keeps the stream going until the decoder catches up.
    self->mLock.release();
    std::memset(out, 0, static_cast<std::size_t>(std::max(bytes, 0)));
    return bytes;
  }
  if (timed) {
    self->mClockRunning = true;
    // Makes getVideoTime equal soundTime at this moment; between fills the millisecond clock
    // carries it on.
    self->mClockOffset = soundTime - self->getClock();
  }
  self->mLock.release();
  return copied;
}
