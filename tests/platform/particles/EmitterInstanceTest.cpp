/*
 * Runs emitters step by step without a screen and checks what they would draw. Effect text goes
 * through the reader into a file object, the file makes its textures on a recording device and
 * hands out instances, and each instance is moved with Place and Advance before Draw leaves its
 * vertices in the device's list. Time is passed in by the caller, so results depend on the calls
 * and not on a clock. The device is declared before the file and the file before its instances, so
 * they are destroyed in the reverse order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "platform/particles/PyroEffectReader.h"
#include "platform/particles/PyroEmitterInstance.h"
#include "platform/particles/PyroFile.h"
#include "tests/platform/particles/RecordingDevice.h"

using namespace PyroParticles;
using particletest::RecordingDevice;
using PyroParticles::PyroGraphics::QuadVertex;

namespace {

constexpr float kStep = 0.01f;
// A place counts as parked when both coordinates are at or below this value; one coordinate above
// it makes the place real.
constexpr float kPark = -1000.0f;

// These objects are released through their own Destroy call, not by delete, so the smart pointers
// need deleters that make it.
struct FileDeleter {
  void operator()(IPyroFile* f) const { f->Destroy(1); }
};
struct InstanceDeleter {
  void operator()(IPyroEmitterInstance* i) const { i->Destroy(1); }
};
using FilePtr = std::unique_ptr<IPyroFile, FileDeleter>;
using InstancePtr = std::unique_ptr<IPyroEmitterInstance, InstanceDeleter>;

// A file of one emitter (index 5) made from the given lines, with its resources made.
FilePtr makeFile(RecordingDevice& device, const std::string& lines) {
  const PyroEffects effects = readPyroEffects("format 1\n[emitter 5]\n" + lines, "test.pyro");
  // An ASSERT macro returns without a value and cannot be used in a function that returns one, so
  // a bad text is reported here but the file is still built.
  EXPECT_TRUE(effects.problems.empty());
  FilePtr file(new PyroFile(&device, effects));
  file->CreateResources();
  return file;
}

InstancePtr instanceOf(IPyroFile& file) {
  // Index 5 must exist in the file: GetEmitter gives null for an unknown index, and the result is
  // used at once.
  return InstancePtr(file.CreateInstance(file.GetEmitter(5)->GetInstanceSource()));
}

std::size_t particles(const IPyroEmitterInstance& i) {
  // The count is not reached through the interface, so this casts to the concrete class. The cast
  // is unchecked and holds only while CreateInstance makes that type.
  return static_cast<const PyroEmitterInstance&>(i).particleCount();
}

// The vertices of the last draw as bytes.
std::string lastDrawBytes(const RecordingDevice& device) {
  if (device.draws.empty()) return {};
  const auto& v = device.draws.back().vertices;
  // Comparing bytes demands bit-equal floats, not merely close ones. The copy also stays as it is
  // when later draws are recorded.
  return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(v[0]));
}

// About 25 particles are alive at once (50 a second for 0.5 s), so the limit of 64 does not
// interfere.
const char* const kLooping = "rate 50\nlife 0.5\nspeed 20 40\nmax 64\n";

}  // namespace

TEST(EmitterInstance, AdvancingToTheSameTimeTwiceEqualsOnce) {
  RecordingDevice device;
  // Two files are needed because instances of one file differ from each other, while the first
  // instance of each fresh file behaves the same.
  FilePtr a = makeFile(device, kLooping);
  FilePtr b = makeFile(device, kLooping);
  InstancePtr once = instanceOf(*a);
  InstancePtr twice = instanceOf(*b);
  for (IPyroEmitterInstance* i : {once.get(), twice.get()}) i->Place(0.0f, kStep, 100, 100, 0, 1);
  once->Advance(0.37f, kStep);
  twice->Advance(0.37f, kStep);
  twice->Advance(0.37f, kStep);
  twice->Advance(0.2f, kStep);  // an earlier time does nothing either
  once->Draw();
  const std::string first = lastDrawBytes(device);
  twice->Draw();
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, lastDrawBytes(device));
}

TEST(EmitterInstance, ParkingOnlyPassesTimeAndEmitsNothing) {
  RecordingDevice device;
  FilePtr file = makeFile(device, "burst 10\nrate 50\nlife 5\n");
  InstancePtr i = instanceOf(*file);
  for (int t = 1; t <= 300; ++t) {
    i->Advance(t * kStep, kStep);
    i->Place(t * kStep, kStep, kPark, kPark, 0, 1);
    // Values beyond the parking line count as parked too, not just the exact one.
    i->Place(t * kStep, kStep, -2000.0f, -5000.0f, 0, 1);
  }
  EXPECT_EQ(particles(*i), 0u);
  EXPECT_EQ(i->IsActive(), 1);  // still waiting for its first place
  // One coordinate above the parking line is a real place.
  i->Place(3.0f, kStep, -1000.0f, -999.0f, 0, 1);
  i->Advance(3.01f, kStep);
  // One step at rate 50 is worth half a particle, so exactly the burst of 10 is out. Emission
  // saved up during the three parked seconds would show here as extra particles.
  EXPECT_EQ(particles(*i), 10u);
}

TEST(EmitterInstance, LiveParticlesStayPutWhenTheEmitterMoves) {
  RecordingDevice device;
  FilePtr file = makeFile(device, "burst 5\nduration 0.01\nlife 5\nsize 2\n");
  InstancePtr i = instanceOf(*file);
  i->Place(0.0f, kStep, 100, 200, 0, 1);
  i->Advance(0.05f, kStep);
  // The emitter travels from x 130 to x 595. The duration of 0.01 s has already ended emission, so
  // the five quads drawn are all from the first place.
  for (int t = 6; t < 100; ++t) i->Place(t * kStep, kStep, 100.0f + t * 5, 200, 0, 1);
  i->Draw();
  ASSERT_EQ(device.draws.size(), 1u);
  ASSERT_EQ(device.draws[0].quadCount, 5);
  for (const QuadVertex& v : device.draws[0].vertices) {
    // A corner of a size 2 square is at most about 1.42 from its centre, so this margin leaves
    // little room for drift.
    EXPECT_NEAR(v.x, 100.0f, 2.0f);
    EXPECT_NEAR(v.y, 200.0f, 2.0f);
  }
}

TEST(EmitterInstance, ActivityEndsWithTheLastParticleAfterTheLastRealPlace) {
  RecordingDevice device;
  FilePtr file = makeFile(device, "rate 100\nlife 0.5\nmax 256\n");
  InstancePtr i = instanceOf(*file);
  int t = 0;
  for (; t <= 100; ++t) {  // placed for real every tick for one second
    // Place carries the time and moves the simulation on by itself; no Advance is called in these
    // loops.
    i->Place(t * kStep, kStep, 50, 50, 0, 1);
    EXPECT_EQ(i->IsActive(), 1);
  }
  const std::size_t placing = particles(*i);
  // At 100 a second and a life of 0.5 s, about 50 are alive once births and deaths balance.
  EXPECT_GT(placing, 40u);
  int lastActive = t;
  for (; t <= 300; ++t) {
    i->Place(t * kStep, kStep, kPark, kPark, 0, 1);
    if (i->IsActive() != 0) lastActive = t;
  }
  // Emission pauses 0.25 s after the last real place; the last particle lives 0.5 s more.
  EXPECT_GE(lastActive, 170);
  // The last real place is at 1.00 s, so the end is due at 1.00 + 0.25 + 0.5 = 1.75 s, which is
  // tick 175.
  EXPECT_LE(lastActive, 180);
  EXPECT_EQ(particles(*i), 0u);
  // The next real place starts emission again.
  i->Place(3.01f, kStep, 50, 50, 0, 1);
  i->Advance(3.1f, kStep);
  EXPECT_GT(particles(*i), 0u);
}

TEST(EmitterInstance, SameCallsGiveTheSameVertexBytesAndLimitsHold) {
  const char* lines =
      "burst 40\nrate 1000\nlife 0.2 2\nspeed 0 300\nangle 0 360\nspread 50\n"
      "spin -300 300\nsize 3 30\ncolor FF00FF00 000000FF\nmax 32\n";
  std::string bytes[2];
  // Each round starts from a fresh device and file. Equal bytes at the end mean that the random
  // spread depends only on the order of calls, not on a clock or on anything left from the round
  // before.
  for (std::string& out : bytes) {
    RecordingDevice device;
    FilePtr file = makeFile(device, lines);
    InstancePtr first = instanceOf(*file);
    InstancePtr second = instanceOf(*file);
    for (int t = 0; t < 80; ++t) {
      first->Place(t * kStep, kStep, 300, 300, 0, 1);
      second->Place(t * kStep, kStep, 300, 300, 0, 1);
      // The burst of 40 alone exceeds the maximum of 32, so the limit is put to the test from the
      // first emission.
      EXPECT_LE(particles(*first), 32u);
    }
    first->Draw();
    const std::string a = lastDrawBytes(device);
    second->Draw();
    EXPECT_NE(a, lastDrawBytes(device));  // each instance draws its own particles
    out = a + lastDrawBytes(device);
    // Each instance has its own buffer, so two instances make two.
    EXPECT_EQ(device.buffersMade, 2);
    EXPECT_EQ(device.vertexSize, 28);
  }
  EXPECT_EQ(bytes[0], bytes[1]);
}

TEST(EmitterInstance, DrawsItsQuadsThroughTheDevice) {
  struct Case {
    const char* blend;
    std::int32_t a, b;
  };
  for (const Case& c : {Case{"add", 4, 1}, Case{"alpha", 1, 0}}) {
    RecordingDevice device;
    FilePtr file = makeFile(device, std::string("sprite ring\nburst 3\nduration 0.01\nlife 1\n"
                                                "size 10\ncolor 80FF0000\nblend ") +
                                        c.blend + "\n");
    InstancePtr i = instanceOf(*file);
    // Before its first place an instance has no particles, and it must then skip the device call
    // instead of drawing zero quads.
    i->Draw();  // nothing to draw yet
    EXPECT_TRUE(device.draws.empty());
    i->Place(0.0f, kStep, 40, 60, 0, 1);
    i->Advance(0.02f, kStep);
    i->Draw();
    i->Draw();
    EXPECT_EQ(device.buffersMade, 1);  // made once, filled for each draw
    ASSERT_EQ(device.draws.size(), 2u);
    const particletest::Draw& d = device.draws[0];
    EXPECT_EQ(d.blend[0], c.a);
    EXPECT_EQ(d.blend[1], c.b);
    EXPECT_EQ(d.texture, device.textures[static_cast<int>(PyroSprite::Ring)]);
    EXPECT_EQ(d.firstQuad, 0);
    ASSERT_EQ(d.quadCount, 3);
    for (int q = 0; q < 3; ++q) {
      // Each quad takes four vertices in a row. Corners 0 and 2 are opposite, as are 1 and 3, so
      // the midpoint of either pair is the particle's centre.
      const QuadVertex* v = &d.vertices[static_cast<std::size_t>(q) * 4];
      // Corners go round the square: each side is 10 pixels and the diagonal crosses its centre.
      EXPECT_NEAR(std::hypot(v[1].x - v[0].x, v[1].y - v[0].y), 10.0f, 0.01f);
      EXPECT_NEAR(std::hypot(v[2].x - v[1].x, v[2].y - v[1].y), 10.0f, 0.01f);
      EXPECT_NEAR((v[0].x + v[2].x) / 2, 40.0f, 0.01f);
      EXPECT_NEAR((v[1].y + v[3].y) / 2, 60.0f, 0.01f);
      EXPECT_EQ(v[0].u, 0.0f);
      EXPECT_EQ(v[2].u, 1.0f);
      EXPECT_EQ(v[2].v, 1.0f);
      EXPECT_EQ(v[0].color, 0x80FF0000u);  // one colour stands for birth and death
      EXPECT_EQ(v[0].color, v[3].color);
    }
  }
}

TEST(PyroFile, MakesEverySpriteAsWhiteRgbaAndAnswersOnlyItsIndices) {
  RecordingDevice device;
  FilePtr file = makeFile(device, "rate 1\n");
  EXPECT_EQ(device.bitmapsMade, static_cast<int>(PyroSprite::Count));
  ASSERT_EQ(device.textures.size(), static_cast<std::size_t>(PyroSprite::Count));
  for (const auto* t : device.textures) {
    ASSERT_EQ(t->width, 32);
    // Pixels are four bytes each in rows of 32, so the centre starts at byte (16 * 32 + 16) * 4 =
    // 2112. The colour is white and the shape lies in the alpha byte, the fourth.
    const std::uint8_t* centre = &t->pixels[(16 * 32 + 16) * 4];
    EXPECT_EQ(centre[0], 0xFF);
    EXPECT_EQ(centre[1], 0xFF);
    EXPECT_EQ(centre[2], 0xFF);
    EXPECT_EQ(t->pixels[3], 0);  // a transparent corner
  }
  const std::uint8_t* discCentre = &device.textures[0]->pixels[(16 * 32 + 16) * 4];
  // Only the first sprite has to be opaque at its centre; the loop above asks nothing of the
  // others there.
  EXPECT_EQ(discCentre[3], 0xFF);
  EXPECT_EQ(file->GetEmitter(4), nullptr);
  // Indices below zero or far past the end must give null and not read outside the table.
  EXPECT_EQ(file->GetEmitter(-1), nullptr);
  EXPECT_EQ(file->GetEmitter(100000), nullptr);
  EXPECT_EQ(file->CreateInstance(4), nullptr);
  EXPECT_EQ(file->CreateInstance(-7), nullptr);

  // Without textures the instances run but draw nothing.
  RecordingDevice refusing;
  refusing.refuseTextures = true;
  const PyroEffects effects = readPyroEffects("format 1\n[emitter 5]\nburst 3\n", "t");
  FilePtr bare(new PyroFile(&refusing, effects));
  // A result other than zero means failure. It must not prevent instances from being made and
  // advanced.
  EXPECT_NE(bare->CreateResources(), 0);
  InstancePtr i = instanceOf(*bare);
  i->Place(0.0f, kStep, 1, 1, 0, 1);
  i->Advance(0.1f, kStep);
  i->Draw();
  EXPECT_TRUE(refusing.draws.empty());
  FilePtr noDevice(new PyroFile(nullptr, effects));
  EXPECT_NE(noDevice->CreateResources(), 0);
}

TEST(EmitterInstance, ALongJumpSimulatesOnlyItsLastSecond) {
  RecordingDevice device;
  const char* lines = "rate 100\nlife 10\nmax 256\n";
  FilePtr file = makeFile(device, lines);
  InstancePtr jumping = instanceOf(*file);
  InstancePtr stepping = instanceOf(*file);
  for (IPyroEmitterInstance* i : {jumping.get(), stepping.get()}) {
    i->Place(0.0f, kStep, 10, 10, 0, 1);
    // Half a second is below the one second limit on a jump, so this step is simulated in full for
    // both.
    i->Advance(0.5f, kStep);  // emission pauses 0.25 s after the place
  }
  const std::size_t born = particles(*jumping);
  // Emission runs for 0.25 s at 100 a second, which gives 25; the margin allows for rounding at
  // the edges.
  EXPECT_NEAR(static_cast<double>(born), 25.0, 1.0);
  for (int t = 51; t <= 3000; ++t) stepping->Advance(t * kStep, kStep);
  // The jump covers 29.5 s but simulates one, so the particles are at most 1.5 s old with a life
  // of 10 s. None die, and none are born because emission has already paused.
  jumping->Advance(30.0f, kStep);
  EXPECT_EQ(particles(*stepping), 0u);   // they lived their ten seconds
  EXPECT_EQ(particles(*jumping), born);  // they aged by one second only
}

TEST(EmitterInstance, SparksPointTheWayTheyFly) {
  const struct {
    float angle;
    float dx, dy;  // unit direction of the quad's top edge
  } cases[] = {{0, 1, 0}, {90, 0, 1}, {-90, 0, -1}, {180, -1, 0}};
  for (const auto& c : cases) {
    RecordingDevice device;
    // An arc of 0 leaves a single direction, so the flight is exact and not spread by chance.
    FilePtr file = makeFile(device,
                            "sprite spark\nburst 1\nduration 0.01\nspeed 50\nsize 10\n"
                            "angle " +
                                std::to_string(c.angle) + " 0\n");
    InstancePtr i = instanceOf(*file);
    i->Place(0.0f, kStep, 0, 0, 0, 1);
    // The particle comes out with the first step of 0.01 s and has then flown for 0.09 s, so its
    // centre is expected 50 * 0.09 = 4.5 pixels away and not 5.
    i->Advance(0.1f, kStep);
    i->Draw();
    ASSERT_EQ(device.draws.size(), 1u);
    const QuadVertex* v = device.draws[0].vertices.data();
    // The edge is as long as the size, so dividing by 10 gives a unit vector. At 90 degrees it
    // points towards positive y.
    EXPECT_NEAR((v[1].x - v[0].x) / 10.0f, c.dx, 1e-4f) << c.angle;
    EXPECT_NEAR((v[1].y - v[0].y) / 10.0f, c.dy, 1e-4f) << c.angle;
    // Moving along that direction at 50 pixels a second.
    EXPECT_NEAR((v[0].x + v[2].x) / 2, c.dx * 50.0f * 0.09f, 0.01f) << c.angle;
  }
}
