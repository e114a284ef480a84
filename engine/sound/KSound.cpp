/*
 * Loads samples and plays them on DirectSound buffers, and holds the device, volume, pause and
 * shutdown code that samples and streams share. The first sound constructed starts the system; a
 * sound then sits on either the sample list or the stream list, and walks over both lists change
 * volumes or suspend everything. A sample load turns file bytes into PCM, taking Vorbis from the
 * KDecodedSamples store when it can, and copies it into a group of voices that playSample uses in
 * turn. The file bytes stay with the sample, so voices lost by the device can be built again.
 */
#include "engine/sound/KSound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/sound/KDecodedSamples.h"
#include "engine/sound/KSoundSystem.h"
#include "platform/win32/User32.h"

namespace {

// SetVolume and SetPan work only on buffers created with the CTRLVOLUME and CTRLPAN flags, and
// GLOBALFOCUS keeps a voice audible while another program's window is in front.
constexpr DWORD kVoiceFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS |
                              DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_LOCSOFTWARE;
constexpr DWORD kPrimaryFlags =
    DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2;
constexpr DWORD kPrimaryRate = 44100;
// Status bits that count as sounding: playing, looping, in hardware, in software.
constexpr DWORD kSoundingStatus = 0x1 | 0x4 | 0x8 | 0x10;
// Volume steps of 8% per hundredth of the scale: entry i is -100 * ln(i / 100) / ln(0.92).
constexpr double kVolumeStepRatio = 0.92;

std::uint16_t readLe16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t readLe32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (lowerAscii(*a) != lowerAscii(*b)) return false;
  }
  return *a == *b;
}

}  // namespace

KSoundSystem& soundSystem() {
  // Never destroyed: sounds may outlive static destruction at exit.
  static KSoundSystem* system = new KSoundSystem;
  return *system;
}

// ---- The sound system ----

KSound::KSound() : mDecoder(std::make_unique<KSoundDecoder>()) {
  KSoundSystem& s = soundSystem();
  // After a shutdown the flag is false again, so the next sound constructed starts the system
  // anew.
  if (!s.initialised) startSystem(this);
  mSavedPositions[0] = -1;
  s.sounds.append(this);
}

KSound::~KSound() {
  KSoundSystem& s = soundSystem();
  if (mInStreamList) {
    KSoundLockHold hold;
    s.streams.remove(this);
    mInStreamList = false;
  } else {
    s.sounds.remove(this);
  }
  freeSound();
}

void KSound::startSystem(KSound* first) {
  KSoundSystem& s = soundSystem();
  initDirectSound();
  s.callbacks.read_func = &KSound::memoryRead;
  s.callbacks.seek_func = [](void* source, ogg_int64_t offset, int whence) {
    return KSound::memorySeek(source, offset, whence);
  };
  s.callbacks.close_func = &KSound::memoryClose;
  s.callbacks.tell_func = &KSound::memoryTell;
  // shutdown leaves this flag set, so it is cleared before a new refill thread starts. The
  // callbacks and the lock are also in place before that thread exists.
  s.stopRefill = false;
  s.lock = std::make_unique<KSysLock>();
  s.refillThread = std::make_unique<KSysThread>(&KSound::refillThreadProc,
                                                reinterpret_cast<KSysThreadArg>(first), 0);
  s.refillThread->setPriority(1);
  s.initialised = true;
}

void KSound::initDirectSound() {
  KSoundSystem& s = soundSystem();
  HRESULT hr = DirectSoundCreate(nullptr, &s.directSound, nullptr);
  if (hr != DS_OK) {
    // A null device makes buildSampleVoices refuse its load and createVoiceBuffer leave its slot
    // empty. The later failures in this method only log and return: the device stays, and samples
    // can still be loaded.
    s.directSound = nullptr;
    s.soundCard = false;
    KMiscTools::messageBox("Warning",
                           "Sound Card not detected. The game will continue without audio.");
    engineLog("Sound: DirectSoundCreate returned 0x%X, ERROR", static_cast<unsigned>(hr));
    return;
  }

  // Entry 0 is set apart because the logarithm of 0 has no finite value. The others are hundredths
  // of a decibel, cut toward zero: step 100 gives 0, step 50 gives -831 and step 10 gives -2761.
  s.volumeTable[0] = DSBVOLUME_MIN;
  for (int i = 1; i < kVolumeSteps; ++i) {
    const double attenuation = -100.0 * std::log(i / 100.0) / std::log(kVolumeStepRatio);
    s.volumeTable[i] = std::max(static_cast<std::int32_t>(attenuation), DSBVOLUME_MIN);
  }
  engineLog("Sound: DirectSound initialized");

  // The mixer plays for every window alike: with none in front the level is set without one.
  hr = s.directSound->SetCooperativeLevel(GetForegroundWindow(), DSSCL_PRIORITY);
  if (hr != DS_OK) {
    engineLog("Sound: SetCooperativeLevel returned 0x%X, ERROR", static_cast<unsigned>(hr));
    return;
  }
  // A primary buffer is described without size or format; its format is set by SetFormat
  // afterwards.
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = kPrimaryFlags;
  hr = s.directSound->CreateSoundBuffer(&desc, &s.primary, nullptr);
  if (hr != DS_OK) {
    s.primary = nullptr;
    engineLog("Sound: CreateSoundBuffer (primary) returned 0x%X, ERROR", static_cast<unsigned>(hr));
    return;
  }
  const WAVEFORMATEX format = makePcmFormat(2, 16, kPrimaryRate);
  hr = s.primary->SetFormat(&format);
  if (hr != DS_OK) {
    engineLog("Sound: SetFormat (primary) returned 0x%X, ERROR", static_cast<unsigned>(hr));
    return;
  }
  // The looping primary buffer keeps the mixer running between sounds, so a voice need not start
  // it up first.
  hr = s.primary->Play(0, 0, DSBPLAY_LOOPING);
  if (hr != DS_OK)
    engineLog("Sound: play (primary) returned 0x%X, ERROR", static_cast<unsigned>(hr));
  else
    engineLog("Sound: primary buffer started");
}

void KSound::releaseDirectSound() {
  KSoundSystem& s = soundSystem();
  if (s.primary) {
    s.primary->Release();
    s.primary = nullptr;
    engineLog("Sound: primary buffer released");
  }
  if (s.directSound) {
    s.directSound->Release();
    s.directSound = nullptr;
    engineLog("Sound: DirectSound released");
  }
}

void KSound::shutdown() {
  KSoundSystem& s = soundSystem();
  if (!s.initialised) return;
  // The order matters here. The refill thread has ended before the lists are changed, the streams
  // join the sample list so that one walk frees everything, and the lock goes only after that walk
  // because freeSound takes it for a stream. The device comes last, when the voices made from it
  // have been released.
  s.stopRefill = true;
  s.refillThread->wait();
  s.refillThread.reset();

  while (KSound* stream = s.streams.getFirst()) {
    s.streams.remove(stream);
    s.sounds.append(stream);
    stream->mInStreamList = false;
  }
  for (KSound* sound = s.sounds.getFirst(); sound; sound = KList<KSound>::getNext(sound))
    sound->freeSound();

  s.lock.reset();
  releaseDirectSound();
  s.suspended = false;
  s.initialised = false;
}

bool KSound::hasSoundCard() { return soundSystem().soundCard; }

std::int32_t KSound::getVolumeTableEntry(std::int32_t volume) {
  return soundSystem().volumeTable[std::clamp(volume, 0, kVolumeSteps - 1)];
}

IDirectSoundBuffer* KSound::getVoice(std::int32_t index) const {
  return (index >= 0 && index < kMaxVoices) ? mVoices[index] : nullptr;
}

// ---- Shared by samples and streams ----

void KSound::freeSound() {
  if (mIsStream) {
    KSoundLockHold hold;
    stopStream();
    // While suspended stopStream leaves a stream where it is; a freed sound is no stream in play,
    // and the sound thread must not reach its decoder once it is closed.
    moveToSoundList();
    closeVorbis();
    mIsStream = false;
  }
  // All slots are visited, not just the first mVoiceCount, so this also clears up after a build
  // that failed halfway.
  for (IDirectSoundBuffer*& voice : mVoices) {
    if (!voice) continue;
    voice->Stop();
    voice->Release();
    voice = nullptr;
  }
  mScratch.reset();
  mFileBytes.reset();
  mFileSize = 0;
  mReadPosition = 0;
  mRewind = nullptr;
  mFill = nullptr;
  mUserData = nullptr;
  mPlayOnResume = false;
  mLoaded = false;
}

void KSound::setVolume(std::int32_t volume) {
  // The level is kept even when it can't be applied now; playVoice and resumePass set it on the
  // voice before it sounds.
  mVolume = volume;
  if (!mLoaded || soundSystem().suspended) return;
  for (std::int32_t i = 0; i < mVoiceCount; ++i) applyVoiceVolume(i);
}

void KSound::applyVoiceVolume(std::int32_t voice) {
  KSoundSystem& s = soundSystem();
  if (voice < 0 || voice >= kMaxVoices || !mVoices[voice]) return;
  const std::int32_t global = mIsStream ? s.streamVolume : s.sampleVolume;
  // The sound's own level is scaled by the global one as a percentage, then used as a table index.
  // Level 80 under a global 50 gives step 40, which is -1098 hundredths of a decibel. The clamp
  // keeps values outside the scale within the table.
  const std::int32_t v = std::clamp(mVolume * global / 100, 0, kVolumeSteps - 1);
  mVoices[voice]->SetVolume(s.volumeTable[v]);
}

void KSound::applyVoicePan(std::int32_t voice) {
  if (voice >= 0 && voice < kMaxVoices && mVoices[voice]) mVoices[voice]->SetPan(DSBPAN_CENTER);
}

// Callers tell success by the slot: it is null without a device or when creation fails. A failed
// Lock keeps the new buffer and only skips the clearing.
void KSound::createVoiceBuffer(std::int32_t voice, std::uint32_t bytes) {
  KSoundSystem& s = soundSystem();
  IDirectSoundBuffer*& buffer = mVoices[voice];
  if (buffer) {
    buffer->Stop();
    buffer->Release();
    buffer = nullptr;
  }
  if (!s.directSound) return;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = kVoiceFlags;
  desc.dwBufferBytes = bytes;
  desc.lpwfxFormat = &mFormat;
  HRESULT hr = s.directSound->CreateSoundBuffer(&desc, &buffer, nullptr);
  if (hr != DS_OK) {
    buffer = nullptr;
    engineLog("Sound: CreateSoundBuffer (secondary) returned 0x%X, ERROR",
              static_cast<unsigned>(hr));
    return;
  }
  void* data = nullptr;
  DWORD size = 0;
  hr = buffer->Lock(0, 0, &data, &size, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
  if (hr != DS_OK) {
    engineLog("Sound: Lock (create secondary) returned 0x%X, ERROR", static_cast<unsigned>(hr));
    return;
  }
  std::memset(data, 0, size);
  buffer->Unlock(data, size, nullptr, 0);
}

bool KSound::isPlaying() {
  if (!mLoaded || mPaused || soundSystem().suspended) return false;
  // A stream on the stream list counts as playing without a look at its buffer; other sounds count
  // as soon as one voice reports a sounding status.
  if (mIsStream && mInStreamList) return true;
  for (std::int32_t i = 0; i < mVoiceCount; ++i) {
    DWORD status = 0;
    if (mVoices[i] && mVoices[i]->GetStatus(&status) == DS_OK && (status & kSoundingStatus))
      return true;
  }
  return false;
}

void KSound::setGlobalVolumes(std::int32_t streamVolume, std::int32_t sampleVolume) {
  KSoundSystem& s = soundSystem();
  if (s.suspended) return;
  KSoundLockHold hold;
  // Both levels are stored before the walks, because setVolume is called with each sound's
  // unchanged level just to make applyVoiceVolume read the new global ones.
  s.streamVolume = streamVolume;
  s.sampleVolume = sampleVolume;
  s.streams.forEach([](KSound* sound) { sound->setVolume(sound->mVolume); });
  s.sounds.forEach([](KSound* sound) { sound->setVolume(sound->mVolume); });
}

void KSound::pauseAll() {
  KSoundSystem& s = soundSystem();
  if (!s.initialised || s.suspended) return;
  KSoundLockHold hold;
  auto suspend = [](KSound* sound) {
    sound->mResumeAfterSuspend = false;
    sound->setStreamPaused(true);
    // Only a sound that this call really paused is marked for resumeAll. One that was paused
    // before is passed over by the walks below and stays paused after the resume.
    sound->mResumeAfterSuspend = sound->mPaused;
  };
  s.streams.forEach([&](KSound* sound) {
    if (!sound->mPaused) suspend(sound);
  });
  s.sounds.forEach([&](KSound* sound) {
    if (!sound->mPaused && sound->isPlaying()) suspend(sound);
  });
  // Set after the walks: isPlaying answers false once the system is suspended, so the sample walk
  // would find nothing to pause.
  s.suspended = true;
}

void KSound::resumeAll() {
  KSoundSystem& s = soundSystem();
  if (!s.initialised || !s.suspended) return;
  KSoundLockHold hold;
  // Cleared before any sound is restarted, since the play and volume methods return early while it
  // is set.
  s.suspended = false;
  // Starting a recorded play moves the sound between the lists, so pick the sounds first.
  std::vector<KSound*> waiting;
  auto pick = [&](KSound* sound) {
    if (sound->mResumeAfterSuspend || sound->mPlayOnResume) waiting.push_back(sound);
  };
  s.streams.forEach(pick);
  s.sounds.forEach(pick);
  for (KSound* sound : waiting) {
    sound->mResumeAfterSuspend = false;
    // A play requested during the suspension wins over a plain resume, and its own loop setting is
    // used.
    if (sound->mPlayOnResume) {
      sound->mPlayOnResume = false;
      sound->mPaused = false;
      sound->playStream(sound->mPlayOnResumeLoop);
    } else {
      sound->setStreamPaused(false);
    }
  }
}

// ---- Samples ----

std::int32_t KSound::getFileKind(const char* path) {
  if (!path) return kFileUnknown;
  // The last dot decides, so "hit.v2.OGG" is Vorbis, while "pack.ogg/hit" yields ".ogg/hit" and is
  // unknown.
  const char* dot = std::strrchr(path, '.');
  if (!dot) return kFileUnknown;
  if (equalsIgnoringCase(dot, ".wav")) return kFileWave;
  if (equalsIgnoringCase(dot, ".ogg")) return kFileVorbis;
  return kFileUnknown;
}

bool KSound::loadSample(const char* path, std::int32_t volume, bool loop, std::int16_t voices) {
  if (soundSystem().suspended) return false;
  unsigned char* bytes = nullptr;
  std::size_t size = 0;
  if (!KResource::loadFile(path, &bytes, &size)) return false;
  return buildSampleVoices(voices, getFileKind(path), FileBytes(bytes), size, volume, loop);
}

// Works in three stages: the old sound is freed under the lock, the file is decoded without it,
// and the voices are created and filled under it again. A load that fails after the first stage
// therefore leaves the sound empty, not with its former voices. On success mFileBytes is kept for
// rebuildSampleVoices.
bool KSound::buildSampleVoices(std::int32_t voices, std::int32_t kind, FileBytes bytes,
                               std::size_t size, std::int32_t volume, bool loop) {
  KSoundSystem& s = soundSystem();
  if (!s.directSound) return false;
  {
    // Other threads walk every sound under the lock (global volumes, suspend) and read its
    // voices and loaded flag; the decode below touches neither, so it runs unlocked.
    KSoundLockHold hold;
    // For a stream freeSound takes the lock once more, so holds must be able to nest on one
    // thread.
    freeSound();
  }
  // The arguments are recorded so that rebuildSampleVoices can repeat this load without its
  // caller.
  mLoadLoop = loop;
  mLoadVoices = voices;
  mFileKind = kind;
  mFileBytes = std::move(bytes);
  mFileSize = size;
  mReadPosition = 0;

  std::vector<unsigned char> wavePcm;
  std::shared_ptr<const KDecodedSample> vorbis;
  bool decoded = false;
  if (kind == kFileWave) {
    decoded = parseWave(mFileBytes.get(), mFileSize, &mFormat, &wavePcm);
  } else if (kind == kFileVorbis) {
    KDecodedSamples& kept = KDecodedSamples::instance();
    vorbis = kept.find(mFileBytes.get(), mFileSize);
    if (!vorbis && openVorbis()) {
      auto fresh = std::make_shared<KDecodedSample>();
      if (decodeVorbisWhole(fresh->pcm)) {
        // The format is kept beside the PCM because a later hit skips the decoder and has to get
        // mFormat from the stored sample.
        fresh->format = mFormat;
        vorbis = fresh;
        kept.store(mFileBytes.get(), mFileSize, vorbis);
      }
      closeVorbis();
      mReadPosition = 0;
    }
    if (vorbis) mFormat = vorbis->format;
    decoded = vorbis != nullptr;
  }
  // A reference spares a copy of the PCM. The shared pointer keeps it alive to the end of this
  // method, even if another thread's store drops the entry meanwhile.
  const std::vector<unsigned char>& pcm = vorbis ? vorbis->pcm : wavePcm;
  // The size limit also ensures that the cast of the size to 32 bits below loses nothing.
  if (!decoded || pcm.size() > DSBSIZE_MAX) {
    mFileBytes.reset();
    mFileSize = 0;
    return false;
  }

  KSoundLockHold hold;
  // A request for 0 voices, or fewer, gives a count of 0: the loops are skipped and the load
  // succeeds with nothing to play.
  mVoiceCount = std::clamp(voices, 0, kMaxVoices);
  const auto pcmBytes = static_cast<std::uint32_t>(pcm.size());
  for (std::int32_t i = 0; i < mVoiceCount; ++i) {
    if (i == 0) {
      createVoiceBuffer(0, pcmBytes);
    } else if (mVoices[0] &&
               s.directSound->DuplicateSoundBuffer(mVoices[0], &mVoices[i]) == DS_OK) {
      // Touching the volume makes a duplicate take it on.
      LONG value = 0;
      mVoices[i]->GetVolume(&value);
      mVoices[i]->SetVolume(value == 0 ? 100 : 0);
      mVoices[i]->SetVolume(value);
    } else {
      mVoices[i] = nullptr;
      createVoiceBuffer(i, pcmBytes);
    }
    if (!mVoices[i]) {
      freeSound();
      return false;
    }
  }

  mLoaded = true;
  // This first level leaves out the global sample volume; playVoice sets the scaled level before
  // each play.
  const std::int32_t attenuation = s.volumeTable[std::clamp(volume, 0, kVolumeSteps - 1)];
  for (std::int32_t i = 0; i < mVoiceCount; ++i) {
    void* data = nullptr;
    DWORD length = 0;
    // Duplicates share the memory of voice 0, so for them this writes the same bytes again. A
    // voice that had to get a buffer of its own holds only zeros until it is filled here.
    const HRESULT hr =
        mVoices[i]->Lock(0, pcmBytes, &data, &length, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    if (hr != DS_OK) {
      engineLog("Sound: Lock (sample) returned 0x%X, ERROR", static_cast<unsigned>(hr));
      freeSound();
      return false;
    }
    std::memcpy(data, pcm.data(), std::min<std::size_t>(length, pcm.size()));
    mVoices[i]->Unlock(data, length, nullptr, 0);
    mVoices[i]->SetVolume(attenuation);
    applyVoicePan(i);
  }
  mVolume = volume;
  mLooping = loop;
  return true;
}

bool KSound::rebuildSampleVoices() {
  // The bytes are moved into the argument before the build starts; left in mFileBytes, they would
  // be destroyed by its freeSound.
  const std::size_t size = mFileSize;
  return buildSampleVoices(mLoadVoices, mFileKind, std::move(mFileBytes), size, mVolume, mLoadLoop);
}

// Chunks are walked inside the file; a chunk that claims more than the file holds is cut at its
// end ("data") or refuses the file ("fmt ", whose fields would lie outside it).
namespace {

// Four printable ASCII characters, as every RIFF chunk id is.
bool isChunkId(const unsigned char* id) {
  return std::all_of(id, id + 4, [](unsigned char c) { return c >= 0x20 && c <= 0x7E; });
}

}  // namespace

bool KSound::parseWave(const unsigned char* bytes, std::size_t size, WAVEFORMATEX* format,
                       std::vector<unsigned char>* pcm) {
  constexpr std::uint64_t kHeaderBytes = 12;
  constexpr std::uint64_t kChunkHeaderBytes = 8;
  constexpr std::uint64_t kFormatBytes = 16;
  if (!bytes || size < kHeaderBytes || std::memcmp(bytes, "RIFF", 4) != 0 ||
      std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return false;
  // The RIFF size field doesn't count its own 8-byte header: a field of 36 means 44 bytes. A field
  // claiming more is held to the real size. The sum is made in 64 bits, so even the largest field
  // can't wrap to a small end.
  const std::uint64_t end = std::min<std::uint64_t>(readLe32(bytes + 4) + 8ull, size);
  bool formatFound = false;
  bool dataFound = false;
  std::uint64_t offset = kHeaderBytes;
  while (offset + kChunkHeaderBytes <= end) {
    const unsigned char* chunk = bytes + offset;
    const std::uint64_t chunkSize = readLe32(chunk + 4);
    const std::uint64_t body = offset + kChunkHeaderBytes;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < kFormatBytes || body + kFormatBytes > end) return false;
      const std::uint32_t channels = readLe16(bytes + body + 2);
      const std::uint32_t rate = readLe32(bytes + body + 4);
      const std::uint32_t bits = readLe16(bytes + body + 14);
      if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return false;
      *format = makePcmFormat(channels, bits, rate);
      formatFound = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The loop condition keeps body at or before end, so the subtraction can't go below zero. A
      // chunk claiming 100 bytes with 40 left yields 40.
      const std::uint64_t available = std::min(chunkSize, end - body);
      pcm->insert(pcm->end(), bytes + body, bytes + body + available);
      dataFound = true;
    }
    // The two chunks may come in either order, and whatever follows them is not read.
    if (formatFound && dataFound) break;
    offset = body + chunkSize;
    // An odd-sized chunk is followed by a pad byte, unless its writer left the pad out: then the
    // next id stands right after the chunk and not one byte later.
    if (chunkSize % 2 == 1) {
      // For a 5-byte chunk whose body starts at 20, offset is now 25: a padded file has its next
      // id at 26, an unpadded one at 25. When both places or neither look like an id, the pad byte
      // is assumed.
      const bool padded = offset + 5 <= end && isChunkId(bytes + offset + 1);
      const bool unpadded = offset + 4 <= end && isChunkId(bytes + offset);
      if (padded || !unpadded) ++offset;
    }
  }
  // True promises only a format; without a "data" chunk the PCM stays empty.
  return formatFound;
}

bool KSound::decodeVorbisWhole(std::vector<unsigned char>& pcm) {
  std::vector<char> block(static_cast<std::size_t>(kVorbisHalfBufferBytes));
  int section = 0;
  for (;;) {
    // The arguments ask for little-endian, 16-bit, signed samples. One call may return less than
    // the block holds, so just the bytes it reports are appended.
    const long got =
        ov_read(&mDecoder->file, block.data(), static_cast<int>(block.size()), 0, 2, 1, &section);
    // Zero is the end of the stream and a negative value an error. An error refuses the whole
    // file; the caller then drops the part decoded so far and stores nothing.
    if (got == 0) return true;
    if (got < 0) {
      closeVorbis();
      return false;
    }
    pcm.insert(pcm.end(), block.data(), block.data() + got);
  }
}

HRESULT KSound::playVoice(std::int32_t voice) {
  // An empty slot counts as success, so callers neither reload nor log for it.
  if (voice < 0 || voice >= kMaxVoices || !mVoices[voice]) return DS_OK;
  applyVoiceVolume(voice);
  applyVoicePan(voice);
  mVoices[voice]->SetCurrentPosition(0);
  return mVoices[voice]->Play(0, 0, mLooping ? DSBPLAY_LOOPING : 0);
}

void KSound::playSample() {
  if (!mLoaded || mPaused || soundSystem().suspended) return;
  // Voices take turns, so a new play can overlap earlier ones: with three voices the order is 0,
  // 1, 2, 0, and the fourth play cuts off the first if it still sounds.
  const std::int32_t voice = mNextVoice;
  HRESULT hr = playVoice(voice);
  if (hr == DSERR_BUFFERLOST) {
    engineLog("Sound: buffer lost, reloading sample before playing");
    // A rebuild leaves mNextVoice alone, so the retry uses the same slot with a new buffer.
    rebuildSampleVoices();
    hr = playVoice(voice);
  }
  if (hr != DS_OK)
    engineLog("Sound: Play returned 0x%X for sample when playing, WARNING",
              static_cast<unsigned>(hr));
  // A sample with no voices stays on voice 0.
  if (++mNextVoice >= mVoiceCount) mNextVoice = 0;
}

void KSound::stopSample() {
  if (!mLoaded || soundSystem().suspended) return;
  for (IDirectSoundBuffer* voice : mVoices) {
    if (voice) voice->Stop();
  }
  // Clearing the pause lets playSample work again. The voices keep their positions, but playVoice
  // rewinds before each play.
  mPaused = false;
}

void KSound::pauseSample() {
  mPaused = true;
  for (std::int32_t i = 0; i < kMaxVoices; ++i) {
    if (!mVoices[i]) continue;
    DWORD play = 0;
    mVoices[i]->GetCurrentPosition(&play, nullptr);
    mSavedPositions[i] = static_cast<std::int32_t>(play);
    mVoices[i]->Stop();
  }
  // All voices get the larger position of the last two, so the resumed place doesn't depend on
  // which voice is next. Positions 500, 1200 and 900 all become 1200; with more than two voices
  // the earlier ones have no say.
  if (mVoiceCount >= 2) {
    std::int32_t common = mSavedPositions[mVoiceCount - 1];
    if (mSavedPositions[mVoiceCount - 2] > common) common = mSavedPositions[mVoiceCount - 2];
    for (std::int32_t i = 0; i < mVoiceCount; ++i) mSavedPositions[i] = common;
  }
}

// Every voice is put back at its saved position; the voice that the next play would use sounds.
HRESULT KSound::resumePass(bool firstFailure) {
  HRESULT outcome = DS_OK;
  for (std::int32_t i = 0; i < kMaxVoices; ++i) {
    if (!mVoices[i]) continue;
    applyVoiceVolume(i);
    applyVoicePan(i);
    mVoices[i]->SetCurrentPosition(static_cast<DWORD>(mSavedPositions[i]));
    IDirectSoundBuffer* next =
        (mNextVoice >= 0 && mNextVoice < kMaxVoices) ? mVoices[mNextVoice] : nullptr;
    if (!next) continue;
    const HRESULT hr = next->Play(0, 0, mLooping ? DSBPLAY_LOOPING : 0);
    // With firstFailure the first result other than DS_OK is kept, otherwise the latest one. For
    // success, failure, success the pass returns the failure in the first case and DS_OK in the
    // second.
    if (!firstFailure || outcome == DS_OK) outcome = hr;
    if (hr == DSERR_BUFFERLOST) break;
  }
  return outcome;
}

void KSound::resumeSample() {
  HRESULT outcome = resumePass(false);
  if (outcome == DSERR_BUFFERLOST) {
    engineLog("Sound: buffer lost, reloading sample before resuming");
    // The saved positions survive the rebuild, so the second pass can put the new voices where the
    // lost ones stopped.
    rebuildSampleVoices();
    outcome = resumePass(true);
  }
  if (outcome != DS_OK) {
    engineLog("Sound: Play returned 0x%X for sample when resuming, WARNING",
              static_cast<unsigned>(outcome));
    // The sound stays marked as paused here, so isPlaying goes on answering false and playSample
    // does nothing until a later resume succeeds or stopSample clears the mark.
    return;
  }
  mPaused = false;
}
