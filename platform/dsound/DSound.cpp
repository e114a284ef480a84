/*
 * Implements DirectSound on top of the mixer. DirectSoundCreate acquires the shared output, and
 * the DirectSound object releases it when its last reference goes. Secondary buffers each own a
 * Voice over PCM memory; duplicates get a new Voice built on the source's buffer. Applications
 * fill sound through Lock, which lends a staging copy, and Unlock, which writes it to the voice.
 * The primary buffer keeps only a level and a playing flag. A global counter can make coming Play
 * calls report a lost buffer, which Restore clears.
 */
#include "platform/dsound/DSound.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/dsound/AudioOutput.h"
#include "platform/dsound/Mixer.h"

namespace {

using platform::dsound::PcmBuffer;
using platform::dsound::PcmFormat;
using platform::dsound::Voice;

// How many coming Play calls on secondary buffers are to fail as lost. It is atomic because the
// buffers share it without a lock.
std::atomic<int> gLosePlays{0};

// Counted like a COM object: the last Release deletes.
template <class Interface>
class Counted : public Interface {
 public:
  ULONG AddRef() override { return ++mReferences; }
  ULONG Release() override {
    // The result of the atomic decrement is kept, so exactly one caller sees zero and the member
    // is not read after the delete.
    const ULONG left = --mReferences;
    if (left == 0) delete this;
    return left;
  }

 private:
  // Starts at one: the creator holds the first reference and must release it.
  std::atomic<ULONG> mReferences{1};
};

// The primary buffer only records what it is told: the mixer's output format is fixed.
class PrimaryBuffer final : public Counted<IDirectSoundBuffer> {
 public:
  explicit PrimaryBuffer(DWORD level) : mLevel(level) {}

  HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override {
    if (play) *play = 0;
    if (write) *write = 0;
    return DS_OK;
  }
  HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
  HRESULT GetStatus(DWORD* status) override {
    if (!status) return DSERR_INVALIDPARAM;
    *status = mPlaying ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : 0;
    return DS_OK;
  }
  HRESULT GetVolume(LONG* volume) override {
    if (!volume) return DSERR_INVALIDPARAM;
    *volume = DSBVOLUME_MAX;
    return DS_OK;
  }
  HRESULT SetVolume(LONG) override { return DSERR_CONTROLUNAVAIL; }
  HRESULT GetPan(LONG* pan) override {
    if (!pan) return DSERR_INVALIDPARAM;
    *pan = DSBPAN_CENTER;
    return DS_OK;
  }
  HRESULT SetPan(LONG) override { return DSERR_CONTROLUNAVAIL; }
  HRESULT GetFrequency(DWORD* frequency) override {
    if (!frequency) return DSERR_INVALIDPARAM;
    *frequency = platform::dsound::kOutputRate;
    return DS_OK;
  }
  HRESULT SetFrequency(DWORD) override { return DSERR_CONTROLUNAVAIL; }
  HRESULT SetFormat(LPCWAVEFORMATEX format) override {
    // Changing the primary format requires at least the priority cooperative level.
    if (mLevel < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
    if (!format || format->wFormatTag != WAVE_FORMAT_PCM) return DSERR_BADFORMAT;
    // The format is only checked; nothing is stored, so GetFrequency keeps reporting the output
    // rate.
    const PcmFormat pcm{format->nChannels, format->wBitsPerSample, format->nSamplesPerSec};
    return pcm.valid() ? DS_OK : DSERR_BADFORMAT;
  }
  HRESULT Lock(DWORD, DWORD, LPVOID*, DWORD*, LPVOID*, DWORD*, DWORD) override {
    return DSERR_INVALIDCALL;
  }
  HRESULT Unlock(LPVOID, DWORD, LPVOID, DWORD) override { return DSERR_INVALIDCALL; }
  HRESULT Play(DWORD, DWORD, DWORD flags) override {
    // A primary buffer can only be played looping, which is why GetStatus reports both bits
    // together.
    if (!(flags & DSBPLAY_LOOPING)) return DSERR_INVALIDPARAM;
    mPlaying = true;
    return DS_OK;
  }
  HRESULT Stop() override {
    mPlaying = false;
    return DS_OK;
  }
  HRESULT Restore() override { return DS_OK; }

 private:
  // Copied from the DirectSound object at creation; a later SetCooperativeLevel does not reach
  // this buffer.
  DWORD mLevel;
  bool mPlaying = false;
};

// A playable sound. Position, volume, pan and frequency live in the Voice; this class adds the
// capability checks, the lock state and the lost state.
class SecondaryBuffer final : public Counted<IDirectSoundBuffer> {
 public:
  SecondaryBuffer(std::shared_ptr<PcmBuffer> memory, DWORD flags)
      : mVoice(std::move(memory)), mFlags(flags) {}

  DWORD flags() const { return mFlags; }
  const Voice& voice() const { return mVoice; }

  HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override {
    const DWORD cursor = mVoice.playCursor();
    if (play) *play = cursor;
    // The mixer reads the memory as it plays, so writing is safe right at the play cursor.
    if (write) *write = cursor;
    return DS_OK;
  }
  HRESULT SetCurrentPosition(DWORD position) override {
    return mVoice.setPlayCursor(position) ? DS_OK : DSERR_INVALIDPARAM;
  }
  HRESULT GetStatus(DWORD* status) override {
    if (!status) return DSERR_INVALIDPARAM;
    *status = 0;
    if (mVoice.playing()) {
      *status |= DSBSTATUS_PLAYING;
      if (mVoice.looping()) *status |= DSBSTATUS_LOOPING;
    }
    if (mLost) *status |= DSBSTATUS_BUFFERLOST;
    return DS_OK;
  }
  HRESULT GetVolume(LONG* volume) override {
    if (!volume) return DSERR_INVALIDPARAM;
    // Controls work only when the buffer was created with the matching capability flag; pan and
    // frequency follow the same rule.
    if (!(mFlags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    *volume = mVoice.volume();
    return DS_OK;
  }
  HRESULT SetVolume(LONG volume) override {
    if (!(mFlags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    mVoice.setVolume(volume);
    return DS_OK;
  }
  HRESULT GetPan(LONG* pan) override {
    if (!pan) return DSERR_INVALIDPARAM;
    if (!(mFlags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    *pan = mVoice.pan();
    return DS_OK;
  }
  HRESULT SetPan(LONG pan) override {
    if (!(mFlags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    mVoice.setPan(pan);
    return DS_OK;
  }
  HRESULT GetFrequency(DWORD* frequency) override {
    if (!frequency) return DSERR_INVALIDPARAM;
    if (!(mFlags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    *frequency = mVoice.frequency();
    return DS_OK;
  }
  HRESULT SetFrequency(DWORD frequency) override {
    if (!(mFlags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    // DSBFREQUENCY_ORIGINAL is 0 and so lies below the minimum; it has to be let past the range
    // check.
    if (frequency != DSBFREQUENCY_ORIGINAL &&
        (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX))
      return DSERR_INVALIDPARAM;
    mVoice.setFrequency(frequency);
    return DS_OK;
  }
  HRESULT SetFormat(LPCWAVEFORMATEX) override { return DSERR_INVALIDCALL; }

  HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audio1, DWORD* bytes1, LPVOID* audio2,
               DWORD* bytes2, DWORD flags) override {
    if (!audio1 || !bytes1) return DSERR_INVALIDPARAM;
    // A lost buffer cannot be locked until Restore is called.
    if (mLost) return DSERR_BUFFERLOST;
    // One lock at a time: a second would resize mStaging and could invalidate the pointers already
    // handed out.
    if (mLocked) return DSERR_INVALIDCALL;
    const DWORD size = static_cast<DWORD>(mVoice.sizeBytes());
    if (flags & DSBLOCK_ENTIREBUFFER) {
      offset = 0;
      bytes = size;
    } else if (flags & DSBLOCK_FROMWRITECURSOR) {
      // The caller's offset is replaced by the write cursor, which here equals the play cursor.
      GetCurrentPosition(nullptr, &offset);
    }
    // Also guarantees that size - offset below is at least 1 and cannot underflow.
    if (bytes == 0 || bytes > size || offset >= size) return DSERR_INVALIDPARAM;

    // The caller writes into a copy, so the mixer never reads half-written memory.
    const DWORD first = std::min(bytes, size - offset);
    // The part past the end continues at the buffer's start. With size 1000, offset 900 and 300
    // bytes, first is 100 and wrapped is 200. Without audio2 the wrapped part cannot be returned,
    // so only the 100 bytes are locked.
    const DWORD wrapped = audio2 ? bytes - first : 0;
    mStaging.resize(first + wrapped);
    // The staging copy is preloaded, so bytes the caller leaves alone are written back with the
    // values they had at Lock.
    mVoice.read(offset, mStaging.data(), first);
    if (wrapped) mVoice.read(0, mStaging.data() + first, wrapped);
    mLocked = true;
    mLockOffset = offset;
    *audio1 = mStaging.data();
    *bytes1 = first;
    if (audio2) *audio2 = wrapped ? mStaging.data() + first : nullptr;
    if (bytes2) *bytes2 = wrapped;
    return DS_OK;
  }

  HRESULT Unlock(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2) override {
    // The first pointer must be the one Lock returned; a mismatch leaves the lock in place.
    if (!mLocked || audio1 != mStaging.data()) return DSERR_INVALIDPARAM;
    mLocked = false;
    // Limits the caller's count to what was staged, and a smaller count writes back less.
    const DWORD first = std::min<DWORD>(bytes1, static_cast<DWORD>(mStaging.size()));
    mVoice.write(mLockOffset, mStaging.data(), first);
    if (audio2 && bytes2) {
      const DWORD wrapped = std::min<DWORD>(bytes2, static_cast<DWORD>(mStaging.size()) - first);
      // The second part is the wrapped one, so it goes to offset 0 instead of mLockOffset.
      mVoice.write(0, static_cast<const std::uint8_t*>(audio2), wrapped);
    }
    return DS_OK;
  }

  HRESULT Play(DWORD, DWORD, DWORD flags) override {
    // Checked before the counter, so retrying an already lost buffer does not use up another
    // planned loss.
    if (mLost) return DSERR_BUFFERLOST;
    int pending = gLosePlays.load();
    // Takes one planned loss atomically. A failed exchange reloads pending and tries again; a
    // successful one leaves the old value in it. With a counter of 2, pending stays 2 while 1 is
    // stored, so the test below sees a loss. With 0 the loop is skipped and the buffer plays.
    while (pending > 0 && !gLosePlays.compare_exchange_weak(pending, pending - 1)) {
    }
    if (pending > 0) {
      mLost = true;
      mVoice.stop();
      return DSERR_BUFFERLOST;
    }
    mVoice.play((flags & DSBPLAY_LOOPING) != 0);
    return DS_OK;
  }
  HRESULT Stop() override {
    mVoice.stop();
    return DS_OK;
  }
  HRESULT Restore() override {
    // Clears the flag only; playback starts again with the next Play.
    mLost = false;
    return DS_OK;
  }

 private:
  Voice mVoice;
  DWORD mFlags;
  bool mLost = false;
  bool mLocked = false;
  // Where the first part goes on Unlock, since the play cursor may have moved by then.
  DWORD mLockOffset = 0;
  // Holds both locked parts back to back; its storage must not change while mLocked is set.
  std::vector<std::uint8_t> mStaging;
};

class DirectSound final : public Counted<IDirectSound> {
 public:
  // Matches the acquireOutput in DirectSoundCreate, so each object holds the output exactly once.
  ~DirectSound() override { platform::dsound::releaseOutput(); }

  HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, IDirectSoundBuffer** buffer,
                            void* outer) override {
    // The exact structure size is required. These failures leave the caller's pointer unwritten,
    // while later ones leave it null.
    if (!desc || !buffer || outer || desc->dwSize != sizeof(DSBUFFERDESC))
      return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
      // The primary buffer has the mixer's fixed format, so a size or format in its description is
      // an error.
      if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
      *buffer = new PrimaryBuffer(mLevel);
      return DS_OK;
    }
    const WAVEFORMATEX* format = desc->lpwfxFormat;
    if (!format || desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
      return DSERR_INVALIDPARAM;
    auto memory = std::make_shared<PcmBuffer>();
    memory->format = PcmFormat{format->nChannels, format->wBitsPerSample, format->nSamplesPerSec};
    // The block size must agree with the other fields: 16-bit stereo needs 2 * 2 = 4 bytes per
    // frame.
    if (format->wFormatTag != WAVE_FORMAT_PCM || !memory->format.valid() ||
        format->nBlockAlign != memory->format.blockAlign())
      return DSERR_BADFORMAT;
    memory->bytes.assign(desc->dwBufferBytes, 0);
    *buffer = new SecondaryBuffer(std::move(memory), desc->dwFlags);
    return DS_OK;
  }

  HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original,
                               IDirectSoundBuffer** duplicate) override {
    if (!duplicate) return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    // Null and primary buffers both give a null cast and are refused.
    auto* source = dynamic_cast<SecondaryBuffer*>(original);
    if (!source) return DSERR_INVALIDCALL;
    auto* copy = new SecondaryBuffer(source->voice().buffer(), source->flags());
    LONG value = 0;
    // The getter fails without the volume capability, and then there is nothing to copy. The copy
    // has the same flags, so its setter accepts whatever the getter returned.
    if (source->GetVolume(&value) == DS_OK) copy->SetVolume(value);
    if (source->GetPan(&value) == DS_OK) copy->SetPan(value);
    *duplicate = copy;
    return DS_OK;
  }

  HRESULT SetCooperativeLevel(HWND, DWORD level) override {
    if (level < DSSCL_NORMAL) return DSERR_INVALIDPARAM;
    // Affects primary buffers created from now on.
    mLevel = level;
    return DS_OK;
  }

 private:
  DWORD mLevel = DSSCL_NORMAL;
};

}  // namespace

HRESULT DirectSoundCreate(LPCGUID device, IDirectSound** directSound, void* outer) {
  if (!directSound || outer) return DSERR_INVALIDPARAM;
  *directSound = nullptr;
  if (device) return DSERR_NODRIVER;  // only the default device exists
  // Nothing is held when this fails, so returning without a release is correct.
  if (!platform::dsound::acquireOutput()) return DSERR_NODRIVER;
  *directSound = new DirectSound;
  return DS_OK;
}

namespace platform::dsound {

// Replaces the planned number instead of adding to it; zero or a negative count cancels planned
// losses.
void loseBuffersOnNextPlays(int count) { gLosePlays = count > 0 ? count : 0; }

}  // namespace platform::dsound
