// What an imageless button and a checked box put on the screen, read back from real frames.
#include "framework/controls/ButtonWidget.h"
#include "framework/controls/Checkbox.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/support/app/AppHarness.h"

namespace {

using testsupport::AppHarness;

// Repainted every frame, as the frame is drawn afresh.
template <class Control>
class Repainted : public Control {
 public:
  using Control::Control;
  void Update() override {
    Control::Update();
    this->MarkDirty();
  }
};

// Red in the lowest byte.
std::uint32_t Rgb(std::uint32_t pixel) { return pixel & 0xFFFFFFu; }

// A steep line's pixel: the renderers round a line's half-pixel steps apart, so the stroke may
// lie on the pixel or on the one below it.
bool OnStroke(testsupport::AppHarnessBase& h, int x, int y, std::uint32_t colour) {
  return Rgb(h.pixel(x, y)) == colour || Rgb(h.pixel(x, y + 1)) == colour;
}

TEST(ControlPixels, ImagelessButtonFaceAndBevel) {
  AppHarness<Plumo::PlumoAppBase> h;
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  Repainted<Plumo::ButtonWidget> button(1, nullptr);
  button.Resize(0, 0, 80, 20);
  h.app().GetWidgetManager()->AddWidget(&button);
  h.step(2);
  EXPECT_EQ(Rgb(h.pixel(40, 10)), 0xD4D4D4u);  // face
  EXPECT_EQ(Rgb(h.pixel(40, 0)), 0xFFFFFFu);   // light top edge
  EXPECT_EQ(Rgb(h.pixel(40, 19)), 0x000000u);  // dark bottom edge
  EXPECT_EQ(Rgb(h.pixel(40, 18)), 0x848484u);  // inner shadow
  EXPECT_EQ(Rgb(h.pixel(79, 10)), 0x000000u);  // dark right edge
  h.app().GetWidgetManager()->RemoveWidget(&button);
}

TEST(ControlPixels, CheckedBoxShowsAYellowCross) {
  AppHarness<Plumo::PlumoAppBase> h;
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  Repainted<Plumo::Checkbox> box(nullptr, nullptr, nullptr, 1, nullptr);
  box.Resize(100, 100, 20, 20);
  box.SetChecked(true, false);
  h.app().GetWidgetManager()->AddWidget(&box);
  h.step(2);
  EXPECT_EQ(Rgb(h.pixel(100, 110)), 0xFFFFFFu);   // outline
  EXPECT_EQ(Rgb(h.pixel(105, 110)), 0x505050u);   // background
  EXPECT_EQ(Rgb(h.pixel(110, 110)), 0x00FFFFu);   // on the first stroke
  EXPECT_TRUE(OnStroke(h, 118, 101, 0x00FFFFu));  // the second stroke's top
  EXPECT_TRUE(OnStroke(h, 103, 115, 0x00FFFFu));  // and further down
  h.app().GetWidgetManager()->RemoveWidget(&box);
}

}  // namespace
