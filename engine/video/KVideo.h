// An Ogg video: Theora pictures and, optionally, Vorbis sound. A decoding thread fills eight frame
// slots and eight sound slots ahead of time; updateFrame (once per update, main thread) puts the
// frame that is due into the video's picture, and the caller's KSound plays the sound as a PCM
// stream whose fills keep the video clock on the sound that is heard.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KList.h"
#include "engine/core/KObjectBase.h"
#include "engine/core/KSysLock.h"
#include "engine/core/KSysThread.h"

class KGraphic;
class KResource;
class KSound;
struct KVideoCodec;

// Makes the video's picture; tests hand in a recording picture instead of the renderer's.
using KVideoPictureFactory = KGraphic* (*)();

class KVideo : public KObjectListable, public KObjectBase {
 public:
  static constexpr int kSlotCount = 8;
  static constexpr std::uint32_t kBlockBytes = 4096;

  KVideo();
  ~KVideo() override;
  KVideo(const KVideo&) = delete;
  KVideo& operator=(const KVideo&) = delete;

  // path must end in ".ogv" or ".ogg". An alpha video must be opened before the video that uses
  // it; it then decodes its luminance as this video's alpha.
  bool openVideo(const char* path, bool readIntoMemory, KVideo* alphaVideo, KSound* sound,
                 bool loop, bool buildIndexToo);
  void closeVideo();
  void updateFrame();
  bool isEnded() const { return mEnded; }
  bool hasPicture() const { return mHasPicture; }
  void rewind();
  // The picture frames are shown in; valid while the video is open.
  KGraphic* getKGraphic() const { return mPicture.get(); }

  bool isOpen() const { return mOpen; }
  std::int32_t getWidth() const { return mPictureWidth; }
  std::int32_t getHeight() const { return mPictureHeight; }
  // The clock value at the last updateFrame, in seconds.
  double getTime();
  // The largest frame end time decoded so far, in seconds.
  double getLength();
  std::int32_t getShownFrameNumber();
  std::int32_t getFramesDecoded();
  std::int32_t getFramesDropped();
  std::int32_t countReadyFrames();
  std::int32_t countReadySoundSlots();
  // The end of the file was reached without a loop: no frame is decoded until a rewind.
  bool isDataExhausted();

  static void setPictureFactory(KVideoPictureFactory factory);

 private:
  // A stream whose three header packets were read is decoded.
  static constexpr std::int32_t kHeadersComplete = 3;
  static constexpr std::int32_t kBytesPerSample = 2;

  // A first-in first-out list of slot numbers.
  class SlotList {
   public:
    bool empty() const { return mCount == 0; }
    std::int32_t size() const { return mCount; }
    std::int32_t front() const { return mSlots[mFirst]; }
    void push(std::int32_t slot);
    std::int32_t pop();
    void clear() { mFirst = mCount = 0; }
    void fill();  // 0..7 in order

   private:
    std::int32_t mSlots[kSlotCount] = {};
    std::int32_t mFirst = 0;
    std::int32_t mCount = 0;
  };

  struct FrameSlot {
    double startTime = 0;
    std::int32_t generation = 0;
    std::int32_t frameNumber = 0;
    std::unique_ptr<std::uint32_t[]> pixels;
  };

  struct SoundSlot {
    std::unique_ptr<unsigned char[]> buffer;
    std::int32_t filled = 0;
    std::int32_t unplayed = 0;
    std::int64_t firstSample = 0;
    std::int32_t generation = 0;
  };

  // Holds a lock for a scope.
  class Hold {
   public:
    explicit Hold(KSysLock& lock) : mLock(lock) { mLock.acquire(); }
    ~Hold() { mLock.release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    KSysLock& mLock;
  };

  static void decodeThreadProc(KSysThreadArg video, KSysThreadArg unused);
  static std::int32_t fillSound(void* video, void* destination, std::int32_t bytes);

  bool hasExtension(const char* path) const;
  bool openFile(bool readIntoMemory);
  bool findHeaders();
  bool setUpDecoders();
  void buildIndex();
  bool allocateSlots();
  bool startSound();
  void becomeAlphaSource(bool loop);
  void buildAlphaTable();

  std::uint32_t readBlock();
  void queuePage();
  // Queues the whole pages the sync buffer holds; true when there was one.
  bool queueBufferedPages();
  void rewindCodecs();
  void resetSlots();

  void decodeStep(std::int32_t frameSlot, std::int32_t soundSlot);
  bool decodeSound(std::int32_t slot);
  bool decodePicture(std::int32_t slot);
  void handOverSound(std::int32_t slot);
  void reachEndOfFile(std::int32_t soundSlot, bool& soundDone);
  void convertFrame(std::uint32_t* out);
  void convertAlphaFrame(std::uint32_t* out);

  double getClock();
  double getVideoTime();
  // The first ready frame when it is due (taking the generation step of a new pass), else -1.
  std::int32_t takeDueFrame();
  void showFrame(const FrameSlot& slot);
  void showFrameWithAlpha(FrameSlot& slot, const FrameSlot& alpha);

  double framesPerSecond() const;

  // Video lock: slot lists, clock fields, generations and the resets of rewinding and looping.
  KSysLock mLock;
  // Held by the decoding thread for a whole step; rewind takes it first, so the codec state is
  // never reset under a running decode.
  KSysLock mDecoderLock;
  std::unique_ptr<KSysThread> mThread;
  std::atomic<bool> mStop{false};

  double mVideoTime = 0;
  std::int32_t mShownFrameNumber = 0;
  KSound* mSound = nullptr;
  bool mSoundStarted = false;

  std::unique_ptr<KResource> mFile;
  std::unique_ptr<unsigned char[]> mFileBytes;
  std::uint32_t mFileSize = 0;
  std::uint32_t mReadPosition = 0;

  KVideo* mAlphaVideo = nullptr;
  bool mAlphaSource = false;
  bool mLoop = false;
  bool mOpen = false;
  bool mPictureNeedsData = true;
  bool mSoundNeedsData = true;
  bool mExhausted = false;
  bool mEnded = false;
  bool mHasPicture = false;
  std::unique_ptr<KGraphic> mPicture;
  std::int32_t mPictureWidth = 0;
  std::int32_t mPictureHeight = 0;

  bool mClockStarted = false;
  std::uint32_t mClockStart = 0;
  bool mHasLastRead = false;
  std::uint32_t mLastRead = 0;

  std::unique_ptr<KVideoCodec> mCodec;
  std::int32_t mTheoraHeaders = 0;
  std::int32_t mVorbisHeaders = 0;
  std::int32_t mPostProcessingLevel = 0;
  std::int32_t mPostProcessingStep = 0;
  std::int32_t mShownGeneration = 0;
  std::int32_t mDecodeGeneration = 0;
  double mLength = 0;
  std::int32_t mFramesDecoded = 0;
  std::int32_t mFramesDropped = 0;

  FrameSlot mFrames[kSlotCount];
  SlotList mFreeFrames;
  SlotList mReadyFrames;
  std::int32_t mSoundChunk = 0;
  std::int32_t mChannels = 0;
  std::int32_t mRate = 0;
  SoundSlot mSounds[kSlotCount];
  SlotList mFreeSounds;
  SlotList mReadySounds;

  bool mClockRunning = false;
  double mClockOffset = 0;
  std::unique_ptr<std::uint32_t[]> mAlphaTable;
  std::string mPath;

  struct IndexEntry {
    std::uint32_t block;
    double time;
    std::int64_t frame;
  };
  std::vector<IndexEntry> mIndex;
  double mIndexLength = 0;
  std::int64_t mIndexFrames = 0;
};
