#include "engine/video/KVideo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/graphics/KGraphic.h"
#include "engine/sound/KSound.h"
#include "engine/video/KVideoCodec.h"
#include "engine/window/KRendererFactory.h"

namespace {

constexpr std::size_t kPathChars = 259;
constexpr std::int32_t kSoundChunkWithoutPicture = 16384;
constexpr std::int32_t kSmallestSoundChunk = 512;
// Keeps a sound slot's byte count in 32 bits whatever frame rate and sound rate a file states.
constexpr double kLargestSoundChunk = 1 << 20;
constexpr std::int32_t kSoundSlotFrameDurations = 4;

KVideoPictureFactory& pictureFactory() {
  static KVideoPictureFactory factory = nullptr;
  return factory;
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
  if (mVorbisHeaders == kHeadersComplete && !startSound()) {
    closeVideo();
    return false;
  }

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
  return true;
}

// Made before the decoding thread starts. A stream the mixer cannot take (too many channels, a
// rate out of its range) is dropped as if there were no sound card: the video runs on the engine
// clock, and a file with nothing else to play is no video.
bool KVideo::startSound() {
  mSound->createPcmStream(mChannels, 16, mRate, nullptr, &KVideo::fillSound, this,
                          mSoundChunk * kBytesPerSample);
  if (mSound->isLoaded()) return true;
  engineLog("KVideo: %s: sound of %d channels at %d Hz cannot be played, WARNING", mPath.c_str(),
            mChannels, mRate);
  mSound = nullptr;
  mCodec->dropSound();
  mVorbisHeaders = 0;
  for (SoundSlot& slot : mSounds) slot.buffer.reset();
  return mTheoraHeaders == kHeadersComplete;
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
    if (mTheoraHeaders == kHeadersComplete) {
      // Four frame durations at the whole frame rate (29 at 30000/1001); below 1 fps that would
      // be 0, and the exact rate stands in.
      const theora_info& info = mCodec->theoraInfo;
      const std::uint32_t wholeRate = info.fps_numerator / info.fps_denominator;
      const double divisor = wholeRate > 0 ? wholeRate : framesPerSecond();
      chunk =
          std::floor(static_cast<double>(mRate) * mChannels * kSoundSlotFrameDurations / divisor);
    }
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

bool KVideo::isDataExhausted() {
  Hold lock(mLock);
  return mExhausted;
}
