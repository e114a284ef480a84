// The engine's sound on DirectSound: either a sample, whose decoded PCM sits in one to sixteen
// voices so that it can sound several times at once, or a stream that plays through one voice of
// two halves which the sound thread refills. The first sound made starts the sound system;
// shutdown ends it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/KList.h"
#include "engine/core/KObjectBase.h"
#include "engine/core/KSysThread.h"
#include "engine/sound/KSoundBase.h"
#include "platform/dsound/DSound.h"

struct KSoundDecoder;

class KSound : public KSoundBase, public KObjectListable, public KObjectBase {
 public:
  static constexpr int kMaxVoices = 16;
  static constexpr int kVolumeSteps = 101;
  static constexpr std::int32_t kVorbisHalfBufferBytes = 32768;

  // File kinds, from the extension.
  static constexpr std::int32_t kFileWave = 0;
  static constexpr std::int32_t kFileVorbis = 1;
  static constexpr std::int32_t kFileUnknown = -1;

  KSound();
  ~KSound() override;
  KSound(const KSound&) = delete;
  KSound& operator=(const KSound&) = delete;

  // Samples
  bool loadSample(const char* path, std::int32_t volume, bool loop, std::int16_t voices);
  void playSample();
  void stopSample();
  void pauseSample();
  void resumeSample();

  // Streams
  bool loadStream(const char* path);
  void playStream(bool loop) override;
  void stopStream() override;
  void createPcmStream(std::int32_t channels, std::int32_t bitsPerSample,
                       std::int32_t samplesPerSecond, KSoundRewindFunction rewind,
                       KSoundFillFunction fill, void* userData,
                       std::int32_t halfBufferBytes) override;
  void setStreamPaused(bool pause) override;

  void freeSound();
  void setVolume(std::int32_t volume);
  bool isPlaying();

  static void setGlobalVolumes(std::int32_t streamVolume, std::int32_t sampleVolume);
  // Suspends every playing sound (the application lost the focus) and resumes what it suspended.
  static void pauseAll();
  static void resumeAll();
  static void shutdown();

  // False once the sound device could not be created.
  static bool hasSoundCard();
  // Attenuation in hundredths of a decibel for a volume 0..100 (filled when the device starts).
  static std::int32_t getVolumeTableEntry(std::int32_t volume);
  // One pass of the sound thread over the playing streams. Tests call it between pulls of the
  // virtual output, so that refills happen at exact cursors.
  static void refillStreams();

  // Voice index 0..15, or none.
  IDirectSoundBuffer* getVoice(std::int32_t index) const;
  bool isLoaded() const { return mLoaded; }
  bool isPaused() const { return mPaused; }

  // vorbisfile's callbacks over the sound's file bytes.
  static std::size_t memoryRead(void* destination, std::size_t size, std::size_t count,
                                void* source);
  static int memorySeek(void* source, std::int64_t offset, int whence);
  static int memoryClose(void* source);
  static long memoryTell(void* source);

  // RIFF WAVE to PCM: false for anything that is not a readable PCM WAVE file.
  static bool parseWave(const unsigned char* bytes, std::size_t size, WAVEFORMATEX* format,
                        std::vector<unsigned char>* pcm);
  static std::int32_t getFileKind(const char* path);

 private:
  struct FreeBytes {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
  };
  using FileBytes = std::unique_ptr<unsigned char, FreeBytes>;

  static void startSystem(KSound* first);
  static void initDirectSound();
  static void releaseDirectSound();
  static void refillThreadProc(KSysThreadArg first, KSysThreadArg second);

  bool buildSampleVoices(std::int32_t voices, std::int32_t kind, FileBytes bytes, std::size_t size,
                         std::int32_t volume, bool loop);
  bool rebuildSampleVoices();
  bool decodeVorbisWhole(std::vector<unsigned char>& pcm);
  void createVoiceBuffer(std::int32_t voice, std::uint32_t bytes);
  void applyVoiceVolume(std::int32_t voice);
  void applyVoicePan(std::int32_t voice);
  HRESULT playVoice(std::int32_t voice);
  HRESULT resumePass(bool firstFailure);
  void stopStreamNow();

  bool openVorbis();
  void closeVorbis();
  bool openStreamFromMemory(FileBytes bytes, std::size_t size);
  void createStreamBuffer();
  bool fillStreamHalf(std::int32_t half);
  std::int32_t readStream(unsigned char* destination, std::int32_t bytes);
  void rewindStream();
  void refillStream();
  HRESULT recreateStreamVoice();
  void moveToSoundList();

  std::int32_t mHalfBufferSize = kVorbisHalfBufferBytes;
  std::unique_ptr<KSoundDecoder> mDecoder;
  WAVEFORMATEX mFormat{};
  IDirectSoundBuffer* mVoices[kMaxVoices] = {};
  std::int32_t mSavedPositions[kMaxVoices] = {};
  bool mLoaded = false;
  bool mPaused = false;
  bool mResumeAfterSuspend = false;
  bool mLooping = false;
  std::int32_t mVolume = 100;
  std::int32_t mVoiceCount = 0;
  std::int32_t mNextVoice = 0;
  bool mIsStream = false;
  bool mInStreamList = false;
  bool mStreamLooping = false;
  // A play asked of a paused stream while suspended; resumeAll starts it.
  bool mPlayOnResume = false;
  bool mPlayOnResumeLoop = false;
  bool mLoadLoop = false;
  std::int32_t mLoadVoices = 0;
  std::int32_t mFileKind = kFileUnknown;
  FileBytes mFileBytes;
  std::size_t mFileSize = 0;
  std::size_t mReadPosition = 0;
  std::unique_ptr<unsigned char[]> mScratch;
  KSoundRewindFunction mRewind = nullptr;
  KSoundFillFunction mFill = nullptr;
  void* mUserData = nullptr;
};
