// A client's order bubble with the shipped pictures and icon points: with one to four open items,
// a shower's (drawn a little lower) in any place among them, every icon stays on the bubble as it
// pops up and at rest, none crossing the bubble's edge onto its tail or the face below.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/images/PlumoImage.h"
#include "framework/widgets/Rect.h"
#include "game/club/Client.h"
#include "game/club/ClubPictures.h"
#include "game/club/OrderItem.h"
#include "game/shell/TweenEffect.h"
#include "tests/support/PngPixels.h"
#include "tests/support/RectChecks.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/game/LoadedGameApp.h"

namespace {

using Plumo::Rect;

constexpr std::int32_t kShower = 11;
// Icons of other items: the running and walking tracks, the bike, the towel.
constexpr std::int32_t kOthers[] = {9, 10, 2, 22};
// Updates the pop-up of four icons takes, with room to spare.
constexpr int kPopFrames = 400;

// Keeps where the bubble and each icon were drawn.
class BubbleMeasuringContext : public Plumo::Graphics {
 public:
  using Plumo::Graphics::DrawImage;
  using Plumo::Graphics::DrawImageTransform;

  void DrawImage(Plumo::PlumoImage* image, std::int32_t x, std::int32_t y) override {
    Plumo::Graphics::DrawImage(image, x, y);
    if (image != nullptr) bubbles.push_back(Rect(x, y, image->GetWidth(), image->GetHeight()));
  }
  // The picture's centre goes through the transform to the point (scaled, not turned); the
  // rectangle takes in every pixel the scaled picture touches.
  void DrawImageTransform(Plumo::PlumoImage* image, Plumo::Transform& transform, float x,
                          float y) override {
    Plumo::Graphics::DrawImageTransform(image, transform, x, y);
    if (image == nullptr) return;
    const auto& m = transform.GetMatrix().m;
    const float halfW = static_cast<float>(image->GetWidth()) * m[0][0] / 2.0f;
    const float halfH = static_cast<float>(image->GetHeight()) * m[1][1] / 2.0f;
    const float cx = x + m[0][2];
    const float cy = y + m[1][2];
    const int left = static_cast<int>(std::floor(cx - halfW));
    const int top = static_cast<int>(std::floor(cy - halfH));
    icons.push_back(Rect(left, top, static_cast<int>(std::ceil(cx + halfW)) - left,
                         static_cast<int>(std::ceil(cy + halfH)) - top));
  }

  std::vector<Rect> bubbles;
  std::vector<Rect> icons;
};

// The first pixel of the icon's rectangle that is not solid bubble, or "" when there is none.
std::string FirstPixelOffTheBubble(const Rect& icon, const Rect& at,
                                   const testsupport::PngPixels& bubble) {
  for (int y = icon.y; y < icon.y + icon.height; ++y)
    for (int x = icon.x; x < icon.x + icon.width; ++x) {
      const int bx = x - at.x, by = y - at.y;
      if (bx >= 0 && by >= 0 && bx < bubble.width && by < bubble.height &&
          ((bubble.At(bx, by) >> 24) & 0xFFu) == 0xFFu)
        continue;
      return "(" + std::to_string(bx) + ", " + std::to_string(by) + ") of the bubble";
    }
  return "";
}

class OrderBubbleFitTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::OpenLoadedGameApp(mHarness, VANTOREL_DATA_DIR); }
  void TearDown() override { mHarness.reset(); }

  testsupport::TempDataHome mHome;
  std::unique_ptr<testsupport::GameAppHarness> mHarness;
};

TEST_F(OrderBubbleFitTest, EveryIconStaysOnItsBubbleAsItPopsUpAndAtRest) {
  if (IsSkipped() || HasFatalFailure()) return;
  Plumo::Client client;
  client.Setup(false);
  client.moodTween->mImage = Plumo::LoadClubPicture("data/clients/smiles/smile_up");
  const testsupport::PngPixels bubbles[] = {
      testsupport::LoadPngPixels(std::string(VANTOREL_DATA_DIR) + "/clients/order_bg_1.png"),
      testsupport::LoadPngPixels(std::string(VANTOREL_DATA_DIR) + "/clients/order_bg_2.png")};
  ASSERT_GT(bubbles[0].width, 0);
  ASSERT_GT(bubbles[1].width, 0);

  for (std::size_t open = 1; open <= 4; ++open) {
    for (std::size_t shower = 0; shower < open; ++shower) {
      std::vector<std::int32_t> types(kOthers, kOthers + open);
      types[shower] = kShower;
      SCOPED_TRACE(std::to_string(open) + " items, the shower's icon " +
                   std::to_string(shower + 1));
      client.order = std::make_unique<Plumo::Order>();
      for (const std::int32_t type : types)
        client.order->push_back(Plumo::OrderItem::FromType(type));
      client.InitTweens();
      std::string fault;
      for (int frame = 0; frame < kPopFrames && fault.empty(); ++frame) {
        BubbleMeasuringContext g;
        client.DrawOrderBubble(g, client.order.get(), Rect(400, 400, 80, 140), 1.0f);
        ASSERT_EQ(g.bubbles.size(), 1u);
        ASSERT_EQ(g.icons.size(), open);
        const testsupport::PngPixels& bubble = bubbles[open > 2 ? 1 : 0];
        for (std::size_t k = 0; k < open && fault.empty(); ++k) {
          const std::string off = FirstPixelOffTheBubble(g.icons[k], g.bubbles[0], bubble);
          if (!off.empty())
            fault = "at update " + std::to_string(frame) + " icon " + std::to_string(k + 1) +
                    " at " + testsupport::Text(g.icons[k]) + " leaves the bubble at " +
                    testsupport::Text(g.bubbles[0]) + " by " + off;
        }
        // The icons pop up one after the other, as the client's frame update runs them.
        client.iconTweens[0]->Update(1.0f);
        for (std::size_t k = 1; k < client.iconTweens.size(); ++k)
          if (client.iconTweens[k - 1]->IsFinished()) client.iconTweens[k]->Update(1.0f);
      }
      EXPECT_EQ(fault, "");
      if (fault.empty()) {
        EXPECT_TRUE(client.iconTweens[open - 1]->IsFinished());
      }
    }
  }
}

}  // namespace
