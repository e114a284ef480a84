#include "engine/video/KVideo.h"

#include <ogg/ogg.h>
#include <theora/theora.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/graphics/KGraphic.h"
#include "engine/sound/KSound.h"
#include "engine/window/KRendererFactory.h"
#include "platform/win32/Kernel32.h"

static_assert(std::endian::native == std::endian::little,
              "frame pixels are built as 32-bit values with red in the low byte");

// The libraries' state of one video.
struct KVideoCodec {
  ogg_sync_state sync{};
  ogg_page page{};
  ogg_stream_state theoraStream{};
  ogg_stream_state vorbisStream{};
  theora_info theoraInfo{};
  theora_comment theoraComment{};
  theora_state theora{};
  vorbis_info vorbisInfo{};
  vorbis_comment vorbisComment{};
  vorbis_dsp_state vorbisDsp{};
  vorbis_block vorbisBlock{};
  std::int64_t soundGranule = 0;

  bool infoMade = false;
  bool theoraStreamMade = false;
  bool vorbisStreamMade = false;
  bool theoraReady = false;
  bool vorbisReady = false;

  KVideoCodec() { ogg_sync_init(&sync); }
  ~KVideoCodec() {
    clear();
    ogg_sync_clear(&sync);
  }
  KVideoCodec(const KVideoCodec&) = delete;
  KVideoCodec& operator=(const KVideoCodec&) = delete;

  void start() {
    clear();
    ogg_sync_reset(&sync);
    theora_info_init(&theoraInfo);
    theora_comment_init(&theoraComment);
    vorbis_info_init(&vorbisInfo);
    vorbis_comment_init(&vorbisComment);
    infoMade = true;
    soundGranule = 0;
  }

  void clear() {
    if (theoraStreamMade) ogg_stream_clear(&theoraStream);
    if (vorbisStreamMade) ogg_stream_clear(&vorbisStream);
    if (vorbisReady) {
      vorbis_block_clear(&vorbisBlock);
      vorbis_dsp_clear(&vorbisDsp);
    }
    if (theoraReady) theora_clear(&theora);
    if (infoMade) {
      theora_comment_clear(&theoraComment);
      theora_info_clear(&theoraInfo);
      vorbis_comment_clear(&vorbisComment);
      vorbis_info_clear(&vorbisInfo);
    }
    infoMade = theoraStreamMade = vorbisStreamMade = theoraReady = vorbisReady = false;
    ogg_sync_reset(&sync);
  }
};

namespace {

constexpr std::int32_t kHeadersComplete = 3;
constexpr std::size_t kPathChars = 259;
constexpr std::int32_t kSoundChunkWithoutPicture = 16384;
constexpr std::int32_t kSmallestSoundChunk = 512;
// Keeps a sound slot's byte count in 32 bits whatever frame rate and sound rate a file states.
constexpr double kLargestSoundChunk = 1 << 20;
constexpr std::int32_t kSoundSlotFrameDurations = 4;
constexpr std::int32_t kBytesPerSample = 2;
constexpr std::int32_t kOpaque = 255;

KVideoPictureFactory& pictureFactory() {
  static KVideoPictureFactory factory = nullptr;
  return factory;
}

std::uint32_t packPixel(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b) << 16 | static_cast<std::uint32_t>(a) << 24;
}

std::int32_t channel(float value) { return std::clamp(static_cast<std::int32_t>(value), 0, 255); }

// Studio-range Y'CbCr to 8-bit RGB with the ITU-R 601 weights.
struct Rgb {
  std::int32_t r, g, b;
};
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
  if (std::isnan(scaled)) return 0;
  if (scaled <= -32768.0F) return INT16_MIN;
  if (scaled >= 32767.0F) return INT16_MAX;
  return static_cast<std::int16_t>(scaled);
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// ---- Slot lists ----

void KVideo::SlotList::push(std::int32_t slot) {
  if (mCount == kSlotCount) return;
  mSlots[(mFirst + mCount) % kSlotCount] = slot;
  ++mCount;
}

std::int32_t KVideo::SlotList::pop() {
  const std::int32_t slot = mSlots[mFirst];
  mFirst = (mFirst + 1) % kSlotCount;
  --mCount;
  return slot;
}

void KVideo::SlotList::fill() {
  clear();
  for (std::int32_t i = 0; i < kSlotCount; ++i) push(i);
}

// ---- Construction ----

KVideo::KVideo() : mCodec(std::make_unique<KVideoCodec>()) {
  mFreeFrames.fill();
  mFreeSounds.fill();
  KList<KVideo>::instance().append(this);
}

KVideo::~KVideo() {
  closeVideo();
  KList<KVideo>::instance().remove(this);
}

void KVideo::setPictureFactory(KVideoPictureFactory factory) { pictureFactory() = factory; }

double KVideo::framesPerSecond() const {
  const theora_info& info = mCodec->theoraInfo;
  return static_cast<double>(info.fps_numerator) / info.fps_denominator;
}

// ---- Opening ----

bool KVideo::hasExtension(const char* path) const {
  const char* dot = std::strrchr(path, '.');
  if (!dot || std::strlen(dot) != 4) return false;
  char ext[5] = {};
  for (int i = 0; i < 4; ++i) ext[i] = lowerAscii(dot[i]);
  return std::strcmp(ext, ".ogv") == 0 || std::strcmp(ext, ".ogg") == 0;
}

bool KVideo::openVideo(const char* path, bool readIntoMemory, KVideo* alphaVideo, KSound* sound,
                       bool loop, bool buildIndexToo) {
  closeVideo();
  if (!path || !hasExtension(path)) return false;
  if (alphaVideo == this) alphaVideo = nullptr;
  if (alphaVideo) alphaVideo->becomeAlphaSource(loop);
  mAlphaVideo = alphaVideo;
  // Without a sound card the sound could never be heard, and a clock waiting for it would never
  // start: such a video plays silent on the engine clock.
  mSound = (sound && KSound::hasSoundCard()) ? sound : nullptr;

  mPath.assign(path, std::min(std::strlen(path), kPathChars));
  if (!openFile(readIntoMemory)) {
    closeVideo();
    return false;
  }

  mPictureNeedsData = mSoundNeedsData = true;
  mExhausted = mEnded = mHasPicture = false;
  mClockStarted = mHasLastRead = false;
  mCodec->start();
  mTheoraHeaders = mVorbisHeaders = 0;

  if (!findHeaders() || !setUpDecoders()) {
    closeVideo();
    return false;
  }
  if (buildIndexToo) buildIndex();
  // A file with neither stream would never show or end; it is no video.
  if (mTheoraHeaders != kHeadersComplete && mVorbisHeaders != kHeadersComplete) {
    closeVideo();
    return false;
  }

  mLoop = loop;
  mSoundStarted = false;
  if (!allocateSlots()) {
    engineLog("KVideo: %s: not enough memory for the frame and sound slots, ERROR", mPath.c_str());
    closeVideo();
    return false;
  }
  if (mAlphaSource && !mAlphaTable) buildAlphaTable();

  mClockRunning = !(mTheoraHeaders == kHeadersComplete && mVorbisHeaders == kHeadersComplete);
  mClockOffset = 0;
  mClockStarted = mHasLastRead = false;
  mVideoTime = getVideoTime();
  mShownFrameNumber = 0;
  mOpen = true;

  mStop = false;
  mThread = std::make_unique<KSysThread>(&KVideo::decodeThreadProc,
                                         reinterpret_cast<KSysThreadArg>(this), 0);
  mThread->setPriority(-1);

  if (mVorbisHeaders == kHeadersComplete)
    mSound->createPcmStream(mChannels, 16, mRate, nullptr, &KVideo::fillSound, this,
                            mSoundChunk * kBytesPerSample);
  return true;
}

bool KVideo::openFile(bool readIntoMemory) {
  mFile = std::make_unique<KResource>();
  if (mFile->open(mPath.c_str()) != K_RES_OK) {
    mFile.reset();
    return false;
  }
  long size = 0;
  if (mFile->seek(2, 0) != K_RES_OK || mFile->tell(&size) != K_RES_OK || size < 0 ||
      static_cast<unsigned long>(size) > UINT32_MAX || mFile->seek(0, 0) != K_RES_OK) {
    mFile.reset();
    return false;
  }
  mFileSize = static_cast<std::uint32_t>(size);
  mReadPosition = 0;
  if (!readIntoMemory) return true;

  mFileBytes.reset(new (std::nothrow) unsigned char[std::max<std::uint32_t>(mFileSize, 1)]);
  const bool read =
      mFileBytes && (mFileSize == 0 || mFile->read(mFileBytes.get(), mFileSize) == K_RES_OK);
  mFile.reset();
  if (!read) mFileBytes.reset();
  return read;
}

// Every stream opens with a page of its own; the Theora stream and (when there is a sound to play
// it) the Vorbis stream are kept, then their remaining header packets are read.
bool KVideo::findHeaders() {
  KVideoCodec& c = *mCodec;
  ogg_packet packet;
  auto endOfFile = [&] {
    engineLog("KVideo: %s: end of file while searching for codec headers, ERROR", mPath.c_str());
    return false;
  };

  for (;;) {
    const int got = ogg_sync_pageout(&c.sync, &c.page);
    if (got < 0) continue;
    if (got == 0) {
      if (readBlock() == 0) return endOfFile();
      continue;
    }
    if (!ogg_page_bos(&c.page)) {
      queuePage();
      break;
    }
    ogg_stream_state test;
    ogg_stream_init(&test, ogg_page_serialno(&c.page));
    ogg_stream_pagein(&test, &c.page);
    const bool hasPacket = ogg_stream_packetout(&test, &packet) == 1;
    if (hasPacket && mTheoraHeaders == 0 &&
        theora_decode_header(&c.theoraInfo, &c.theoraComment, &packet) >= 0) {
      c.theoraStream = test;
      c.theoraStreamMade = true;
      mTheoraHeaders = 1;
    } else if (hasPacket && mVorbisHeaders == 0 && mSound &&
               vorbis_synthesis_headerin(&c.vorbisInfo, &c.vorbisComment, &packet) >= 0) {
      c.vorbisStream = test;
      c.vorbisStreamMade = true;
      mVorbisHeaders = 1;
    } else {
      ogg_stream_clear(&test);
    }
  }

  auto reading = [](std::int32_t count) { return count > 0 && count < kHeadersComplete; };
  while (reading(mTheoraHeaders) || reading(mVorbisHeaders)) {
    int got;
    while (reading(mTheoraHeaders) && (got = ogg_stream_packetout(&c.theoraStream, &packet)) != 0) {
      if (got < 0 || theora_decode_header(&c.theoraInfo, &c.theoraComment, &packet) < 0) {
        engineLog("KVideo: %s: error parsing Theora stream headers; corrupt stream?",
                  mPath.c_str());
        return false;
      }
      ++mTheoraHeaders;
    }
    while (reading(mVorbisHeaders) && (got = ogg_stream_packetout(&c.vorbisStream, &packet)) != 0) {
      if (got < 0 || vorbis_synthesis_headerin(&c.vorbisInfo, &c.vorbisComment, &packet) < 0) {
        engineLog("KVideo: %s: error parsing Vorbis stream headers; corrupt stream?",
                  mPath.c_str());
        return false;
      }
      ++mVorbisHeaders;
    }
    if (!reading(mTheoraHeaders) && !reading(mVorbisHeaders)) break;
    const int page = ogg_sync_pageout(&c.sync, &c.page);
    if (page > 0)
      queuePage();
    else if (page == 0 && readBlock() == 0)
      return endOfFile();
  }
  return true;
}

bool KVideo::setUpDecoders() {
  KVideoCodec& c = *mCodec;
  if (mTheoraHeaders == kHeadersComplete) {
    const theora_info& info = c.theoraInfo;
    // The header may state anything; a zero rate or an empty picture cannot be played.
    if (info.fps_numerator == 0 || info.fps_denominator == 0 || info.frame_width == 0 ||
        info.frame_height == 0) {
      engineLog("KVideo: %s: frame rate %u/%u or picture %ux%u unusable, ERROR", mPath.c_str(),
                info.fps_numerator, info.fps_denominator, info.frame_width, info.frame_height);
      return false;
    }
    if (theora_decode_init(&c.theora, &c.theoraInfo) != 0) {
      engineLog("KVideo: %s: error parsing Theora stream headers; corrupt stream?", mPath.c_str());
      return false;
    }
    c.theoraReady = true;
    if (info.pixelformat != OC_PF_420 && info.pixelformat != OC_PF_422 &&
        info.pixelformat != OC_PF_444)
      engineLog("KVideo: %s: chroma sampling unknown, WARNING", mPath.c_str());
    if (info.width != info.frame_width || info.height != info.frame_height)
      engineLog("KVideo: %s: frame content is %dx%d with offset (%d,%d).", mPath.c_str(),
                static_cast<int>(info.frame_width), static_cast<int>(info.frame_height),
                static_cast<int>(info.offset_x), static_cast<int>(info.offset_y));
    if (info.colorspace != OC_CS_UNSPECIFIED && info.colorspace != OC_CS_ITU_REC_470M &&
        info.colorspace != OC_CS_ITU_REC_470BG)
      engineLog("KVideo: %s: encoder specified unknown colorspace (%d), WARNING", mPath.c_str(),
                static_cast<int>(info.colorspace));
    int level = 0;
    theora_control(&c.theora, TH_DECCTL_GET_PPLEVEL_MAX, &level, sizeof(level));
    mPostProcessingLevel = level;
    theora_control(&c.theora, TH_DECCTL_SET_PPLEVEL, &level, sizeof(level));
    mPostProcessingStep = 0;
    mPictureWidth = static_cast<std::int32_t>(info.frame_width);
    mPictureHeight = static_cast<std::int32_t>(info.frame_height);
  } else {
    engineLog("KVideo: %s: no video stream found, WARNING", mPath.c_str());
  }

  if (mVorbisHeaders == kHeadersComplete) {
    if (vorbis_synthesis_init(&c.vorbisDsp, &c.vorbisInfo) != 0) {
      engineLog("KVideo: %s: error parsing Vorbis stream headers; corrupt stream?", mPath.c_str());
      return false;
    }
    vorbis_block_init(&c.vorbisDsp, &c.vorbisBlock);
    c.vorbisReady = true;
    mChannels = c.vorbisInfo.channels;
    mRate = static_cast<std::int32_t>(c.vorbisInfo.rate);
  }
  return true;
}

// Records, for every Theora page with a granule position, its time and frame against the blocks
// read before it; then reading starts over.
void KVideo::buildIndex() {
  KVideoCodec& c = *mCodec;
  mIndex.clear();
  mIndexLength = 0;
  mIndexFrames = 0;
  if (c.theoraReady) {
    rewindCodecs();
    std::uint32_t blocks = 0;
    for (;;) {
      const int got = ogg_sync_pageout(&c.sync, &c.page);
      if (got < 0) continue;
      if (got == 0) {
        if (readBlock() == 0) break;
        ++blocks;
        continue;
      }
      const ogg_int64_t granule = ogg_page_granulepos(&c.page);
      if (ogg_page_serialno(&c.page) != c.theoraStream.serialno || granule < 0) continue;
      const double time = theora_granule_time(&c.theora, granule);
      const std::int64_t frame = theora_granule_frame(&c.theora, granule);
      mIndex.push_back({blocks, time, frame});
      mIndexLength = std::max(mIndexLength, time);
      mIndexFrames = std::max(mIndexFrames, frame);
    }
  }
  rewindCodecs();
}

bool KVideo::allocateSlots() {
  if (mTheoraHeaders == kHeadersComplete) {
    const auto pixels =
        static_cast<std::size_t>(mPictureWidth) * static_cast<std::size_t>(mPictureHeight);
    for (FrameSlot& slot : mFrames) {
      slot.pixels.reset(new (std::nothrow) std::uint32_t[pixels]());
      if (!slot.pixels) return false;
    }
    KVideoPictureFactory factory = pictureFactory();
    mPicture.reset(factory ? factory() : createKGraphic());
    if (mPicture) mPicture->setTextureFiltering(true);
  }
  if (mVorbisHeaders == kHeadersComplete) {
    double chunk = kSoundChunkWithoutPicture;
    if (mTheoraHeaders == kHeadersComplete)
      chunk = std::floor(static_cast<double>(mRate) * mChannels * kSoundSlotFrameDurations /
                         framesPerSecond());
    chunk = std::clamp(chunk, static_cast<double>(kSmallestSoundChunk), kLargestSoundChunk);
    mSoundChunk = static_cast<std::int32_t>(chunk);
    mSoundChunk -= mSoundChunk % mChannels;
    for (SoundSlot& slot : mSounds) {
      slot.buffer.reset(new (
          std::nothrow) unsigned char[static_cast<std::size_t>(mSoundChunk) * kBytesPerSample]);
      if (!slot.buffer) return false;
    }
  }
  return true;
}

// The alpha video decodes its pictures' brightness as alpha; frames it decoded before it became
// one are decoded again.
void KVideo::becomeAlphaSource(bool loop) {
  {
    Hold decoder(mDecoderLock);
    Hold lock(mLock);
    buildAlphaTable();
    mAlphaSource = true;
    mLoop = loop;
  }
  if (mOpen) rewind();
}

void KVideo::buildAlphaTable() {
  mAlphaTable = std::make_unique<std::uint32_t[]>(256);
  for (std::uint32_t v = 0; v < 256; ++v) mAlphaTable[v] = v << 24;
}

// ---- Reading ----

std::uint32_t KVideo::readBlock() {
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
    c.theoraReady = theora_decode_init(&c.theora, &c.theoraInfo) == 0;
    if (c.theoraReady)
      theora_control(&c.theora, TH_DECCTL_SET_PPLEVEL, &mPostProcessingLevel,
                     sizeof(mPostProcessingLevel));
  }
  ogg_sync_reset(&c.sync);
  if (c.theoraStreamMade) ogg_stream_reset(&c.theoraStream);
  if (c.vorbisStreamMade) ogg_stream_reset(&c.vorbisStream);
  if (c.vorbisReady) vorbis_synthesis_restart(&c.vorbisDsp);
  c.soundGranule = 0;
}

// ---- The decoding thread ----

void KVideo::decodeThreadProc(KSysThreadArg video, KSysThreadArg) {
  auto* self = reinterpret_cast<KVideo*>(video);
  while (!self->mStop) {
    {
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
  bool frameDone = frameSlot < 0;
  bool soundDone = soundSlot < 0;
  if (!soundDone) mSounds[soundSlot].filled = 0;
  bool endHandled = false;
  for (;;) {
    if ((frameDone && soundDone) || mExhausted || endHandled) {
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
      more = readBlock() > 0;
      queueBufferedPages();
    }
    if (!more) {
      Hold lock(mLock);
      mExhausted = true;
    }
  }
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
  while (slot.filled < capacity && !mSoundNeedsData) {
    float** pcm = nullptr;
    const int pending = vorbis_synthesis_pcmout(&c.vorbisDsp, &pcm);
    if (pending > 0) {
      const int taken = std::min(pending, (capacity - slot.filled) / frameBytes);
      if (taken <= 0) break;
      auto* out = reinterpret_cast<std::int16_t*>(slot.buffer.get() + slot.filled);
      for (int i = 0; i < taken; ++i)
        for (int ch = 0; ch < mChannels; ++ch) *out++ = toSample(pcm[ch][i]);
      vorbis_synthesis_read(&c.vorbisDsp, taken);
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
  slot.firstSample = mCodec->soundGranule - slot.filled / (mChannels * kBytesPerSample);
  slot.generation = mDecodeGeneration;
  mReadySounds.push(slotNumber);
}

bool KVideo::decodePicture(std::int32_t slotNumber) {
  KVideoCodec& c = *mCodec;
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
      mLength = std::max(mLength, end);
      videoTime = mVideoTime;
      newPass = mShownGeneration != mDecodeGeneration;
    }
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
    mPostProcessingStep = mPostProcessingLevel > 0 ? -1 : 0;
  }
  return false;
}

// Runs every pixel of the picture window through the 4:2:0 conversion (other samplings have
// larger chroma planes, so the same positions stay inside them).
template <class Store>
static void forEachPixel(const yuv_buffer& yuv, const theora_info& info, std::int32_t width,
                         std::int32_t height, Store store) {
  const auto ox = static_cast<std::int64_t>(info.offset_x);
  const auto oy = static_cast<std::int64_t>(info.offset_y);
  if (ox + width > yuv.y_width || oy + height > yuv.y_height ||
      ox / 2 + (width + 1) / 2 > yuv.uv_width || oy / 2 + (height + 1) / 2 > yuv.uv_height)
    return;
  for (std::int32_t r = 0; r < height; ++r) {
    const unsigned char* y = yuv.y + (oy + r) * yuv.y_stride + ox;
    const std::int64_t chromaRow = (oy / 2 + r / 2) * yuv.uv_stride + ox / 2;
    const unsigned char* u = yuv.u + chromaRow;
    const unsigned char* v = yuv.v + chromaRow;
    for (std::int32_t col = 0; col < width; ++col)
      store(r * width + col, toRgb(y[col], u[col / 2], v[col / 2]));
  }
}

void KVideo::convertFrame(std::uint32_t* out) {
  yuv_buffer yuv;
  if (theora_decode_YUVout(&mCodec->theora, &yuv) != 0) return;
  const std::int32_t alpha = mAlphaVideo ? 0 : kOpaque;
  forEachPixel(yuv, mCodec->theoraInfo, mPictureWidth, mPictureHeight,
               [&](std::int32_t at, Rgb c) { out[at] = packPixel(c.r, c.g, c.b, alpha); });
}

void KVideo::convertAlphaFrame(std::uint32_t* out) {
  yuv_buffer yuv;
  if (theora_decode_YUVout(&mCodec->theora, &yuv) != 0) return;
  forEachPixel(yuv, mCodec->theoraInfo, mPictureWidth, mPictureHeight, [&](std::int32_t at, Rgb c) {
    out[at] = mAlphaTable[static_cast<std::size_t>(c.r)];
  });
}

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
    const std::uint32_t step = gap - gap % period;
    const auto ahead = static_cast<std::int32_t>(now - mClockStart);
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
  if (mReadyFrames.empty()) return -1;
  const FrameSlot& slot = mFrames[mReadyFrames.front()];
  if (slot.generation != mShownGeneration) {
    mShownGeneration = slot.generation;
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
    const bool leaves = slot.unplayed <= bytes - copied;
    if (leaves) self->mReadySounds.pop();
    const std::int32_t from = slot.filled - slot.unplayed;
    const std::int32_t frameBytes = self->mChannels * kBytesPerSample;
    if (!timed && slot.generation == self->mShownGeneration) {
      // The sample heard now is one half-buffer behind the one written.
      timed = true;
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
    self->mClockOffset = soundTime - self->getClock();
  }
  self->mLock.release();
  return copied;
}

// ---- Rewinding and closing ----

void KVideo::resetSlots() {
  mReadyFrames.clear();
  mFreeFrames.fill();
  mReadySounds.clear();
  mFreeSounds.fill();
  for (FrameSlot& slot : mFrames) {
    slot.startTime = 0;
    slot.generation = 0;
    slot.frameNumber = 0;
  }
  for (SoundSlot& slot : mSounds) {
    slot.filled = slot.unplayed = 0;
    slot.firstSample = 0;
    slot.generation = 0;
  }
}

void KVideo::rewind() {
  if (mAlphaVideo) mAlphaVideo->rewind();
  if (!mOpen) return;
  // The stream stops first (outside the video lock), so no fill reads a slot while it is reset;
  // the next update starts it again from the new first slots.
  if (mSound && mSoundStarted) mSound->stopStream();
  Hold decoder(mDecoderLock);
  Hold lock(mLock);
  rewindCodecs();
  mClockStarted = mHasLastRead = false;
  // The clock starts again at 0; left at its old value it would make the decoder drop the first
  // frames as late before the next update reads the clock.
  mVideoTime = mAlphaSource ? getVideoTime() : 0.0;
  mShownFrameNumber = 0;
  mPictureNeedsData = mSoundNeedsData = true;
  mExhausted = mEnded = false;
  mFramesDecoded = mFramesDropped = 0;
  mShownGeneration = mDecodeGeneration = 0;
  resetSlots();
  mClockRunning = !(mTheoraHeaders == kHeadersComplete && mVorbisHeaders == kHeadersComplete);
  mSoundStarted = false;
  mClockOffset = 0;
}

void KVideo::closeVideo() {
  if (mThread) {
    mStop = true;
    mThread->wait();
    mThread.reset();
    mStop = false;
  }
  // Freed rather than only stopped: the sound must not call back into a closed video.
  if (mSound) mSound->freeSound();
  mSound = nullptr;
  mSoundStarted = false;
  mAlphaTable.reset();
  for (SoundSlot& slot : mSounds) slot.buffer.reset();
  mPicture.reset();
  for (FrameSlot& slot : mFrames) slot.pixels.reset();
  mCodec->clear();
  mTheoraHeaders = mVorbisHeaders = 0;
  mIndex.clear();
  mHasPicture = false;
  mPictureNeedsData = mSoundNeedsData = true;
  mExhausted = mEnded = false;
  mOpen = false;
  mAlphaVideo = nullptr;
  mLength = 0;
  mFramesDecoded = mFramesDropped = 0;
  mShownGeneration = mDecodeGeneration = 0;
  mPictureWidth = mPictureHeight = 0;
  resetSlots();
  mFileBytes.reset();
  mFileSize = mReadPosition = 0;
  mFile.reset();
}

// ---- Queries ----

double KVideo::getTime() {
  Hold lock(mLock);
  return mVideoTime;
}

double KVideo::getLength() {
  Hold lock(mLock);
  return mLength;
}

std::int32_t KVideo::getShownFrameNumber() {
  Hold lock(mLock);
  return mShownFrameNumber;
}

std::int32_t KVideo::getFramesDecoded() {
  Hold lock(mLock);
  return mFramesDecoded;
}

std::int32_t KVideo::getFramesDropped() {
  Hold lock(mLock);
  return mFramesDropped;
}

std::int32_t KVideo::countReadyFrames() {
  Hold lock(mLock);
  return mReadyFrames.size();
}

std::int32_t KVideo::countReadySoundSlots() {
  Hold lock(mLock);
  return mReadySounds.size();
}
