/*
 * Checks the life of particle effects, from spawning over moving, hiding and ending to shutdown,
 * with recording pictures in place of a window. Tick advances the effects by one frame: it ages
 * and moves them and ends those that are due. Update is the finer step, about 100 a second, which
 * also counts down retired groups. When an effect ends, its group moves to the retired list and
 * can go on drawing for 500 updates. The fixture enters the source folder before Init, and its
 * frame() mixes both steps as a 60 Hz game would.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/MTRand.h"
#include "framework/util/SharedItem.h"
#include "game/shell/particles/ParticleSystem.h"
#include "tests/support/RecordingGraphic.h"
#include "tests/support/RecordingRenderer.h"

using testsupport::RecordingGraphic;

namespace {

// Emitters of the shipped effects file used below.
constexpr int kBurst = 10;
constexpr int kFlakes = 42;
// An index without an emitter in the file.
constexpr int kMissing = 200;

// A drawing context that lists what it was asked to do.
class RecordingContext : public Plumo::Graphics {
 public:
  // The overrides only log and never call the base class, so rendering needs no real drawing
  // state.
  void PushState() override { calls.push_back("push"); }
  void PopState() override { calls.push_back("pop"); }
  std::int32_t SetDrawMode(std::int32_t mode) override {
    calls.push_back("mode " + std::to_string(mode));
    return mode;
  }
  void DrawImageCel(Plumo::PlumoImage*, std::int32_t x, std::int32_t y, std::int32_t cel) override {
    // The tests compare these strings literally, so their wording is part of the checks.
    calls.push_back("cel " + std::to_string(cel) + " at " + std::to_string(x) + "," +
                    std::to_string(y));
  }
  std::vector<std::string> calls;
};

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before Init, which loads the effects file relative to the working folder.
    ASSERT_EQ(chdir(VANTOREL_SOURCE_DIR), 0);
    system.Init();
  }

  // Quads drawn by every particle picture since the last call: each is drawn in its own colour.
  std::size_t quadsDrawn() {
    std::size_t count = 0;
    for (RecordingGraphic* g : RecordingGraphic::live()) {
      // One setBlitColor is made per quad, with or without batches, so this counts quads either
      // way.
      count += static_cast<std::size_t>(g->calls.count("setBlitColor"));
      g->calls.clear();
    }
    return count;
  }

  // One frame of a 60 Hz game: its updates, then the frame step.
  void frame(float dt = 1.0f) {
    // Each frame adds 1.67 updates and carries the fraction over, which makes about five updates
    // in three frames.
    updates += 100.0f / 60.0f;
    for (; updates >= 1.0f; updates -= 1.0f) system.Update();
    system.Tick(dt);
  }

  // Declared before the system, so the recording renderer is there first and is removed only after
  // the system is destroyed.
  testsupport::RecordingRendererScope renderer;
  ParticleSystem system;
  float updates = 0.0f;
};

TEST_F(ParticleSystemTest, StationaryEffectEndsOnTheFrameItsCountReachesTheLifetime) {
  const struct {
    int lifetime;
    int lastFrame;  // the frame on which the effect ends
  } cases[] = {{0, 1}, {1, 2}, {3, 5}, {6, 10}};
  for (const auto& c : cases) {
    const int id = system.SpawnAt(kBurst, 100, 100, c.lifetime);
    for (int f = 1; f < c.lastFrame; ++f) {
      system.Tick(1.0f);
      EXPECT_TRUE(system.IsEffectAlive(id)) << c.lifetime << " frame " << f;
    }
    system.Tick(1.0f);
    EXPECT_FALSE(system.IsEffectAlive(id)) << c.lifetime;
  }
  // Kill ends an effect that sits still on the next frame.
  const int id = system.SpawnAt(kBurst, 5, 5, 999999);
  system.Tick(1.0f);
  system.Kill(id);
  // Kill only marks the effect; the next Tick ends it.
  EXPECT_TRUE(system.IsEffectAlive(id));
  system.Tick(1.0f);
  EXPECT_FALSE(system.IsEffectAlive(id));
}

TEST_F(ParticleSystemTest, FlyingEffectCruisesThenSlowsAndEndsOnArrival) {
  const float dt = 0.5f;
  const int id = system.SpawnScaled(6, 0, 0, 100, 0, 10, 'f');
  float x = 0.0f;
  int frames = 0;
  while (system.IsEffectAlive(id) && frames < 1000) {
    // The distance left before this frame, which decides the speed expected for it.
    const float before = 100.0f - x;
    system.Tick(dt);
    ++frames;
    // Tested before the position is read, because an ended effect is no longer in the list.
    if (!system.IsEffectAlive(id)) {
      EXPECT_LE(before, 0.8f);  // it ends on the frame it arrives
      break;
    }
    const float moved = system.GetEffects()[0].x - x;
    x = system.GetEffects()[0].x;
    EXPECT_EQ(system.GetEffects()[0].y, 0.0f);
    // Down to 50 units from the goal the speed is constant. Below that it falls linearly towards
    // 0.8: with 25 left it is 25 * 9.2 / 50 + 0.8 = 5.4, or 2.7 units in this half frame.
    if (before >= 50.0f) {
      EXPECT_FLOAT_EQ(moved, 10.0f * dt) << "at " << before;
    } else {
      EXPECT_NEAR(moved, (before * 9.2f / 50.0f + 0.8f) * dt, 1e-4f) << "at " << before;
      EXPECT_LT(moved, 10.0f * dt);
      // The 0.8 floor is what lets the effect arrive at all; the factor 0.999 allows for rounding.
      EXPECT_GE(moved, 0.8f * dt * 0.999f);
    }
  }
  EXPECT_GT(frames, 10);
  EXPECT_LT(frames, 1000);
  EXPECT_FALSE(system.IsEffectAlive(id));
  EXPECT_EQ(system.GetRetiredCount(), 1u);
}

TEST_F(ParticleSystemTest, IdsReuseTheLargestLiveIdPlusOne) {
  EXPECT_EQ(system.NewId(), 0);
  EXPECT_EQ(system.SpawnAt(kBurst, 1, 1, 999999), 0);
  EXPECT_EQ(system.SpawnAt(kBurst, 1, 1, 999999), 1);
  EXPECT_EQ(system.SpawnAt(kBurst, 1, 1, 999999), 2);
  system.Kill(2);
  system.Tick(1.0f);
  EXPECT_FALSE(system.IsEffectAlive(2));
  // With 2 gone the largest live id is 1, so 2 is handed out again. An id kept after its effect
  // has ended can therefore name a different effect.
  EXPECT_EQ(system.SpawnAt(kBurst, 1, 1, 999999), 2);
  system.Kill(1);
  system.Tick(1.0f);
  // Only the largest id counts: 0 and 2 are live, so the gap at 1 is not filled.
  EXPECT_EQ(system.SpawnAt(kBurst, 1, 1, 999999), 3);
  // Unknown ids change nothing.
  system.Kill(77);
  system.RemoveEffect(77);
  system.SetEffectVisible(77, false);
  EXPECT_EQ(system.GetEffects().size(), 3u);
}

TEST_F(ParticleSystemTest, FollowingEffectTracksItsOwnerUntilRemoved) {
  float x = 10.0f;
  float y = 20.0f;
  // The system keeps the two addresses and reads them on each frame, so x and y must stay valid
  // while the effect follows them.
  const int id = system.SpawnEmitter(kFlakes, &x, &y, false);
  EXPECT_FALSE(system.IsEffectAlive(id));  // counts only once asked to stop
  for (int f = 0; f < 30; ++f) {
    x += 3.0f;
    frame();
  }
  EXPECT_EQ(system.GetEffects()[0].x, x);
  EXPECT_EQ(system.GetEffects()[0].y, y);
  system.Kill(id);  // no effect on a following effect
  frame();
  EXPECT_EQ(system.GetEffects().size(), 1u);
  system.RemoveEffect(id);
  // Being asked to stop makes it count as alive for the one frame it has left.
  EXPECT_TRUE(system.IsEffectAlive(id));
  frame();
  EXPECT_FALSE(system.IsEffectAlive(id));
  EXPECT_EQ(system.GetRetiredCount(), 1u);
}

// A standing effect with a long lifetime (a broken device's smoke, a button's pulse) ends when
// it is removed, not when its lifetime runs out.
TEST_F(ParticleSystemTest, StandingEffectEndsOnTheFrameAfterItIsRemoved) {
  const int id = system.SpawnAt(kFlakes, 300, 300, 99999);
  // The second effect shows that a removal touches only the id it names.
  const int other = system.SpawnAt(kFlakes, 100, 100, 99999);
  for (int f = 0; f < 30; ++f) frame();
  system.RemoveEffect(id);
  frame();
  EXPECT_FALSE(system.IsEffectAlive(id));
  EXPECT_TRUE(system.IsEffectAlive(other));
  ASSERT_EQ(system.GetEffects().size(), 1u);
  EXPECT_EQ(system.GetEffects()[0].id, other);
  EXPECT_EQ(system.GetRetiredCount(), 1u);
}

TEST_F(ParticleSystemTest, InvisibleEffectAgesButDrawsUntilItsGroupRetires) {
  const int id = system.SpawnAt(kFlakes, 300, 300, 30);
  system.SetEffectVisible(id, false);
  RecordingContext g;
  int frames = 0;
  while (frames < 100) {
    frame();
    system.Render(&g);
    ++frames;
    // Leaves before quadsDrawn clears the log, so the quads of the final frame are still there for
    // the check after the loop.
    if (!system.IsEffectAlive(id)) break;
    EXPECT_EQ(quadsDrawn(), 0u) << frames;
  }
  EXPECT_EQ(frames, 50);        // 30 frames times the frame factor
  EXPECT_GT(quadsDrawn(), 0u);  // the retired group draws
}

TEST_F(ParticleSystemTest, RetiredGroupLivesFiveHundredTicks) {
  // Lifetime 0 ends on the first tick, which retires the group straight away.
  system.SpawnAt(kBurst, 50, 50, 0);
  system.Tick(1.0f);
  ASSERT_EQ(system.GetRetiredCount(), 1u);
  // Runs 499 updates, one short of the limit; the single call below is the 500th.
  for (int t = 1; t < 500; ++t) system.Update();
  EXPECT_EQ(system.GetRetiredCount(), 1u);
  system.Update();
  EXPECT_EQ(system.GetRetiredCount(), 0u);
}

TEST_F(ParticleSystemTest, IdleInstancesGoAfterTwoSecondsWhileTheEffectLives) {
  const int id = system.SpawnAt(kBurst, 50, 50, 999999);
  for (int f = 0; f < 60; ++f) frame();
  EXPECT_TRUE(system.GetEffectGroup(0)->HasInstance());
  // Two more seconds without live particles. The group drops its instance but stays with the
  // effect, which is still alive.
  for (int f = 0; f < 120; ++f) frame();  // the burst has long faded
  EXPECT_FALSE(system.GetEffectGroup(0)->HasInstance());
  EXPECT_TRUE(system.IsEffectAlive(id));
}

TEST_F(ParticleSystemTest, PictureCelIsCentredAndAnimated) {
  Plumo::PlumoImage image;
  image.Create(64, 30);
  // Four columns and three rows make twelve cels of 16 x 10, so centring moves the picture by 8
  // and 5.
  image.SetNumCols(4);
  image.SetNumRows(3);
  const auto entry = std::make_unique<Plumo::SharedItem<Plumo::PlumoImage>>(&image);
  system.SetImage(Plumo::SharedItemRef<Plumo::PlumoImage>(entry.get()));
  system.SetFramePeriod(2);
  float x = 100.7f;
  float y = 50.0f;
  system.SpawnEmitter(kFlakes, &x, &y, true);
  // Spawned without the picture: it must add neither a reference nor a cel to the drawing.
  system.SpawnEmitter(kFlakes, &x, &y, false);
  EXPECT_EQ(entry->GetRefCount(), 2);  // the system's and the effect's
  RecordingContext g;
  const struct {
    int frames;
    int cel;
  } steps[] = {{1, 0}, {2, 1}, {3, 2}, {30, 0}, {3, 1}};
  for (const auto& s : steps) {
    for (int f = 0; f < s.frames; ++f) system.Tick(1.0f);
    g.calls.clear();
    system.Render(&g);
    ASSERT_GE(g.calls.size(), 4u);
    EXPECT_EQ(g.calls.front(), "push");
    EXPECT_EQ(g.calls[1], "mode 0");
    // (100.7 - 64 / 8, 50 - 30 / 6), truncated.
    EXPECT_EQ(g.calls[2], "cel " + std::to_string(s.cel) + " at 92,45");
    EXPECT_EQ(g.calls.back(), "pop");
    EXPECT_EQ(g.calls.size(), 4u);
  }
  system.Shutdown();
  // Shutdown gives up both references, the system's own and the effect's.
  EXPECT_EQ(entry->GetRefCount(), 0);
}

TEST_F(ParticleSystemTest, MissingEmitterGivesAnEffectThatDrawsNothing) {
  // The effect is still created, flies its path and retires like others; it just has no instance
  // to draw.
  const int id = system.SpawnScaled(kMissing, 0, 0, 30, 0, 5, 'f');
  EXPECT_FALSE(system.GetEffectGroup(0)->HasInstance());
  RecordingContext g;
  while (system.IsEffectAlive(id)) {
    frame(0.5f);
    system.Render(&g);
  }
  EXPECT_EQ(quadsDrawn(), 0u);
  EXPECT_EQ(system.GetRetiredCount(), 1u);
  // A negative index is accepted too. The id is 0 again because no effect is live.
  EXPECT_EQ(system.SpawnAt(-5, 0, 0, 1), 0);
}

TEST_F(ParticleSystemTest, EffectsDrawNothingFromTheProgramsGenerator) {
  // A copy of the generator's state. If effects took even one number from the shared generator,
  // the two sequences compared at the end would differ.
  Plumo::MTRand before = Plumo::GetGlobalRand();
  float x = 0.0f;
  float y = 0.0f;
  // Following, standing and flying effects run together, so each kind of movement is covered.
  system.SpawnEmitter(kFlakes, &x, &y, false);
  system.SpawnAt(4, 500, 300, 999999);
  system.SpawnScaled(6, 0, 0, 900, 700, 4, 'f');
  RecordingContext g;
  for (int t = 0; t < 600; ++t) {
    x += 1.0f;
    frame();
    system.Render(&g);
  }
  EXPECT_GT(quadsDrawn(), 0u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(before.Next(), Plumo::GetGlobalRand().Next());
}

TEST_F(ParticleSystemTest, ShutdownReadsNoOwnerPosition) {
  auto owner = std::make_unique<float[]>(2);
  system.SpawnEmitter(kFlakes, &owner[0], &owner[1], false);
  frame();
  // No frame may run from here on, since it would read the freed position; Shutdown has to manage
  // without it.
  owner.reset();  // the owner frees its position first
  system.Shutdown();
  EXPECT_FALSE(system.IsEffectAlive(0));
  EXPECT_TRUE(RecordingGraphic::live().empty());  // every texture is gone with the file
}

// Uses no fixture, as that would call Init.
TEST(ParticleSystemInert, DoesNothingBeforeInit) {
  ParticleSystem system;
  float x = 0.0f;
  // Before Init a spawn returns 0 and adds nothing, so an id of 0 alone does not prove that an
  // effect exists.
  EXPECT_EQ(system.SpawnAt(kBurst, 1, 1, 5), 0);
  EXPECT_EQ(system.SpawnEmitter(kBurst, &x, &x, true), 0);
  EXPECT_EQ(system.SpawnScaled(kBurst, 1, 1, 2, 2, 1, 'f'), 0);
  EXPECT_EQ(system.NewId(), 0);
  system.Update();
  system.Tick(1.0f);
  // Passing null checks that Render returns before it uses the context.
  system.Render(nullptr);
  EXPECT_TRUE(system.GetEffects().empty());
  EXPECT_FALSE(system.IsEffectAlive(0));
}

}  // namespace
