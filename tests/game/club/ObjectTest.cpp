/*
 * Checks the shared base of the club's objects: starting values, rectangle and foot arithmetic,
 * scaling and the drawing of picture cels, plus two helpers that mix strings with C text. The
 * drawing tests put pictures into an object's list, call DrawFrame on recording graphics and
 * compare the recorded calls, with their arguments and state, in order. The numbers are chosen so
 * that rounding or flooring instead of truncating would give another result.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "framework/images/PlumoImage.h"
#include "game/club/CStringUtils.h"
#include "game/club/Object.h"
#include "game/shell/TInstances.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace {

// Adds nothing, so whatever is seen through it comes from Plumo::Object itself.
class PlainObject : public Plumo::Object {};

class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { Plumo::TInstances::ResetForTests(); }
  // A picture of columns x rows cels, referenced by the object's list.
  Plumo::PlumoImage* AddPicture(Plumo::Object& o, int columns, int rows) {
    // The fixture's list owns the picture, while the object gets the plain pointer. Moving the
    // unique_ptr leaves the picture where it is, so that pointer stays good until the fixture
    // ends.
    auto image = std::make_unique<Plumo::PlumoImage>();
    image->SetNumCols(columns);
    image->SetNumRows(rows);
    o.images.emplace_back(image.get(), false);
    mPictures.push_back(std::move(image));
    return mPictures.back().get();
  }

  testsupport::RecordingPlumoGraphics g;  // first: its renderer makes the pictures' graphics too
  std::vector<std::unique_ptr<Plumo::PlumoImage>> mPictures;
};

TEST_F(ObjectTest, ConstructionValues) {
  PlainObject o;
  EXPECT_EQ(o.kind, 4);
  EXPECT_EQ(o.aliveMark, 2212);
  EXPECT_EQ(o.alpha, 255);
  EXPECT_TRUE(o.clickable);
  EXPECT_FLOAT_EQ(o.scale, 1.0f);
  EXPECT_FALSE(o.effectOn);
  EXPECT_FALSE(o.hidden);
  EXPECT_FALSE(o.footAnchored);
  EXPECT_FALSE(o.highlighted);
  EXPECT_TRUE(o.images.empty());
  // Both stay null because SetUp has reset the instances.
  EXPECT_EQ(o.game, nullptr);
  EXPECT_EQ(o.params, nullptr);
}

TEST_F(ObjectTest, RectangleAndPointsTruncateTowardZeroAndHalveWithIntegers) {
  PlainObject o;
  o.x = -0.7f;
  o.y = 10.9f;
  o.offsetX = 3;
  o.offsetY = -4;
  o.width = 5;
  o.height = 20;
  o.depthBias = 7;
  // x is -0.7 cut to 0, plus 3; flooring would give 2. y is 10.9 cut to 10, minus 4.
  EXPECT_EQ(o.GetRect(), Plumo::Rect(3, 6, 5, 20));
  float fx = 0, fy = 0;
  o.FootToTopLeft(fx, fy);
  EXPECT_FLOAT_EQ(fx, -0.7f - (2 + 3));
  EXPECT_FLOAT_EQ(fy, 10.9f - (20 - 4));
  o.GetFootPoint(fx, fy);
  EXPECT_FLOAT_EQ(fx, -0.7f + (2 + 3));
  // The depth bias of 7 counts in the foot point only; the top-left corner above is worked out
  // without it.
  EXPECT_FLOAT_EQ(fy, 10.9f + (-4 + 20 + 7));
  o.width = -5;  // -5 / 2 is -2
  o.FootToTopLeft(fx, fy);
  EXPECT_FLOAT_EQ(fx, -0.7f - (-2 + 3));
  // A position that is not a number counts as 0, which leaves the offset of 3.
  o.x = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(o.GetRect().x, 3);
}

TEST_F(ObjectTest, ScaleCompoundsAndTruncatesEachValue) {
  PlainObject o;
  o.width = 100;
  o.height = 33;
  o.offsetX = -7;
  o.offsetY = 9;
  o.SetScale(0.5f);
  EXPECT_EQ(o.width, 50);
  // 33 * 0.5 is 16.5, cut to 16; the offset -3.5 becomes -3, towards zero.
  EXPECT_EQ(o.height, 16);
  EXPECT_EQ(o.offsetX, -3);
  EXPECT_EQ(o.offsetY, 4);
  o.SetScale(0.5f);
  EXPECT_EQ(o.width, 25);
  EXPECT_EQ(o.height, 8);
  // Sizes compound, 100 to 50 to 25, but the field keeps the last factor and not the product 0.25.
  EXPECT_FLOAT_EQ(o.scale, 0.5f);
}

TEST_F(ObjectTest, DrawFrameDrawsTheCelAndAnAdditivePassWhenHighlighted) {
  PlainObject o;
  Plumo::PlumoImage* picture = AddPicture(o, 4, 2);
  o.x = 10.8f;
  o.y = -3.5f;
  o.DrawFrame(g, 0, 5);
  ASSERT_EQ(g.Names(), (std::vector<std::string>{"Cel"}));
  EXPECT_EQ(g.mCalls[0].image, picture);
  EXPECT_EQ(g.mCalls[0].args, (std::vector<int>{10, -3, 5}));

  g.mCalls.clear();
  o.highlighted = true;
  o.footAnchored = true;
  o.width = 20;
  o.height = 30;
  o.DrawFrame(g, 0, 1);
  // The highlight is a second draw of the same cel between a change of tint and mode and their
  // return. Both must be put back, or later drawing would be additive too; the colour is not.
  ASSERT_EQ(g.Names(),
            (std::vector<std::string>{"Cel", "Tint", "Mode", "Color", "Cel", "Mode", "Tint"}));
  // Foot-anchored: the corner is (x - 10, y - 30).
  EXPECT_EQ(g.mCalls[0].args, (std::vector<int>{0, -33, 1}));
  const auto& second = g.mCalls[4];
  EXPECT_EQ(second.args, g.mCalls[0].args);
  EXPECT_TRUE(second.tint);
  EXPECT_EQ(second.mode, 1);
  EXPECT_EQ(second.color, Plumo::Color(255, 255, 255, 170));
  EXPECT_EQ(g.GetColor(), Plumo::Color(255, 255, 255, 170));  // left as set
  EXPECT_EQ(g.GetDrawMode(), 0);
  EXPECT_FALSE(g.GetColorizeImages());
}

TEST_F(ObjectTest, DrawFrameDrawsNothingOutsideTheListOrTheGrid) {
  PlainObject o;
  AddPicture(o, 2, 2);
  AddPicture(o, 0, 3);
  o.images.emplace_back();  // no picture
  // The first picture has cels 0 to 3, the second has no columns and so no cel at all, and the
  // third entry has no picture. List index 3 is one past the end.
  const struct { int index, cel; } cases[] = {{-1, 0}, {3, 0}, {0, 4}, {0, -1}, {1, 0}, {2, 0}};
  for (const auto& c : cases) {
    o.DrawFrame(g, c.index, c.cel);
    EXPECT_TRUE(g.mCalls.empty()) << c.index << "," << c.cel;
  }
  // The last valid cel does draw, so the silence above comes from the bounds.
  o.DrawFrame(g, 0, 3);
  EXPECT_EQ(g.mCalls.size(), 1u);
}

TEST(ClubStrings, CompareAndConcatenateWithCText) {
  EXPECT_TRUE(StringEqualsCString("abc", "abc"));
  EXPECT_FALSE(StringEqualsCString("abc", "ab"));
  // The text holds a zero byte and has length 4. It must differ from "ab", so the comparison can't
  // stop at the first zero.
  EXPECT_FALSE(StringEqualsCString(std::string("ab\0c", 4), "ab"));
  // A null C text counts as an empty one, in comparing and in joining.
  EXPECT_TRUE(StringEqualsCString("", nullptr));
  EXPECT_EQ(ConcatCString("data/", "tick"), "data/tick");
  EXPECT_EQ(ConcatCString(nullptr, "x"), "x");
}

}  // namespace
