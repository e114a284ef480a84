/*
 * Tests KSound samples, which are decoded whole and played by one or more voices, from the parsing
 * of a file to the mixed output. Most fixtures are WAV files of one constant level, so a single
 * pulled frame tells how many voices are sounding: two at level 1000 give 2000. Cursors and
 * volumes are read straight from the DirectSound voices. Frames are pulled between the steps to
 * move the voices on, which is how pause, suspend and buffer loss can be checked by exact byte
 * positions. The last test needs a process without a sound card and runs in a child.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/sound/KDecodedSamples.h"
#include "engine/sound/KSound.h"
#include "platform/dsound/AudioOutput.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/sound/SoundFixtures.h"

namespace {

using soundtest::pcmBytes;
using soundtest::sine;
using soundtest::waveFile;

class KSoundSample : public soundtest::SoundTest {
 protected:
  // A mono 16-bit 44100 Hz WAV of the given level, long enough to check cursors.
  std::string levelWave(const std::string& name, std::int16_t level, int frames = 1000) {
    return write(name, waveFile(1, 16, 44100, pcmBytes(std::vector<std::int16_t>(frames, level))));
  }

  static DWORD cursor(const KSound& sound, int voice) {
    // In bytes. The mono 16-bit waves used here have 2 bytes per frame, so 100 frames move the
    // cursor by 200.
    DWORD play = 0;
    sound.getVoice(voice)->GetCurrentPosition(&play, nullptr);
    return play;
  }
  static DWORD status(const KSound& sound, int voice) {
    DWORD status = 0;
    sound.getVoice(voice)->GetStatus(&status);
    return status;
  }
  static bool sounding(const KSound& sound, int voice) {
    return (status(sound, voice) & DSBSTATUS_PLAYING) != 0;
  }
  static LONG attenuation(const KSound& sound, int voice) {
    // Starts at 1, which no DirectSound volume can be, since they run from -10000 to 0. A call
    // that wrote nothing would not pass for full volume.
    LONG volume = 1;
    sound.getVoice(voice)->GetVolume(&volume);
    return volume;
  }
};

TEST_F(KSoundSample, VolumeTableFollowsTheEightPercentSteps) {
  KSound sound;
  ASSERT_TRUE(KSound::hasSoundCard());
  const std::pair<int, int> table[] = {{0, -10000}, {1, -5523}, {10, -2761}, {25, -1662},
                                       {50, -831},  {75, -345}, {99, -12},   {100, 0}};
  for (auto [volume, expected] : table) EXPECT_EQ(KSound::getVolumeTableEntry(volume), expected);
}

TEST_F(KSoundSample, EffectiveVolumeScalesWithTheGlobalVolume) {
  KSound sample;
  ASSERT_TRUE(sample.loadSample(levelWave("a.wav", 1000).c_str(), 50, false, 1));
  EXPECT_EQ(attenuation(sample, 0), -831);  // the load sets the plain volume

  struct Case {
    int volume, streamGlobal, sampleGlobal;
    LONG expected;
  };
  // The sample's volume is scaled by the second global volume before the table is read: 50 percent
  // of 50 is 25, which gives -1662. The third case changes only the stream volume and must give
  // the same result.
  const Case cases[] = {
      {100, 100, 100, 0},    {50, 100, 50, -1662},  {50, 10, 50, -1662},
      {0, 100, 100, -10000}, {100, 100, 0, -10000}, {200, 100, 100, 0},  // above 100 is clamped
  };
  for (const Case& c : cases) {
    KSound::setGlobalVolumes(c.streamGlobal, c.sampleGlobal);
    sample.setVolume(c.volume);
    EXPECT_EQ(attenuation(sample, 0), c.expected) << c.volume << " " << c.sampleGlobal;
  }
  // The global volumes reach every sound at once.
  sample.setVolume(50);
  KSound::setGlobalVolumes(100, 100);
  EXPECT_EQ(attenuation(sample, 0), -831);
}

TEST_F(KSoundSample, PlaysAtItsLevelOnBothChannels) {
  // The wave has the rate of the output and plays at attenuation 0, so each sample should arrive
  // unchanged, once on the left and once on the right.
  const auto tone = sine(1, 44100, 4410, 440.0, 20000.0);
  KSound sample;
  ASSERT_TRUE(sample.loadSample(write("tone.wav", waveFile(1, 16, 44100, pcmBytes(tone))).c_str(),
                                100, false, 1));
  sample.playSample();
  EXPECT_TRUE(sample.isPlaying());
  const auto out = pull(4410);
  for (int i = 0; i < 4410; ++i) {
    ASSERT_EQ(out[2 * i], tone[i]) << i;
    ASSERT_EQ(out[2 * i + 1], tone[i]) << i;
  }
  // The first pull ended exactly on the last frame, and ten more carry the voice past it.
  pull(10);
  EXPECT_FALSE(sample.isPlaying());  // one-shot, ended
}

TEST_F(KSoundSample, VoicesAreUsedInTurn) {
  KSound sample;
  ASSERT_TRUE(sample.loadSample(levelWave("a.wav", 1000).c_str(), 100, false, 2));
  sample.playSample();  // voice 0
  pull(100);
  sample.playSample();  // voice 1
  pull(100);
  // Voice 0 has run through both pulls, 200 frames of 2 bytes, and voice 1 only through the
  // second.
  EXPECT_EQ(cursor(sample, 0), 400u);
  EXPECT_EQ(cursor(sample, 1), 200u);
  // The turn goes round even though voice 0 is still sounding: it is cut off and started again
  // while voice 1 goes on.
  sample.playSample();  // voice 0 again, from its beginning
  EXPECT_EQ(cursor(sample, 0), 0u);
  EXPECT_TRUE(sounding(sample, 0));
  EXPECT_TRUE(sounding(sample, 1));
  // The two voices share one copy of the PCM and sound together.
  EXPECT_EQ(pull(1)[0], 2000);
}

TEST_F(KSoundSample, VoiceCountIsClampedToSixteen) {
  const std::string path = levelWave("a.wav", 1000);
  struct Case {
    int asked, made;
  };
  // Asking for 0 voices still loads the sample, but there is nothing to play it with.
  for (const Case c : {Case{1, 1}, Case{16, 16}, Case{20, 16}, Case{0, 0}}) {
    KSound sample;
    ASSERT_TRUE(sample.loadSample(path.c_str(), 100, false, static_cast<std::int16_t>(c.asked)));
    for (int i = 0; i < KSound::kMaxVoices; ++i)
      EXPECT_EQ(sample.getVoice(i) != nullptr, i < c.made) << c.asked << " voice " << i;
    // Twenty plays go round all sixteen voices and restart the first four, so every voice made is
    // sounding. The sum, 16 * 1000, still fits a 16-bit sample, so no clipping hides a missing
    // voice.
    for (int i = 0; i < 20; ++i) sample.playSample();
    EXPECT_EQ(sample.isPlaying(), c.made > 0);
    EXPECT_EQ(pull(1)[0], c.made > 0 ? 1000 * c.made : 0);
    sample.stopSample();
  }
}

TEST_F(KSoundSample, FileKindFollowsTheExtension) {
  struct Case {
    const char* path;
    int kind;
  };
  // Kind 0 is a wave and 1 is Ogg, in upper or lower case; anything else is -1. Only the last
  // extension counts, and a dot in a folder name is not one.
  const Case cases[] = {{"a.wav", 0},        {"A.WAV", 0},      {"x/b.Ogg", 1},    {"c.mp3", -1},
                        {"noextension", -1}, {"d.wav.bak", -1}, {"dir.wav/e", -1}, {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(KSound::getFileKind(c.path), c.kind) << c.path;

  KSound sample;
  const std::string wave = waveFile(1, 16, 44100, pcmBytes({1, 2, 3, 4}));
  EXPECT_TRUE(sample.loadSample(write("LOUD.WAV", wave).c_str(), 100, false, 1));
  EXPECT_FALSE(sample.loadSample(write("plain", wave).c_str(), 100, false, 1));
  // The failed load has also dropped the wave that the same object held before.
  EXPECT_FALSE(sample.isLoaded());
  EXPECT_FALSE(sample.loadSample(write("other.snd", wave).c_str(), 100, false, 1));
  EXPECT_FALSE(sample.loadSample((mFolder.path() + "/missing.wav").c_str(), 100, false, 1));
  EXPECT_TRUE(sample.loadSample(write("Klänge/tön.wav", wave).c_str(), 100, false, 1));
}

TEST_F(KSoundSample, WaveFilesAreReadWithinTheirBounds) {
  const std::string pcm = pcmBytes({100, 200, 300, 400});
  // A 44-byte header and 8 bytes of PCM. The offsets used below are 4 for the RIFF size, 16 for
  // the fmt size, 22 for the channels, 34 for the bits per sample, 36 for the data chunk and 40
  // for its size.
  const std::string good = waveFile(1, 16, 22050, pcm);
  auto patched = [&](std::size_t offset, std::uint32_t value) {
    std::string s = good;
    std::memcpy(s.data() + offset, &value, 4);
    return s;
  };
  std::string fmtOnly = good.substr(0, 36);
  std::string shortFmt = good;
  shortFmt[16] = 14;  // "fmt " of 14 bytes
  std::string threeChannels = good;
  threeChannels[22] = 3;
  std::string twentyFourBits = good;
  twentyFourBits[34] = 24;
  // The length is passed to std::string because the chunk size contains zero bytes, at which a
  // plain literal would end.
  std::string unknownFirst =
      good.substr(0, 12) + "LIST" + std::string("\x04\0\0\0abcd", 8) + good.substr(12);
  // The RIFF size leaves out its own 8-byte head: the good file has 52 - 8 = 44, and the LIST
  // chunk adds 8 bytes of head and 4 of content. With the old size the data would be cut.
  const std::uint32_t longer = 44 + 12;
  std::memcpy(unknownFirst.data() + 4, &longer, 4);
  // A 32-bit offset would wrap round when this size is added. The walk has to end here instead, so
  // the data chunk behind it is not found and the PCM stays empty.
  std::string hugeSkip =
      good.substr(0, 36) + "junk" + std::string("\xff\xff\xff\xff", 4) + good.substr(36);
  // A three-byte LIST chunk between fmt and data, with its pad byte and without.
  auto withOddChunk = [&good](bool pad) {
    std::string s = good.substr(0, 36) + "LIST" + std::string("\x03\0\0\0abc", 7) +
                    (pad ? std::string(1, '\0') : std::string()) + good.substr(36);
    // The size is written anew for both forms, so that the two differ only in the pad byte.
    const std::uint32_t riff = static_cast<std::uint32_t>(s.size() - 8);
    std::memcpy(s.data() + 4, &riff, 4);
    return s;
  };
  struct Case {
    const char* what;
    std::string file;
    bool ok;
    std::size_t pcmBytes;
  };
  // A size that claims too much is cut to what the file holds, while a bad or incomplete fmt
  // refuses the file. In the case that cuts the data, the RIFF chunk ends at 8 + 40 = 48, which
  // leaves 4 of the 8 PCM bytes that begin at 44.
  const Case cases[] = {
      {"an odd chunk and its pad before data", withOddChunk(true), true, 8},
      {"an odd chunk without its pad before data", withOddChunk(false), true, 8},
      {"plain", good, true, 8},
      {"RIFF size past the end", patched(4, 0x7FFFFFF0), true, 8},
      {"data size past the end", patched(40, 0x7FFFFFF0), true, 8},
      {"RIFF size cuts the data", patched(4, 36 + 4), true, 4},
      {"a chunk before fmt", unknownFirst, true, 8},
      {"fmt without data", fmtOnly, true, 0},
      {"fmt shorter than 16 bytes", shortFmt, false, 0},
      {"fmt past the end", good.substr(0, 30), false, 0},
      {"three channels", threeChannels, false, 0},
      {"24 bits", twentyFourBits, false, 0},
      {"a chunk larger than the file", hugeSkip, true, 0},
      {"not RIFF", "RIFX" + good.substr(4), false, 0},
      {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12), false, 0},
      {"too short", "RIFF", false, 0},
  };
  for (const Case& c : cases) {
    WAVEFORMATEX format{};
    std::vector<unsigned char> out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.file.data());
    EXPECT_EQ(KSound::parseWave(bytes, c.file.size(), &format, &out), c.ok) << c.what;
    // A refused file promises nothing about its outputs, so they are compared only after a
    // success.
    if (!c.ok) continue;
    EXPECT_EQ(out.size(), c.pcmBytes) << c.what;
    EXPECT_EQ(format.nChannels, 1) << c.what;
    EXPECT_EQ(format.nSamplesPerSec, 22050u) << c.what;
    EXPECT_EQ(format.nBlockAlign, 2) << c.what;
    EXPECT_EQ(format.nAvgBytesPerSec, 44100u) << c.what;
  }

  // A file without data decodes, but its empty voice cannot be made.
  KSound sample;
  EXPECT_FALSE(sample.loadSample(write("empty.wav", fmtOnly).c_str(), 100, false, 1));
  // Sixteen bytes that end in a chunk name without a size, so the walk has no whole chunk head to
  // read.
  EXPECT_FALSE(sample.loadSample(
      write("broken.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16)).c_str(), 100, false, 1));
  // The largest possible data size, taken through the whole load this time and not only through
  // the parser.
  EXPECT_TRUE(sample.loadSample(write("long.wav", patched(40, 0xFFFFFFFF)).c_str(), 100, false, 1));
}

TEST_F(KSoundSample, VorbisSamplesDecodeWhole) {
  const auto tone = sine(2, 44100, 20000, 330.0, 12000.0);
  const std::string file = soundtest::vorbisFile(2, 44100, tone);
  const auto decoded = soundtest::decodeVorbis(file);
  KSound sample;
  ASSERT_TRUE(sample.loadSample(write("Klänge/tön.ogg", file).c_str(), 100, true, 2));
  sample.playSample();
  // A hundred frames beyond the end, to hear the loop join the last frame to the first.
  const auto out = pull(decoded.size() / 2 + 100);
  for (std::size_t i = 0; i < out.size(); ++i)
    ASSERT_EQ(out[i], decoded[i % decoded.size()]) << i;  // looping

  KSound broken;
  EXPECT_FALSE(broken.loadSample(write("broken.ogg", file.substr(0, 200)).c_str(), 100, false, 1));
  // The extension picks the decoder, so a valid wave named .ogg is refused.
  EXPECT_FALSE(
      broken.loadSample(write("wave.ogg", waveFile(1, 16, 8000, "ab")).c_str(), 100, false, 1));
  EXPECT_FALSE(broken.isLoaded());
}

TEST_F(KSoundSample, AVorbisFileLoadedAgainSkipsTheDecoderAndGetsVoicesOfItsOwn) {
  KDecodedSamples& kept = KDecodedSamples::instance();
  // The kept samples are shared by the whole process, so whatever other tests left there has to go
  // before hits are counted.
  kept.clear();
  const auto tone = sine(2, 44100, 4000, 440.0, 9000.0);
  const std::string file = soundtest::vorbisFile(2, 44100, tone);
  const auto decoded = soundtest::decodeVorbis(file);
  const std::string path = write("click.ogg", file);
  KSound first;
  KSound second;
  ASSERT_TRUE(first.loadSample(path.c_str(), 100, false, 1));
  EXPECT_EQ(kept.hits(), 0u);
  ASSERT_TRUE(second.loadSample(path.c_str(), 100, false, 1));
  EXPECT_EQ(kept.hits(), 1u);
  // Only the decoded PCM is reused. Each sound has its own voices, so playing or stopping one
  // leaves the other alone.
  EXPECT_NE(first.getVoice(0), second.getVoice(0));
  second.playSample();
  const auto out = pull(decoded.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], decoded[i]) << i;

  // Other bytes under the same name are decoded anew; a broken file is never kept.
  const auto other = soundtest::vorbisFile(1, 22050, sine(1, 22050, 4000, 660.0, 9000.0));
  // The path is the same and the hit count must stay at 1: a match on the name alone would play
  // the old sound.
  KSound changed;
  ASSERT_TRUE(changed.loadSample(write("click.ogg", other).c_str(), 100, false, 1));
  EXPECT_EQ(kept.hits(), 1u);
  const std::size_t bytes = kept.keptBytes();
  KSound broken;
  EXPECT_FALSE(broken.loadSample(write("cut.ogg", other.substr(0, 300)).c_str(), 100, false, 1));
  EXPECT_EQ(kept.keptBytes(), bytes);
  kept.clear();
}

TEST_F(KSoundSample, PauseKeepsTheFurthestPositionOfTheLastTwoVoices) {
  KSound sample;
  ASSERT_TRUE(sample.loadSample(levelWave("a.wav", 1000).c_str(), 100, false, 2));
  sample.playSample();
  pull(100);
  sample.playSample();
  pull(50);
  // Voice 0 stands at 150 frames and voice 1 at 50. The pause keeps one position for the sample,
  // the larger one, which is 300 bytes.
  sample.pauseSample();
  EXPECT_TRUE(sample.isPaused());
  EXPECT_FALSE(sample.isPlaying());
  EXPECT_EQ(pull(1)[0], 0);
  sample.playSample();  // paused: no effect
  EXPECT_FALSE(sounding(sample, 0));

  sample.resumeSample();
  EXPECT_FALSE(sample.isPaused());
  // Every voice stands at voice 0's 150 frames; the voice of the next play sounds.
  EXPECT_EQ(cursor(sample, 0), 300u);
  EXPECT_EQ(cursor(sample, 1), 300u);
  EXPECT_TRUE(sounding(sample, 0));
  EXPECT_FALSE(sounding(sample, 1));
}

TEST_F(KSoundSample, LoopingSamplesPauseAsStreamsDo) {
  KSound looping;
  KSound once;
  ASSERT_TRUE(looping.loadSample(levelWave("a.wav", 1000).c_str(), 100, true, 1));
  ASSERT_TRUE(once.loadSample(levelWave("b.wav", 1000).c_str(), 100, false, 1));
  looping.playSample();
  once.playSample();
  pull(300);
  // setStreamPaused takes samples too. A looping one keeps its place, here 300 frames or 600
  // bytes, while a one-shot is stopped for good and the later call with false does not bring it
  // back.
  looping.setStreamPaused(true);
  once.setStreamPaused(true);  // a one-shot sample is stopped instead
  EXPECT_TRUE(looping.isPaused());
  EXPECT_FALSE(once.isPaused());
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(pull(1)[0], 0);
  looping.setStreamPaused(false);
  once.setStreamPaused(false);
  EXPECT_EQ(cursor(looping, 0), 600u);
  EXPECT_TRUE(looping.isPlaying());
  EXPECT_FALSE(once.isPlaying());
}

TEST_F(KSoundSample, SuspendResumesOnlyWhatItPaused) {
  KSound looping;
  KSound idle;
  KSound once;
  ASSERT_TRUE(looping.loadSample(levelWave("a.wav", 1000).c_str(), 100, true, 1));
  ASSERT_TRUE(idle.loadSample(levelWave("b.wav", 2000).c_str(), 100, true, 1));
  // Long enough that it cannot end by itself within the frames pulled, so its silence afterwards
  // comes from the suspend.
  ASSERT_TRUE(once.loadSample(levelWave("c.wav", 4000).c_str(), 100, false, 1));
  looping.playSample();
  once.playSample();
  pull(250);

  KSound::pauseAll();
  EXPECT_FALSE(looping.isPlaying());
  EXPECT_EQ(pull(10)[0], 0);
  // Nothing changes while suspended: loads fail, plays and volume changes do nothing.
  KSound late;
  EXPECT_FALSE(late.loadSample(levelWave("d.wav", 100).c_str(), 100, false, 1));
  // A sample play asked for now is dropped, whereas a paused stream asked to play during a suspend
  // starts on the resume.
  idle.playSample();
  KSound::setGlobalVolumes(10, 10);
  // Suspends are not counted, so the single resume below ends both. Nothing is playing at this
  // point, and the call must not replace what the first one noted as playing.
  KSound::pauseAll();  // the second call changes nothing

  KSound::resumeAll();
  EXPECT_TRUE(looping.isPlaying());
  EXPECT_EQ(cursor(looping, 0), 500u);
  // Still full volume: the global volumes of 10 set during the suspend were not taken over.
  EXPECT_EQ(attenuation(looping, 0), 0);
  EXPECT_FALSE(idle.isPlaying());
  EXPECT_FALSE(once.isPlaying());  // a one-shot sample was stopped, not paused
  EXPECT_EQ(pull(1)[0], 1000);
  EXPECT_TRUE(late.loadSample(levelWave("d.wav", 100).c_str(), 100, false, 1));
}

TEST_F(KSoundSample, LostBuffersAreRebuiltFromTheFile) {
  KSound sample;
  ASSERT_TRUE(sample.loadSample(levelWave("a.wav", 1000).c_str(), 100, true, 2));
  // The next Play finds its buffer lost, and the sample has to make its voices again and still
  // start. The status is compared as a whole, so a lost bit that stayed set would fail the check.
  platform::dsound::loseBuffersOnNextPlays(1);
  sample.playSample();
  EXPECT_TRUE(sample.isLoaded());
  EXPECT_EQ(status(sample, 0), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);  // a new, unlost buffer
  EXPECT_EQ(pull(1)[0], 1000);

  pull(99);
  sample.pauseSample();
  platform::dsound::loseBuffersOnNextPlays(1);
  sample.resumeSample();
  EXPECT_EQ(status(sample, 0) & DSBSTATUS_BUFFERLOST, 0u);
  EXPECT_FALSE(sample.isPaused());
  // 1 + 99 frames of 2 bytes were played before the pause. Voice 1 is the one that sounds, because
  // voice 0 took the only play so far.
  EXPECT_EQ(cursor(sample, 1), 200u);  // the saved position survives the rebuild
  EXPECT_TRUE(sounding(sample, 1));

  // A loss that lasts (every play lost) leaves the sample paused.
  sample.pauseSample();
  // Far more losses than one, so a rebuild is followed by another loss and the resume cannot
  // succeed.
  platform::dsound::loseBuffersOnNextPlays(100);
  sample.resumeSample();
  EXPECT_TRUE(sample.isPaused());
}

TEST_F(KSoundSample, ShutdownFreesSoundsAndTheNextSoundStartsAgain) {
  auto sample = std::make_unique<KSound>();
  ASSERT_TRUE(sample->loadSample(levelWave("a.wav", 1000).c_str(), 100, true, 1));
  sample->playSample();
  // Shutdown frees the buffers under a living KSound. The object stays usable for queries, and
  // destroying it afterwards has to cope with having nothing left to free.
  KSound::shutdown();
  EXPECT_FALSE(sample->isLoaded());
  EXPECT_FALSE(platform::dsound::outputOpen());
  sample.reset();

  KSound again;
  // Constructing a KSound is enough to open the output again, before anything is loaded.
  EXPECT_TRUE(platform::dsound::outputOpen());
  EXPECT_TRUE(again.loadSample(levelWave("a.wav", 1000).c_str(), 100, true, 1));
}

TEST_F(KSoundSample, WithoutASoundCardNothingLoads) {
  // The output is closed first, so the child starts with no sound system running and meets the
  // missing card on its own first use.
  KSound::shutdown();
  const auto result = testsupport::runInChild([this] {
    platform::dsound::setOutputKind(platform::dsound::OutputKind::None);
    KSound sample;
    // Failures are counted and handed back as the child's exit status, since an EXPECT failing in
    // there would not reach this process.
    int failures = 0;
    if (KSound::hasSoundCard()) ++failures;
    if (sample.loadSample(levelWave("a.wav", 1000).c_str(), 100, false, 1)) ++failures;
    if (sample.loadStream(
            write("s.ogg", soundtest::vorbisFile(1, 8000, sine(1, 8000, 8000, 440, 1000))).c_str()))
      ++failures;
    // These arguments would make a valid stream on a machine with sound, so only the missing card
    // can keep it unloaded.
    sample.createPcmStream(
        2, 16, 44100, nullptr, [](void*, void*, std::int32_t n) { return n; }, nullptr, 4096);
    if (sample.isLoaded()) ++failures;
    // From here on the calls only have to return. A crash in one of them would show below as a
    // child that did not exit normally.
    sample.playSample();
    sample.playStream(true);
    KSound::pauseAll();
    KSound::resumeAll();
    KSound::shutdown();
    return failures;
  });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_NE(result.output.find("Sound Card not detected. The game will continue without audio."),
            std::string::npos)
      << result.output;
}

}  // namespace
