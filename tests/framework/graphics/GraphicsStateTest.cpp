// The drawing context's state, its stack, the clip rules, the world-matrix stack and the
// activation of render targets, checked against recording engine objects.
#include <gtest/gtest.h>

#include <memory>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/PlumoTeskuTransform.h"
#include "framework/images/PlumoImage.h"
#include "tests/framework/graphics/RecordingFakes.h"

namespace {

using graphicsfakes::callsNamed;
using Plumo::Color;
using Plumo::Graphics;
using Plumo::PlumoImage;
using Plumo::Rect;

constexpr int kGameWidth = 640;
constexpr int kGameHeight = 480;

class ContextTest : public testing::Test {
 protected:
  ContextTest() : window(kGameWidth, kGameHeight) {
    app.mWidth = kGameWidth;
    app.mHeight = kGameHeight;
    app.mWindow = &window;
  }
  ~ContextTest() override { Graphics::EndRenderTarget(); }

  // An image of that size whose picture is a render target.
  std::unique_ptr<PlumoImage> targetImage(int width, int height) {
    auto image = std::make_unique<PlumoImage>();
    image->Create(width, height);
    image->GetGraphic()->makeRenderTarget(width, height, true, false, false);
    graphicsfakes::calls().clear();
    return image;
  }

  graphicsfakes::ScopedRecording recording;
  graphicsfakes::RecordingWindow window;
  Plumo::PlumoAppBase app;
};

Rect clipOf(Graphics& g) {
  // The clip reaches the window at the next activation.
  graphicsfakes::calls().clear();
  g.PrepareDraw();
  const auto clips = callsNamed("setClipRect");
  if (clips.size() != 1) return Rect(-1, -1, -1, -1);
  const auto& a = clips[0].args;
  EXPECT_EQ(a[0], 1.0f);
  return Rect(static_cast<int>(a[1]), static_cast<int>(a[2]), static_cast<int>(a[3] - a[1]),
              static_cast<int>(a[4] - a[2]));
}

TEST_F(ContextTest, StartsWithTheDefaultStateAndAClipOfTheGameSize) {
  Graphics g;
  EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
  EXPECT_EQ(g.GetFont(), nullptr);
  EXPECT_EQ(g.GetDrawMode(), 0);
  EXPECT_FALSE(g.GetColorizeImages());
  EXPECT_FALSE(g.GetColorCodes());
  EXPECT_FALSE(g.GetLinearFilter());
  EXPECT_EQ(g.mDestImage, nullptr);
  EXPECT_NE(g.mDrawImage, nullptr);
  EXPECT_EQ(clipOf(g), Rect(0, 0, kGameWidth, kGameHeight));
  // The setters answer the value they set.
  EXPECT_EQ(g.SetDrawMode(2), 2);
  EXPECT_TRUE(g.SetColorizeImages(true));
  EXPECT_TRUE(g.SetColorCodes(true));
  EXPECT_TRUE(g.SetLinearFilter(true));
}

TEST_F(ContextTest, MakesItsBatchOnceAndFreesItAtTheEnd) {
  { Graphics g; }
  const auto allocations = callsNamed("allocateBuffer");
  ASSERT_EQ(allocations.size(), 1u);
  EXPECT_EQ(allocations[0].args, (std::vector<float>{500, 0}));
  EXPECT_EQ(callsNamed("freeBuffer").size(), 1u);
}

TEST_F(ContextTest, PopStateRestoresTheLastPushAndIgnoresAnEmptyStack) {
  Graphics g;
  g.PopState();  // nothing pushed: nothing changes
  EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));

  g.SetColor(Color(1, 2, 3, 4));
  g.PushState();
  g.SetColor(Color(5, 6, 7, 8));
  g.Translate(10, 20);
  g.PushState();
  g.SetColor(Color(9, 9, 9, 9));
  g.SetDrawMode(1);
  g.PopState();
  EXPECT_EQ(g.GetColor(), Color(5, 6, 7, 8));
  EXPECT_EQ(g.mTransX, 10.0f);
  EXPECT_EQ(g.GetDrawMode(), 0);
  g.PopState();  // the one state left
  EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
  EXPECT_EQ(g.mTransX, 0.0f);
  g.PopState();
  EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
}

TEST_F(ContextTest, TranslationEntersTheClipTruncatedTowardZero) {
  struct Case {
    float tx, ty;
    Rect request, clip;
  } cases[] = {
      {3.5f, 4.5f, {0, 0, 10, 10}, {3, 4, 10, 10}},
      {-2.7f, 0.9f, {5, 5, 10, 10}, {3, 5, 10, 10}},
      // Intersected with the screen.
      {-5.0f, 0.0f, {0, 0, 10, 10}, {0, 0, 5, 10}},
      {0.0f, 0.0f, {600, 470, 100, 100}, {600, 470, 40, 10}},
      {0.0f, 0.0f, {700, 0, 10, 10}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Graphics g;
    g.Translate(3, 4);
    g.TranslateF(0.5f, 0.5f);
    EXPECT_EQ(g.mTransX, 3.5f);
    EXPECT_EQ(g.mTransY, 4.5f);
    g.mTransX = c.tx;
    g.mTransY = c.ty;
    g.SetClipRect(c.request);
    SCOPED_TRACE(testing::Message() << c.tx << ", " << c.ty);
    EXPECT_EQ(g.mClipRect, c.clip);
    EXPECT_EQ(clipOf(g), c.clip);
  }
}

TEST_F(ContextTest, ClipRectOnlyShrinksAndClearClipRectRestoresTheBounds) {
  Graphics g;
  g.SetClipRect(10, 10, 100, 100);
  g.Translate(20, 0);
  g.ClipRect(0, 0, 50, 200);  // at (20, 0) after translation
  EXPECT_EQ(g.mClipRect, Rect(20, 10, 50, 100));
  g.ClipRect(500, 500, 10, 10);
  EXPECT_EQ(g.mClipRect, Rect(0, 0, 0, 0));
  g.ClearClipRect();
  EXPECT_EQ(g.mClipRect, Rect(0, 0, kGameWidth, kGameHeight));
}

TEST_F(ContextTest, ACopyKeepsItsOwnStateAndOutlivesItsSource) {
  auto source = std::make_unique<Graphics>();
  source->SetColor(Color(10, 20, 30, 40));
  source->PushState();
  Graphics copy(*source);
  EXPECT_EQ(copy.mDrawImage, source->mDrawImage);
  EXPECT_EQ(copy.GetColor(), Color(10, 20, 30, 40));
  copy.PopState();  // the copy's stack starts empty
  source->SetColor(Color(1, 1, 1, 1));
  source->PopState();
  copy.SetColor(Color(7, 7, 7, 7));
  source->PushState();
  EXPECT_EQ(copy.GetColor(), Color(7, 7, 7, 7));
  EXPECT_EQ(source->GetColor(), Color(10, 20, 30, 40));

  // The shared private image lives as long as either context.
  source.reset();
  copy.SetColor(Color(255, 0, 0, 255));
  copy.FillRect(0, 0, 5, 5);
  EXPECT_EQ(callsNamed("fillRect").size(), 1u);
}

TEST_F(ContextTest, PrepareDrawSendsTheTopWorldMatrixOrTheIdentity) {
  Graphics g;
  Plumo::PlumoTeskuTransform move;
  move.Translate(5, 7);
  Plumo::PlumoTeskuTransform scale;
  scale.Scale(2, 3);
  const KMatrix identity;

  graphicsfakes::calls().clear();
  g.SetTransform(move);  // clears first: the identity goes to the window at once
  ASSERT_EQ(callsNamed("setWorldMatrix").size(), 1u);
  EXPECT_EQ(callsNamed("setWorldMatrix")[0].args, std::vector<float>(identity.m, identity.m + 16));

  g.PushTransform(scale);
  KMatrix expected;
  scale.GetMatrix().multiply(&expected, &move.GetMatrix());
  graphicsfakes::calls().clear();
  g.PrepareDraw();
  ASSERT_EQ(callsNamed("setWorldMatrix").size(), 1u);
  EXPECT_EQ(callsNamed("setWorldMatrix")[0].args, std::vector<float>(expected.m, expected.m + 16));

  g.PopTransform();
  g.PopTransform();
  g.PopTransform();  // nothing left to pop
  graphicsfakes::calls().clear();
  g.PrepareDraw();
  EXPECT_EQ(callsNamed("setWorldMatrix")[0].args, std::vector<float>(identity.m, identity.m + 16));
}

TEST_F(ContextTest, WithoutAnApplicationWindowNothingReachesAWindow) {
  app.mWindow = nullptr;
  Graphics g;
  Plumo::PlumoTeskuTransform t;
  g.SetTransform(t);
  g.PrepareDraw();
  EXPECT_TRUE(callsNamed("setWorldMatrix").empty());
  EXPECT_TRUE(callsNamed("setClipRect").empty());
}

TEST_F(ContextTest, AnImageContextBecomesTheTargetAtItsFirstDrawAndTheScreenEndsIt) {
  auto image = targetImage(100, 50);
  Graphics onImage(image.get());
  Graphics onScreen;
  EXPECT_EQ(onImage.mDestImage, image.get());
  EXPECT_EQ(onImage.mClipRect, Rect(0, 0, kGameWidth, kGameHeight));
  onImage.ClearClipRect();  // the bounds of an image context are the picture's
  EXPECT_EQ(onImage.mClipRect, Rect(0, 0, 100, 50));
  EXPECT_TRUE(callsNamed("beginRenderToTarget").empty());

  onImage.PrepareDraw();
  EXPECT_EQ(Graphics::GetCurrentTargetImage(), image.get());
  EXPECT_EQ(callsNamed("beginRenderToTarget").size(), 1u);
  onImage.PrepareDraw();  // already the target, not lost: no new begin
  EXPECT_EQ(callsNamed("beginRenderToTarget").size(), 1u);
  static_cast<graphicsfakes::RecordingGraphic*>(image->GetGraphic())->lost = true;
  onImage.PrepareDraw();
  EXPECT_EQ(callsNamed("beginRenderToTarget").size(), 2u);

  onScreen.PrepareDraw();
  EXPECT_EQ(Graphics::GetCurrentTargetImage(), nullptr);
  EXPECT_EQ(callsNamed("endRenderToTarget").size(), 1u);
}

TEST_F(ContextTest, SwitchingImageContextsSwitchesTheTarget) {
  auto first = targetImage(32, 32);
  auto second = targetImage(32, 32);
  Graphics a(first.get());
  Graphics b(second.get());
  a.PrepareDraw();
  b.PrepareDraw();
  a.PrepareDraw();
  std::vector<std::pair<const void*, std::string>> seen;
  for (const auto& c : graphicsfakes::calls()) {
    if (c.name == "beginRenderToTarget" || c.name == "endRenderToTarget")
      seen.emplace_back(c.object, c.name);
  }
  const void* p1 = first->GetGraphic();
  const void* p2 = second->GetGraphic();
  EXPECT_EQ(seen, (std::vector<std::pair<const void*, std::string>>{{p1, "beginRenderToTarget"},
                                                                    {p1, "endRenderToTarget"},
                                                                    {p2, "beginRenderToTarget"},
                                                                    {p2, "endRenderToTarget"},
                                                                    {p1, "beginRenderToTarget"}}));
  Graphics::EndRenderTarget();
  EXPECT_EQ(Graphics::GetCurrentTargetImage(), nullptr);
  Graphics::EndRenderTarget();  // nothing current: nothing more
  EXPECT_EQ(callsNamed("endRenderToTarget").size(), 3u);
}

TEST_F(ContextTest, DestroyingTheTargetImageEndsTheTarget) {
  auto image = targetImage(16, 16);
  {
    Graphics g(image.get());
    g.PrepareDraw();
  }
  image.reset();
  EXPECT_EQ(Graphics::GetCurrentTargetImage(), nullptr);
  EXPECT_EQ(callsNamed("endRenderToTarget").size(), 1u);
  Graphics screen;
  screen.PrepareDraw();  // no freed picture is called
  EXPECT_EQ(callsNamed("endRenderToTarget").size(), 1u);
}

TEST_F(ContextTest, ALostRenderTargetIsMadeAgainAtConstruction) {
  auto image = targetImage(64, 40);
  static_cast<graphicsfakes::RecordingGraphic*>(image->GetGraphic())->lost = true;
  Graphics g(image.get());
  const auto made = callsNamed("makeRenderTarget");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].args, (std::vector<float>{64, 40, 1, 0, 0}));
  EXPECT_EQ(callsNamed("setRenderTargetFlag").size(), 1u);
}

TEST_F(ContextTest, AnImageWithoutAPictureGivesAScreenContext) {
  graphicsfakes::ScopedRecording nothing(false, false);  // as before the first window
  PlumoImage image;
  Graphics g(&image);
  EXPECT_EQ(g.mDestImage, nullptr);
  EXPECT_NE(g.mDrawImage, nullptr);
  g.SetColor(Color(255, 255, 255, 255));
  g.FillRect(0, 0, 10, 10);  // nothing to draw with, and no crash
  g.DrawRect(0, 0, 10, 10);
  g.DrawLine(0, 0, 10, 10);
}

}  // namespace
