// The drawing context's state, its stack, the clip rules, the world-matrix stack and the
// activation of render targets, checked against recording engine objects.
#include <gtest/gtest.h>

#include <memory>

#include "engine/window/KRendererFactory.h"
#include "framework/graphics/PlumoTeskuTransform.h"
#include "tests/framework/graphics/ContextFixture.h"

namespace {

using Plumo::Color;
using Plumo::Graphics;
using Plumo::PlumoImage;
using Plumo::Rect;
using testsupport::RecordingGraphic;

// Drives contexts through their setters, stacks and constructors, then reads back what the window
// and the pictures recorded. State set on a context reaches the window mainly through PrepareDraw,
// which sends the world matrix and then the clip, and begins or ends a render target where the
// context's destination differs from the current one. That current target is static and shared by
// all contexts, so the order in which contexts are prepared matters. The last test swaps in
// factories that answer null and checks that drawing survives it.
std::vector<double> numbersOf(const KMatrix& m) { return std::vector<double>(m.m, m.m + 16); }

// The clip as the window receives it at the next activation.
Rect clipOf(Graphics& g, RecordingWindow& window) {
  // Earlier calls are dropped so that only this activation counts. No clip call, or more than one,
  // gives the rectangle of -1s, which equals no clip expected here.
  window.calls.clear();
  g.PrepareDraw();
  const auto clips = window.calls.named("setClipRect");
  if (clips.size() != 1) return Rect(-1, -1, -1, -1);
  const auto& a = clips[0].numbers;
  EXPECT_EQ(a[0], 1.0);
  // The window gets corners, not a size: left 3, top 4, right 13, bottom 14 come back as Rect(3,
  // 4, 10, 10).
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
  EXPECT_EQ(clipOf(g, window), Rect(0, 0, kGameWidth, kGameHeight));
  // The setters answer the value they set.
  EXPECT_EQ(g.SetDrawMode(2), 2);
  EXPECT_TRUE(g.SetColorizeImages(true));
  EXPECT_TRUE(g.SetColorCodes(true));
  EXPECT_TRUE(g.SetLinearFilter(true));
}

TEST_F(ContextTest, MakesItsBatchOnceAndFreesItAtTheEnd) {
  TestGraphics g;
  ASSERT_NE(g.batch(), nullptr);
  EXPECT_EQ(g.batch()->calls.names(), (std::vector<std::string>{"allocateBuffer"}));
  EXPECT_EQ(g.batch()->allocatedVertices, 500);
  EXPECT_EQ(g.batch()->bufferKind, 0);
  // A copy allocates a batch of its own, unlike the private image, which copies share.
  TestGraphics copy(g);
  EXPECT_NE(copy.batch(), g.batch());
  EXPECT_EQ(copy.batch()->allocatedVertices, 500);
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
  // Drops colour 9 and draw mode 1 together: the whole state returns to the second push, with
  // colour 5, 6, 7, 8, the translation of 10 and draw mode 0.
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

// The translation itself stays fractional; it is truncated before it is added to the request, not
// after. With -2.7 and a request at 5, -2 is added and the clip starts at 3; truncating the sum
// 2.3 would give 2.
TEST_F(ContextTest, TranslationEntersTheClipTruncatedTowardZero) {
  Graphics g;
  g.Translate(3, 4);
  g.TranslateF(0.5f, 0.5f);
  EXPECT_EQ(g.mTransX, 3.5f);
  EXPECT_EQ(g.mTransY, 4.5f);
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
    // Written straight to the fields, as Translate would add to the previous case's offset.
    // SetClipRect also starts afresh: the case at 600, 470 is not cut by the 5 x 10 clip before
    // it.
    g.mTransX = c.tx;
    g.mTransY = c.ty;
    g.SetClipRect(c.request);
    SCOPED_TRACE(testing::Message() << c.tx << ", " << c.ty);
    EXPECT_EQ(g.mClipRect, c.clip);
    EXPECT_EQ(clipOf(g, window), c.clip);
  }
}

TEST_F(ContextTest, ClipRectOnlyShrinksAndClearClipRectRestoresTheBounds) {
  Graphics g;
  g.SetClipRect(10, 10, 100, 100);
  g.Translate(20, 0);
  // The request covers x 20 to 70 and y 0 to 200; the clip in force covers 10 to 110 both ways.
  // What they share is x 20 to 70 and y 10 to 110, hence Rect(20, 10, 50, 100).
  g.ClipRect(0, 0, 50, 200);  // at (20, 0) after translation
  EXPECT_EQ(g.mClipRect, Rect(20, 10, 50, 100));
  g.ClipRect(500, 500, 10, 10);
  EXPECT_EQ(g.mClipRect, Rect(0, 0, 0, 0));
  // Neither the empty clip nor the translation of 20 carries over into the restored bounds.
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
  // Brings back the colour pushed before the copy was made, which shows that the copy's PopState
  // took nothing from the source's stack.
  source->PopState();
  copy.SetColor(Color(7, 7, 7, 7));
  source->PushState();
  EXPECT_EQ(copy.GetColor(), Color(7, 7, 7, 7));
  EXPECT_EQ(source->GetColor(), Color(10, 20, 30, 40));

  // The shared private image lives as long as either context.
  source.reset();
  copy.SetColor(Color(255, 0, 0, 255));
  copy.FillRect(0, 0, 5, 5);
  EXPECT_EQ(pictureOf(copy.mDrawImage)->calls.count("fillRect"), 1);
}

TEST_F(ContextTest, PrepareDrawSendsTheTopWorldMatrixOrTheIdentity) {
  Graphics g;
  Plumo::PlumoTeskuTransform move;
  move.Translate(5, 7);
  Plumo::PlumoTeskuTransform scale;
  scale.Scale(2, 3);
  const KMatrix identity;

  window.calls.clear();
  // The move itself is only stored here and waits for PrepareDraw.
  g.SetTransform(move);  // clears first: the identity goes to the window at once
  ASSERT_EQ(window.calls.count("setWorldMatrix"), 1);
  EXPECT_EQ(window.calls.last("setWorldMatrix").numbers, numbersOf(identity));

  g.PushTransform(scale);
  KMatrix expected;
  // The order of the product matters: one way keeps the offset at (5, 7), the other scales it to
  // (10, 21).
  scale.GetMatrix().multiply(&expected, &move.GetMatrix());
  window.calls.clear();
  g.PrepareDraw();
  EXPECT_EQ(window.calls.names(), (std::vector<std::string>{"setWorldMatrix", "setClipRect"}));
  EXPECT_EQ(window.calls.last("setWorldMatrix").numbers, numbersOf(expected));

  // The stack holds two entries, the move and its product with the scale, so the third pop finds
  // it empty and the identity is sent again.
  g.PopTransform();
  g.PopTransform();
  g.PopTransform();  // nothing left to pop
  g.PrepareDraw();
  EXPECT_EQ(window.calls.last("setWorldMatrix").numbers, numbersOf(identity));
}

TEST_F(ContextTest, WithoutAnApplicationWindowNothingReachesAWindow) {
  app.mWindow = nullptr;
  Graphics g;
  Plumo::PlumoTeskuTransform t;
  g.SetTransform(t);
  g.PrepareDraw();
  EXPECT_TRUE(window.calls.empty());
}

TEST_F(ContextTest, AnImageContextBecomesTheTargetAtItsFirstDrawAndTheScreenEndsIt) {
  auto target = targetImage(100, 50);
  RecordingGraphic* picture = pictureOf(target.get());
  Graphics onImage(target.get());
  Graphics onScreen;
  EXPECT_EQ(onImage.mDestImage, target.get());
  EXPECT_EQ(onImage.mDrawImage, target.get());
  EXPECT_EQ(onImage.mClipRect, Rect(0, 0, kGameWidth, kGameHeight));
  onImage.ClearClipRect();  // the bounds of an image context are the picture's
  EXPECT_EQ(onImage.mClipRect, Rect(0, 0, 100, 50));
  EXPECT_EQ(picture->calls.count("beginRenderToTarget"), 0);

  onImage.PrepareDraw();
  EXPECT_EQ(Graphics::GetCurrentTargetImage(), target.get());
  EXPECT_EQ(picture->calls.count("beginRenderToTarget"), 1);
  onImage.PrepareDraw();  // already the target and not lost: no new begin
  EXPECT_EQ(picture->calls.count("beginRenderToTarget"), 1);
  // A lost target is begun again without an end first, so the single end counted below comes from
  // the screen context.
  picture->renderTargetLost = true;
  onImage.PrepareDraw();
  EXPECT_EQ(picture->calls.count("beginRenderToTarget"), 2);

  onScreen.PrepareDraw();
  EXPECT_EQ(Graphics::GetCurrentTargetImage(), nullptr);
  EXPECT_EQ(picture->calls.count("endRenderToTarget"), 1);
}

TEST_F(ContextTest, SwitchingImageContextsSwitchesTheTarget) {
  auto first = targetImage(32, 32);
  auto second = targetImage(32, 32);
  Graphics a(first.get());
  Graphics b(second.get());
  a.PrepareDraw();
  b.PrepareDraw();
  EXPECT_EQ(Graphics::GetCurrentTargetImage(), second.get());
  a.PrepareDraw();
  EXPECT_EQ(Graphics::GetCurrentTargetImage(), first.get());
  // Leaves out the polls for a lost target, so that only the begin and end calls are compared, in
  // order.
  const auto targetCalls = [](RecordingGraphic* p) {
    std::vector<std::string> names;
    for (const std::string& n : p->calls.names())
      if (n != "isRenderTargetLost") names.push_back(n);
    return names;
  };
  EXPECT_EQ(targetCalls(pictureOf(first.get())),
            (std::vector<std::string>{"beginRenderToTarget", "endRenderToTarget",
                                      "beginRenderToTarget"}));
  EXPECT_EQ(targetCalls(pictureOf(second.get())),
            (std::vector<std::string>{"beginRenderToTarget", "endRenderToTarget"}));
  Graphics::EndRenderTarget();
  EXPECT_EQ(Graphics::GetCurrentTargetImage(), nullptr);
  Graphics::EndRenderTarget();  // nothing current: nothing more
  // One end came from the switch to the second image, the other from the first EndRenderTarget.
  EXPECT_EQ(pictureOf(first.get())->calls.count("endRenderToTarget"), 2);
}

TEST_F(ContextTest, DestroyingTheTargetImageEndsTheTarget) {
  auto target = targetImage(16, 16);
  {
    Graphics g(target.get());
    g.PrepareDraw();
  }
  // The current target must be forgotten along with its image, or the screen context's PrepareDraw
  // would end rendering on a freed picture.
  target.reset();
  EXPECT_EQ(Graphics::GetCurrentTargetImage(), nullptr);
  Graphics screen;
  screen.PrepareDraw();  // calls no freed picture (ASan)
}

TEST_F(ContextTest, ALostRenderTargetIsMadeAgainAtConstruction) {
  auto target = targetImage(64, 40);
  RecordingGraphic* picture = pictureOf(target.get());
  // Set before the context exists, because the constructor is what asks. It remakes the target at
  // the image's 64 x 40 but does not begin it.
  picture->renderTargetLost = true;
  Graphics g(target.get());
  EXPECT_EQ(
      picture->calls.names(),
      (std::vector<std::string>{"isRenderTargetLost", "makeRenderTarget", "setRenderTargetFlag"}));
  EXPECT_EQ(picture->calls.last("makeRenderTarget").numbers,
            (std::vector<double>{64, 40, 1, 0, 0}));
}

KGraphic* noPicture() { return nullptr; }
KBatch* noBatch() { return nullptr; }

TEST_F(ContextTest, BeforeTheFirstWindowNothingIsDrawnAndNothingBreaks) {
  // Must come before the image and the context, so that both are made while the factories answer
  // null.
  setRendererFactoryOverride(&noPicture, &noBatch);
  PlumoImage image;
  const std::vector<std::uint32_t> pixels(4, 0xFFFFFFFF);
  image.SetBits(pixels.data(), 2, 2);
  Graphics g(&image);
  // Although an image was passed, the context has no destination and still gets an image to draw
  // through.
  EXPECT_EQ(g.mDestImage, nullptr);
  EXPECT_NE(g.mDrawImage, nullptr);
  // Opaque on purpose: with zero alpha the fills and lines would return early and test nothing.
  // From here on, the test passes if no call crashes.
  g.SetColor(Color(255, 255, 255, 255));
  g.FillRect(0, 0, 10, 10);
  g.DrawRect(0, 0, 10, 10);
  g.DrawLine(0, 0, 10, 10);
  const Plumo::Point square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  g.PolyFill(square, 4);
  g.DrawImage(&image, 0, 0);
  const Plumo::TriVertex v[3] = {
      {0, 0, 0, 0, 0xFFFFFFFF}, {2, 0, 1, 0, 0xFFFFFFFF}, {0, 2, 0, 1, 0xFFFFFFFF}};
  g.DrawTriangleTex(&image, &v[0], &v[1], &v[2]);
  g.DrawTrianglesTex(&image, v, 1);
  g.DrawImageBox(Rect(0, 0, 10, 10), &image);
}

}  // namespace
