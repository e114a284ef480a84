/*
 * Plays small Ogg files without sound and checks which frame shows at which clock time, what its
 * pixels are and when the video counts as ended. A test sets the clock by hand and then updates
 * the video, so timing does not hang on the speed of the machine. Decoding runs on its own thread,
 * which is why tests wait for slots to fill or for the end to be noticed instead of expecting it
 * at once. The shown frame is often checked twice, by the video's own number and by the grey level
 * in the picture. Two helpers build damaged files for the tests of failing opens.
 */
#include <ogg/ogg.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/KGraphic.h"
#include "engine/video/KVideo.h"
#include "tests/engine/video/VideoFixtures.h"

namespace {

using videotest::fixture;
using videotest::frameInPicture;
using videotest::greyOfCount;
using videotest::RecordingGraphic;
using videotest::rgbaAt;

constexpr int kFrameMs = 100;  // the test videos run at 10 frames per second
// Largest difference allowed per colour channel, since Theora is lossy and does not give back the
// exact values.
constexpr int kCodecError = 12;

// An Ogg file whose only stream is of a codec the player does not know.
std::string unknownCodecFile() {
  ogg_stream_state stream;
  ogg_stream_init(&stream, 77);
  std::string out;
  auto add = [&](const char* text, bool first, bool last) {
    ogg_packet packet{};
    // The cast is needed because libogg's packet field is not const; ogg_stream_packetin copies
    // the bytes and does not write to them.
    packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(text));
    packet.bytes = static_cast<long>(std::strlen(text));
    packet.b_o_s = first;
    packet.e_o_s = last;
    ogg_stream_packetin(&stream, &packet);
    ogg_page page;
    // Flushing forces out a page even when it is not full, so each packet gets its own. The page
    // points into the stream's memory, so its bytes are copied before the next call on the stream.
    while (ogg_stream_flush(&stream, &page)) {
      out.append(reinterpret_cast<char*>(page.header), static_cast<std::size_t>(page.header_len));
      out.append(reinterpret_cast<char*>(page.body), static_cast<std::size_t>(page.body_len));
    }
  };
  add("\x01unknown codec header", true, false);
  add("some data of that codec", false, true);
  ogg_stream_clear(&stream);
  return out;
}

// The Theora identification header with its frame-rate numerator zeroed (the page's checksum
// made right again, so that only the header is wrong).
std::string zeroFrameRateFile() {
  std::string bytes = fixture("frames.ogv");
  // An Ogg page header is 27 bytes plus one length byte per segment, and byte 26 holds the number
  // of segments. The packet data starts right after it.
  const auto headerLength = static_cast<std::size_t>(27 + static_cast<unsigned char>(bytes[26]));
  constexpr std::size_t kNumeratorAt = 22;
  std::memset(bytes.data() + headerLength + kNumeratorAt, 0, 4);
  std::size_t bodyLength = 0;
  // The body length is not stored as such; it is the sum of the segment lengths that follow byte
  // 26.
  for (std::size_t i = 0; i < static_cast<unsigned char>(bytes[26]); ++i)
    bodyLength += static_cast<unsigned char>(bytes[27 + i]);
  ogg_page page{};
  page.header = reinterpret_cast<unsigned char*>(bytes.data());
  page.header_len = static_cast<long>(headerLength);
  page.body = page.header + headerLength;
  page.body_len = static_cast<long>(bodyLength);
  // Works in place, as the page points into the string. With a stale checksum libogg would reject
  // the page, and the open would fail for the wrong reason.
  ogg_page_checksum_set(&page);
  return bytes;
}

class KVideoTest : public videotest::VideoTest {
 protected:
  // Opens a copy of a test video; Theora only, no sound.
  bool open(KVideo& video, const std::string& name, bool loop = false, KVideo* alpha = nullptr) {
    return video.openVideo(copyFixture(name).c_str(), false, alpha, nullptr, loop, false);
  }
  // The frame the picture shows, read from its grey top half.
  static int shownFrame(const KVideo& video) { return frameInPicture(*picture(video)); }
};

TEST_F(KVideoTest, ExtensionAndReadingModeDecideTheOpen) {
  struct Case {
    const char* name;
    bool opens;
  };
  // The content is the same good video each time, so the name alone decides. Letter case does not
  // matter, and the last extension is the one that counts: "clip.ogv.txt" is refused.
  const Case cases[] = {
      {"clip.ogv", true},         {"CLIP.OGV", true},  {"clip.Ogg", true},
      {"vidéo à voir.ogv", true}, {"clip.avi", false}, {"clip.ogv.txt", false},
      {"clip.ogvx", false},       {"clip", false},
  };
  const std::string bytes = fixture("frames.ogv");
  for (const Case& c : cases) {
    const std::string path = write(c.name, bytes);
    for (const bool inMemory : {false, true}) {
      KVideo video;
      EXPECT_EQ(video.openVideo(path.c_str(), inMemory, nullptr, nullptr, false, false), c.opens)
          << c.name << (inMemory ? " in memory" : " streamed");
      EXPECT_EQ(video.isOpen(), c.opens);
      if (!c.opens) continue;
      EXPECT_EQ(video.getWidth(), 32);
      EXPECT_EQ(video.getHeight(), 24);
      ASSERT_NE(picture(video), nullptr);
      EXPECT_TRUE(picture(video)->smooth);
      // Opening creates the picture object but puts no frame in it; the first update does.
      update(video);
      ASSERT_TRUE(video.hasPicture());
      EXPECT_EQ(shownFrame(video), 0);
    }
  }
}

TEST_F(KVideoTest, BrokenAndUnplayableFilesFailToOpen) {
  const std::string good = fixture("frames.ogv");
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"not Ogg at all", std::string(5000, 'x')},
      {"cut inside the headers", good.substr(0, 200)},
      {"no stream the player knows", unknownCodecFile()},
      {"a zero frame rate", zeroFrameRateFile()},
      {"Vorbis only, with no sound to play it", fixture("music.ogg")},
  };
  for (const Case& c : cases) {
    for (const bool inMemory : {false, true}) {
      KVideo video;
      // The name always has an accepted extension, so a failure here comes from the content.
      EXPECT_FALSE(video.openVideo(write("broken.ogv", c.bytes).c_str(), inMemory, nullptr, nullptr,
                                   false, false))
          << c.what;
      EXPECT_FALSE(video.isOpen());
      EXPECT_EQ(video.getKGraphic(), nullptr);
      video.updateFrame();  // harmless on a closed video
      EXPECT_FALSE(video.hasPicture());
      EXPECT_FALSE(video.isEnded());
    }
  }
  KVideo video;
  EXPECT_FALSE(video.openVideo((mFolder.path() + "/missing.ogv").c_str(), false, nullptr, nullptr,
                               false, false));
  // The same object opens a good file afterwards.
  EXPECT_TRUE(open(video, "frames.ogv"));
}

TEST_F(KVideoTest, EachFrameShowsAtTheFirstUpdateWhoseClockReachesIt) {
  KVideo video;
  ASSERT_TRUE(open(video, "frames.ogv"));
  EXPECT_FALSE(video.hasPicture());
  constexpr int kFrames = 20;
  for (int k = 0; k < kFrames; ++k) {
    if (k > 0) {
      // Checks both sides of each due time: for frame 3, the clock at 299 still shows frame 2 and
      // at 300 shows frame 3.
      setClock(k * kFrameMs - 1);
      update(video);
      EXPECT_EQ(video.getShownFrameNumber(), k - 1) << "frame " << k << " came early";
    }
    setClock(k * kFrameMs);
    update(video);
    ASSERT_EQ(video.getShownFrameNumber(), k);
    EXPECT_EQ(shownFrame(video), k);
    EXPECT_FALSE(video.isEnded()) << k;
  }
  // Just after the last frame appears the video does not count as ended yet, so the end is polled
  // for with further updates.
  EXPECT_TRUE(waitFor([&] {
    video.updateFrame();
    return video.isEnded();
  }));
  // As many uploads as frames: updates between two due times do not upload the same frame again.
  EXPECT_EQ(videotest::uploads(*picture(video)), kFrames);
  EXPECT_EQ(video.getFramesDecoded(), kFrames);
  EXPECT_EQ(video.getFramesDropped(), 0);
  EXPECT_DOUBLE_EQ(video.getLength(), 2.0);
}

// After the clock jumps ahead (by less than the length decoded, which would count as a stall),
// frames decoded behind it are dropped unconverted; the frames decoded before the jump still show
// in order, then playback goes on at the new time.
TEST_F(KVideoTest, FramesDecodedBehindAClockJumpAreDropped) {
  KVideo video;
  ASSERT_TRUE(open(video, "sound.ogv"));  // 50 frames; without a sound it plays silent
  for (int k = 0; k <= 10; ++k) {
    setClock(k * kFrameMs);
    update(video);
  }
  ASSERT_EQ(video.getShownFrameNumber(), 10);
  // Waiting until every slot is full fixes what was decoded before the jump: frames 11 to 18.
  // Without it the list below would depend on how far the decoding thread had got.
  ASSERT_TRUE(waitFor([&] { return video.countReadyFrames() == KVideo::kSlotCount; }));

  setClock(2500);  // frames 19 to 23 end before 2.5 s; 24 ends at it
  std::vector<int> shown;
  // More updates than the ten frames expected; a repeated number is recorded once, so spare
  // updates do no harm.
  for (int i = 0; i < 14; ++i) {
    update(video);
    if (shown.empty() || shown.back() != video.getShownFrameNumber())
      shown.push_back(video.getShownFrameNumber());
  }
  const std::vector<int> expected = {11, 12, 13, 14, 15, 16, 17, 18, 24, 25};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(video.getFramesDropped(), 5);
  EXPECT_EQ(shownFrame(video), 25);
}

TEST_F(KVideoTest, ColoursMatchThePatternAndEveryColumnOfAnOddWidthIsConverted) {
  KVideo video;
  ASSERT_TRUE(open(video, "odd.ogv"));  // 33 x 17 inside a 48 x 32 frame, offset (2, 4)
  update(video);
  const RecordingGraphic& p = *picture(video);
  ASSERT_EQ(p.width, 33);
  ASSERT_EQ(p.height, 17);
  EXPECT_FALSE(p.alpha);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) ASSERT_EQ(rgbaAt(p, x, y).a, 255) << x << "," << y;

  // Row 3 lies in the grey upper part, whose level tells the frame number; row 13 further down
  // crosses the colour bars.
  const int grey = greyOfCount(0);
  for (int x = 0; x < p.width; ++x) {
    const auto c = rgbaAt(p, x, 3);
    EXPECT_NEAR(c.r, grey, kCodecError) << x;
    EXPECT_NEAR(c.g, grey, kCodecError) << x;
    EXPECT_NEAR(c.b, grey, kCodecError) << x;
  }
  struct Bar {
    int x, r, g, b;
  };
  // Width 33 makes sixteen column pairs, 0 to 31, and leaves column 32 without a partner, so it is
  // sampled by itself.
  const Bar bars[] = {{3, 200, 40, 40},
                      {11, 40, 200, 40},
                      {19, 40, 40, 200},
                      {28, 220, 220, 220},
                      {32, 220, 220, 220}};  // the last, odd column too
  for (const Bar& bar : bars) {
    const auto c = rgbaAt(p, bar.x, 13);
    EXPECT_NEAR(c.r, bar.r, kCodecError) << bar.x;
    EXPECT_NEAR(c.g, bar.g, kCodecError) << bar.x;
    EXPECT_NEAR(c.b, bar.b, kCodecError) << bar.x;
  }
}

TEST_F(KVideoTest, ALoopingVideoStartsItsNextPassAtItsLengthWithoutDroppingFrames) {
  KVideo video;
  ASSERT_TRUE(open(video, "frames.ogv", true));
  std::vector<std::pair<int, int>> shows;  // clock, frame
  int uploads = 0;
  for (int t = 0; t <= 4500; t += 10) {
    setClock(t);
    update(video);
    // The upload count shows a new frame even where the frame number alone would not, and the 10
    // ms step would reveal a frame that came late.
    if (videotest::uploads(*picture(video)) != uploads) {
      uploads = videotest::uploads(*picture(video));
      shows.emplace_back(t, video.getShownFrameNumber());
      EXPECT_EQ(shownFrame(video), video.getShownFrameNumber()) << t;
    }
  }
  // Frames fall due at 0, 100 and so on up to 4500, which makes 46. The second pass begins with
  // entry 20, at 2000 ms with frame 0 again.
  ASSERT_EQ(shows.size(), 46u);
  for (std::size_t i = 0; i < shows.size(); ++i) {
    EXPECT_EQ(shows[i].first, static_cast<int>(i) * kFrameMs) << i;
    EXPECT_EQ(shows[i].second, static_cast<int>(i % 20)) << i;
  }
  EXPECT_EQ(video.getFramesDropped(), 0);
  EXPECT_FALSE(video.isEnded());
}

TEST_F(KVideoTest, AStallLongerThanTheVideoResumesAtTheSamePosition) {
  KVideo video;
  ASSERT_TRUE(open(video, "short.ogv", true));  // 10 frames, 1 s
  for (int t = 0; t <= 350; t += 50) {
    setClock(t);
    update(video);
  }
  ASSERT_EQ(video.getShownFrameNumber(), 3);
  // The jump is meant to be longer than the video, so its full second must be known before the
  // clock moves.
  ASSERT_TRUE(waitFor([&] { return video.getLength() >= 1.0; }));
  const int uploads = videotest::uploads(*picture(video));

  setClock(350 + 5000);
  update(video);
  EXPECT_EQ(videotest::uploads(*picture(video)), uploads) << "the stall raced through frames";
  // The 5 s of the stall are left out of the position: frame 4, due at 400 before, now comes at
  // 5400 and not at 5399.
  setClock(5399);
  update(video);
  EXPECT_EQ(video.getShownFrameNumber(), 3);
  setClock(5400);
  update(video);
  EXPECT_EQ(video.getShownFrameNumber(), 4);
  EXPECT_EQ(videotest::uploads(*picture(video)), uploads + 1);
  EXPECT_EQ(video.getFramesDropped(), 0);
}

TEST_F(KVideoTest, RewindPlaysFromTheFirstFrameOnAFreshClock) {
  for (const bool inMemory : {false, true}) {
    KVideo video;
    // The first round leaves the clock at 3000, so the second has to set it back.
    setClock(0);
    ASSERT_TRUE(video.openVideo(copyFixture("frames.ogv").c_str(), inMemory, nullptr, nullptr,
                                false, false));
    for (int t = 0; t <= 550; t += 50) {
      setClock(t);
      update(video);
    }
    ASSERT_EQ(video.getShownFrameNumber(), 5);
    video.rewind();
    EXPECT_EQ(video.getShownFrameNumber(), 0);
    // The count starts again; the decoding thread may already be refilling the slots.
    EXPECT_LE(video.getFramesDecoded(), KVideo::kSlotCount);
    // Time restarts at the first update after the rewind, not at the rewind itself. The clock
    // stood at 550 then, but frame 1 is due at 600 + 100 = 700, which is why 699 must still show
    // frame 0.
    setClock(600);
    update(video);
    EXPECT_EQ(shownFrame(video), 0);
    setClock(699);
    update(video);
    EXPECT_EQ(video.getShownFrameNumber(), 0);
    setClock(700);
    update(video);
    EXPECT_EQ(shownFrame(video), 1);

    // Rewinding an ended video plays it again.
    for (int t = 700; t <= 2550; t += 50) {  // the last frame is due at 600 + 1900
      setClock(t);
      update(video);
    }
    ASSERT_TRUE(waitFor([&] {
      video.updateFrame();
      return video.isEnded();
    }));
    video.rewind();
    EXPECT_FALSE(video.isEnded());
    setClock(3000);
    update(video);
    EXPECT_EQ(shownFrame(video), 0);
  }
}

TEST_F(KVideoTest, AnAlphaVideoGivesThePictureItsAlpha) {
  // Declared before the video that uses it, so it is destroyed after it.
  KVideo alpha;
  ASSERT_TRUE(open(alpha, "alpha.ogv"));
  KVideo video;
  ASSERT_TRUE(open(video, "frames.ogv", false, &alpha));
  for (int frame = 0; frame < 4; ++frame) {
    setClock(frame * kFrameMs);
    // The alpha frame comes from a second decoder, so the test waits for that one too before it
    // updates the video.
    ASSERT_TRUE(waitFor([&] { return alpha.countReadyFrames() > 0; }));
    update(video);
    const RecordingGraphic& p = *picture(video);
    ASSERT_EQ(videotest::uploads(p), frame + 1);
    EXPECT_TRUE(p.alpha);
    EXPECT_EQ(video.getShownFrameNumber(), frame);
    // Colour from the video, alpha from the alpha video's brightness.
    const auto top = rgbaAt(p, 10, 3);
    EXPECT_NEAR(top.r, greyOfCount(frame), kCodecError);
    EXPECT_NEAR(top.a, greyOfCount(frame), kCodecError);
    const auto left = rgbaAt(p, 3, 20), right = rgbaAt(p, 28, 20);
    EXPECT_NEAR(left.r, 200, kCodecError);
    EXPECT_NEAR(left.a, 255, kCodecError);
    // The right side keeps its colour although its alpha is 0: the colour is not multiplied by the
    // alpha.
    EXPECT_NEAR(right.b, 220, kCodecError);
    EXPECT_NEAR(right.a, 0, kCodecError);
  }
}

TEST_F(KVideoTest, BuildingTheIndexLeavesPlaybackAsItWas) {
  KVideo video;
  ASSERT_TRUE(
      video.openVideo(copyFixture("frames.ogv").c_str(), true, nullptr, nullptr, false, true));
  // Frame 0 must still come first and the others on time, so reading the file for the index may
  // not move the place where playback starts.
  for (int k = 0; k < 4; ++k) {
    setClock(k * kFrameMs);
    update(video);
    EXPECT_EQ(shownFrame(video), k);
  }
  EXPECT_EQ(video.getFramesDropped(), 0);
}

TEST_F(KVideoTest, EveryVideoIsListedWhileItLives) {
  // The list is shared by the whole process, so the test compares with the count it found. Of the
  // two videos one is never opened, yet both are listed.
  const int before = KList<KVideo>::instance().getCount();
  {
    KVideo a, b;
    EXPECT_EQ(KList<KVideo>::instance().getCount(), before + 2);
    EXPECT_TRUE(open(a, "frames.ogv"));
  }
  EXPECT_EQ(KList<KVideo>::instance().getCount(), before);
}

}  // namespace
