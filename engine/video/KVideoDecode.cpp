/*
 * Decodes an Ogg file on its own thread into picture and sound slots that the playing side
 * consumes. readBlock feeds file bytes to the sync layer, queueBufferedPages moves whole pages
 * into the streams, and decodeSound and decodePicture turn their packets into slots for the ready
 * queues. The mSoundNeedsData and mPictureNeedsData flags tell decodeStep when to fetch more
 * pages. mDecoderLock is held for a whole step, and mLock is taken inside it, briefly, for what
 * the playing side shares. A generation number on each slot tells the passes of a looping video
 * apart.
 */
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/KResource.h"
#include "engine/video/KVideo.h"
#include "engine/video/KVideoCodec.h"
#include "platform/win32/Kernel32.h"

static_assert(std::endian::native == std::endian::little,
              "frame pixels are built as 32-bit values with red in the low byte");

namespace {

constexpr std::int32_t kOpaque = 255;

// Each value must already lie in 0..255, since nothing is masked: red 255, green 128, blue 0 and
// alpha 255 give 0xFF0080FF.
std::uint32_t packPixel(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b) << 16 | static_cast<std::uint32_t>(a) << 24;
}

std::int32_t channel(float value) { return std::clamp(static_cast<std::int32_t>(value), 0, 255); }

// Studio-range Y'CbCr to 8-bit RGB with the ITU-R 601 weights.
struct Rgb {
  std::int32_t r, g, b;
};
// With neutral chroma (128), y 16 gives black and y 235 gives 255 in each channel. Values outside
// that range overshoot, and channel clamps them.
Rgb toRgb(unsigned char y, unsigned char u, unsigned char v) {
  const float luma = (static_cast<float>(y) - 16.0F) / 219.0F;
  const float cb = (static_cast<float>(u) - 128.0F) / 224.0F;
  const float cr = (static_cast<float>(v) - 128.0F) / 224.0F;
  return {channel(255.0F * (luma + 1.402F * cr)),
          channel(255.0F * (luma - 0.344136F * cb - 0.714136F * cr)),
          channel(255.0F * (luma + 1.772F * cb))};
}

std::int16_t toSample(float value) {
  const float scaled = value * 32767.0F + 0.5F;
  // NaN fails both range tests below, and casting it to an integer would be undefined, so it is
  // caught first. The tests also catch full scale: 1.0 scales to 32767.5 and becomes 32767.
  if (std::isnan(scaled)) return 0;
  if (scaled <= -32768.0F) return INT16_MIN;
  if (scaled >= 32767.0F) return INT16_MAX;
  return static_cast<std::int16_t>(scaled);
}

// Runs every pixel of the picture window through the 4:2:0 conversion (other samplings have
// larger chroma planes, so the same positions stay inside them).
template <class Store>
void forEachPixel(const yuv_buffer& yuv, const theora_info& info, std::int32_t width,
                  std::int32_t height, Store store) {
  const auto ox = static_cast<std::int64_t>(info.offset_x);
  const auto oy = static_cast<std::int64_t>(info.offset_y);
  // A window reaching past a plane stores nothing, so the caller's pixels stay as they were.
  // Chroma is rounded up for odd sizes: a width of 5 reads 3 chroma samples. The 64-bit offsets
  // keep these sums from overflowing.
  if (ox + width > yuv.y_width || oy + height > yuv.y_height ||
      ox / 2 + (width + 1) / 2 > yuv.uv_width || oy / 2 + (height + 1) / 2 > yuv.uv_height)
    return;
  for (std::int32_t r = 0; r < height; ++r) {
    const unsigned char* y = yuv.y + (oy + r) * yuv.y_stride + ox;
    // Two rows share one chroma row: with oy 8, rows 0 and 1 both read chroma row 4.
    const std::int64_t chromaRow = (oy / 2 + r / 2) * yuv.uv_stride + ox / 2;
    const unsigned char* u = yuv.u + chromaRow;
    const unsigned char* v = yuv.v + chromaRow;
    for (std::int32_t col = 0; col < width; ++col)
      store(r * width + col, toRgb(y[col], u[col / 2], v[col / 2]));
  }
}

}  // namespace

// ---- Reading ----

std::uint32_t KVideo::readBlock() {
  // Returns the number of bytes added, or 0 at the end of the file and on failure. A failed read
  // never reaches ogg_sync_wrote, so the sync layer does not see the unfilled buffer.
  if (mReadPosition >= mFileSize) return 0;
  const std::uint32_t n = std::min(kBlockBytes, mFileSize - mReadPosition);
  char* buffer = ogg_sync_buffer(&mCodec->sync, static_cast<long>(n));
  if (!buffer) return 0;
  if (mFileBytes)
    std::memcpy(buffer, mFileBytes.get() + mReadPosition, n);
  else if (!mFile || mFile->read(buffer, n) != K_RES_OK)
    return 0;
  ogg_sync_wrote(&mCodec->sync, static_cast<long>(n));
  mReadPosition += n;
  return n;
}

void KVideo::queuePage() {
  KVideoCodec& c = *mCodec;
  // The page is offered to both streams, and libogg refuses it where the serial number differs.
  // Both flags are cleared all the same; a stream that got nothing sets its flag again at its next
  // empty packetout.
  if (c.theoraStreamMade) {
    ogg_stream_pagein(&c.theoraStream, &c.page);
    mPictureNeedsData = false;
  }
  if (c.vorbisStreamMade) {
    ogg_stream_pagein(&c.vorbisStream, &c.page);
    mSoundNeedsData = false;
  }
}

bool KVideo::queueBufferedPages() {
  bool queued = false;
  int got;
  while ((got = ogg_sync_pageout(&mCodec->sync, &mCodec->page)) != 0) {
    // A negative result means bytes were skipped to find the next page, so the search goes on.
    if (got < 0) continue;
    queuePage();
    queued = true;
  }
  return queued;
}

// Back to the first byte: the decoders forget what they were given and start a new pass.
void KVideo::rewindCodecs() {
  KVideoCodec& c = *mCodec;
  mReadPosition = 0;
  if (mFile) mFile->seek(0, 0);
  // A fresh decoder numbers the next frame 0. (Setting granule position 0 would number it -1 in
  // current streams, whose granule positions count frames from 1.)
  if (c.theoraReady) {
    theora_clear(&c.theora);
    // theoraInfo still holds the setup from the headers, so the new decoder needs no second header
    // pass. If this fails, decodePicture yields no more pictures.
    c.theoraReady = theora_decode_init(&c.theora, &c.theoraInfo) == 0;
    if (c.theoraReady)
      theora_control(&c.theora, TH_DECCTL_SET_PPLEVEL, &mPostProcessingLevel,
                     sizeof(mPostProcessingLevel));
  }
  ogg_sync_reset(&c.sync);
  if (c.theoraStreamMade) ogg_stream_reset(&c.theoraStream);
  if (c.vorbisStreamMade) ogg_stream_reset(&c.vorbisStream);
  if (c.vorbisReady) vorbis_synthesis_restart(&c.vorbisDsp);
  // Sound positions count from 0 again, matching the frame numbers of the new pass.
  c.soundGranule = 0;
}

// ---- The decoding thread ----

void KVideo::decodeThreadProc(KSysThreadArg video, KSysThreadArg) {
  auto* self = reinterpret_cast<KVideo*>(video);
  while (!self->mStop) {
    {
      // Released before the Sleep below, so another thread can take the decoder between steps.
      Hold decoder(self->mDecoderLock);
      std::int32_t frame = -1, sound = -1;
      {
        Hold lock(self->mLock);
        if (self->mTheoraHeaders == kHeadersComplete && !self->mFreeFrames.empty())
          frame = self->mFreeFrames.pop();
        if (self->mVorbisHeaders == kHeadersComplete && !self->mFreeSounds.empty())
          sound = self->mFreeSounds.pop();
      }
      if (frame >= 0 || sound >= 0) self->decodeStep(frame, sound);
    }
    Sleep(1);
  }
}

void KVideo::decodeStep(std::int32_t frameSlot, std::int32_t soundSlot) {
  // A slot number of -1 means there is nothing to fill. Each slot passed in leaves this method
  // through a ready queue or back through its free queue.
  bool frameDone = frameSlot < 0;
  bool soundDone = soundSlot < 0;
  if (!soundDone) mSounds[soundSlot].filled = 0;
  bool endHandled = false;
  for (;;) {
    if ((frameDone && soundDone) || mExhausted || endHandled) {
      // No more data will come for this slot in this step, so a partly filled one goes out short.
      if (!soundDone && mSounds[soundSlot].filled > 0) {
        handOverSound(soundSlot);
        soundDone = true;
      }
      Hold lock(mLock);
      if (!frameDone) mFreeFrames.push(frameSlot);
      if (!soundDone) mFreeSounds.push(soundSlot);
      return;
    }
    if (!soundDone && decodeSound(soundSlot)) soundDone = true;
    if (!frameDone && decodePicture(frameSlot)) frameDone = true;
    const bool soundStuck = soundDone || mSoundNeedsData;
    const bool pictureStuck = frameDone || mPictureNeedsData;
    // More pages are fetched only when neither side can advance: each is finished or out of
    // packets, and at least one still lacks data.
    if (!soundStuck || !pictureStuck || (frameDone && soundDone)) continue;

    // Pages left in the sync buffer (the header search may have read ahead) come first.
    if (queueBufferedPages() || (readBlock() > 0 && queueBufferedPages())) continue;
    reachEndOfFile(soundSlot, soundDone);
    endHandled = true;
  }
}

// At the end of the file, once no stream has a packet left, a looping video starts its next pass
// and any other video has exhausted its data.
void KVideo::reachEndOfFile(std::int32_t soundSlot, bool& soundDone) {
  // A stream whose headers are not complete counts as dry, so it cannot hold up the end. If the
  // other stream still has packets, nothing is rewound, because the stream reset would discard
  // them.
  const bool pictureDry = mTheoraHeaders != kHeadersComplete || mPictureNeedsData;
  const bool soundDry = mVorbisHeaders != kHeadersComplete || mSoundNeedsData;
  if (pictureDry && soundDry) {
    // The last sound of this pass goes out with this pass's positions.
    if (!soundDone && mSounds[soundSlot].filled > 0) {
      handOverSound(soundSlot);
      soundDone = true;
    }
    bool more = false;
    if (mLoop) {
      {
        Hold lock(mLock);
        rewindCodecs();
        ++mDecodeGeneration;
        mPictureNeedsData = mSoundNeedsData = true;
        mExhausted = false;
      }
      // If not even the first block can be read again, the loop is given up and the video counts
      // as exhausted.
      more = readBlock() > 0;
      queueBufferedPages();
    }
    if (!more) {
      Hold lock(mLock);
      mExhausted = true;
    }
  }
  // fillSound starts the clock only when it has sound to play. Without this, a video with no sound
  // data would stay at time 0 and its later frames would never become due.
  if (mSoundNeedsData) {
    Hold lock(mLock);
    mClockRunning = true;
  }
}

bool KVideo::decodeSound(std::int32_t slotNumber) {
  KVideoCodec& c = *mCodec;
  SoundSlot& slot = mSounds[slotNumber];
  const std::int32_t capacity = mSoundChunk * kBytesPerSample;
  const std::int32_t frameBytes = mChannels * kBytesPerSample;
  // Fills the slot across as many packets as needed. If data runs out first, it returns false and
  // the partial content stays, so decodeStep can call again once pages have arrived.
  while (slot.filled < capacity && !mSoundNeedsData) {
    float** pcm = nullptr;
    const int pending = vorbis_synthesis_pcmout(&c.vorbisDsp, &pcm);
    if (pending > 0) {
      // With 192 bytes left and 4 bytes per frame, 48 of 1024 pending frames are taken; the rest
      // stay in the decoder for the next slot.
      const int taken = std::min(pending, (capacity - slot.filled) / frameBytes);
      if (taken <= 0) break;
      auto* out = reinterpret_cast<std::int16_t*>(slot.buffer.get() + slot.filled);
      for (int i = 0; i < taken; ++i)
        for (int ch = 0; ch < mChannels; ++ch) *out++ = toSample(pcm[ch][i]);
      vorbis_synthesis_read(&c.vorbisDsp, taken);
      // The decoder's position is the end of all pending samples. At 5000 with 1024 pending and 48
      // taken, the copied sound ends at 4024. Without a known position, the count simply runs on.
      if (c.vorbisDsp.granulepos >= 0)
        c.soundGranule = c.vorbisDsp.granulepos - pending + taken;
      else
        c.soundGranule += taken;
      slot.filled += taken * frameBytes;
      continue;
    }
    ogg_packet packet;
    const int got = ogg_stream_packetout(&c.vorbisStream, &packet);
    if (got == 0) {
      mSoundNeedsData = true;
    } else if (got > 0 && vorbis_synthesis(&c.vorbisBlock, &packet) == 0) {
      vorbis_synthesis_blockin(&c.vorbisDsp, &c.vorbisBlock);
    }
  }
  if (slot.filled < capacity) return false;
  handOverSound(slotNumber);
  return true;
}

void KVideo::handOverSound(std::int32_t slotNumber) {
  SoundSlot& slot = mSounds[slotNumber];
  Hold lock(mLock);
  slot.unplayed = slot.filled;
  // soundGranule marks the end of the slot's sound, so its length is subtracted: 44100 with 8192
  // bytes of 4-byte frames gives 42052. The fields are set before the push because fillSound reads
  // them once the slot is queued.
  slot.firstSample = mCodec->soundGranule - slot.filled / (mChannels * kBytesPerSample);
  slot.generation = mDecodeGeneration;
  mReadySounds.push(slotNumber);
}

bool KVideo::decodePicture(std::int32_t slotNumber) {
  KVideoCodec& c = *mCodec;
  // Reporting a lack of data keeps decodeStep from retrying a picture that no decoder can deliver.
  if (!c.theoraReady) mPictureNeedsData = true;
  while (!mPictureNeedsData) {
    ogg_packet packet;
    const int got = ogg_stream_packetout(&c.theoraStream, &packet);
    if (got == 0) {
      mPictureNeedsData = true;
      break;
    }
    // Holes, and the header packets a new pass reads again, are no pictures.
    if (got < 0 || theora_packet_isheader(&packet)) continue;
    if (mPostProcessingStep != 0) {
      mPostProcessingLevel += mPostProcessingStep;
      theora_control(&c.theora, TH_DECCTL_SET_PPLEVEL, &mPostProcessingLevel,
                     sizeof(mPostProcessingLevel));
      mPostProcessingStep = 0;
    }
    if (packet.granulepos >= 0)
      theora_control(&c.theora, TH_DECCTL_SET_GRANPOS, &packet.granulepos,
                     sizeof(packet.granulepos));
    if (theora_decode_packetin(&c.theora, &packet) < 0) continue;
    const double end = theora_granule_time(&c.theora, c.theora.granulepos);
    double videoTime;
    bool newPass;
    {
      Hold lock(mLock);
      ++mFramesDecoded;
      // The length is learned while decoding and grows with the latest frame end seen; getClock
      // and takeDueFrame rely on it for stalls and loops.
      mLength = std::max(mLength, end);
      videoTime = mVideoTime;
      newPass = mShownGeneration != mDecodeGeneration;
    }
    // A frame that ended before the current position is dropped before the costly conversion,
    // though it had to be decoded because later frames build on it. Until the new pass is shown,
    // mVideoTime belongs to the old one: at 9.9 s, a new frame ending at 0.04 s would wrongly look
    // late.
    if (end >= videoTime || newPass) {
      FrameSlot& slot = mFrames[slotNumber];
      if (mAlphaSource)
        convertAlphaFrame(slot.pixels.get());
      else
        convertFrame(slot.pixels.get());
      const std::int64_t frame = theora_granule_frame(&c.theora, c.theora.granulepos);
      slot.frameNumber = static_cast<std::int32_t>(frame);
      // frame / fps, divided last so that a clock reading of exactly that time compares equal
      // (frame numbers beyond 32 bits only come from broken files and are not exact anyway).
      const double numerator = c.theoraInfo.fps_numerator;
      const double denominator = c.theoraInfo.fps_denominator;
      // Frame 100 at 30000/1001 fps starts at 100 * 1001 / 30000, about 3.337 s.
      slot.startTime = (frame >= 0 && frame <= INT32_MAX)
                           ? static_cast<double>(
                                 frame * static_cast<std::int64_t>(c.theoraInfo.fps_denominator)) /
                                 numerator
                           : static_cast<double>(frame) * denominator / numerator;
      Hold lock(mLock);
      slot.generation = mDecodeGeneration;
      mReadyFrames.push(slotNumber);
      return true;
    }
    {
      Hold lock(mLock);
      ++mFramesDropped;
    }
    // Each dropped frame lowers post-processing by one level, down to 0, from the next picture
    // packet on, to save decoding time.
    mPostProcessingStep = mPostProcessingLevel > 0 ? -1 : 0;
  }
  return false;
}

void KVideo::convertFrame(std::uint32_t* out) {
  yuv_buffer yuv;
  if (theora_decode_YUVout(&mCodec->theora, &yuv) != 0) return;
  // With an alpha video the alpha bits stay 0, because showFrameWithAlpha ORs them in later.
  const std::int32_t alpha = mAlphaVideo ? 0 : kOpaque;
  forEachPixel(yuv, mCodec->theoraInfo, mPictureWidth, mPictureHeight,
               [&](std::int32_t at, Rgb c) { out[at] = packPixel(c.r, c.g, c.b, alpha); });
}

void KVideo::convertAlphaFrame(std::uint32_t* out) {
  yuv_buffer yuv;
  if (theora_decode_YUVout(&mCodec->theora, &yuv) != 0) return;
  forEachPixel(yuv, mCodec->theoraInfo, mPictureWidth, mPictureHeight, [&](std::int32_t at, Rgb c) {
    // Red serves as the brightness index; channel has clamped it to 0..255, so the table needs 256
    // entries.
    out[at] = mAlphaTable[static_cast<std::size_t>(c.r)];
  });
}
