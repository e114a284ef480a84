// The Direct3D pictures' drawing on the recorder, on both renderers: the drawing-state cache, the
// rectangle submissions, the setters and colours, the plain and untextured draws and the blit
// through a second picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/d3d/D3DTextureRect.h"
#include "platform/d3d/D3DSeams.h"
#include "tests/engine/d3d9/PictureDrawFixture.h"

namespace d3d9test::picturedraw {
namespace {

using platform::d3d::d3dSeams;

template <class Renderer>
class PictureDrawing : public PictureDrawOn<Renderer> {};
TYPED_TEST_SUITE(PictureDrawing, d3dtest::Renderers, d3dtest::RendererNames);

// x and y of each vertex.
std::vector<std::vector<double>> positions(const std::vector<Vertex>& vertices) {
  std::vector<std::vector<double>> out;
  for (const Vertex& v : vertices) out.push_back({v.at(0), v.at(1)});
  return out;
}

// u and v of each vertex.
std::vector<std::vector<double>> texels(const std::vector<Vertex>& vertices) {
  // Texture coordinates sit at 4 and 5, after x, y, z and the colour. Using at() makes a vertex
  // without them throw rather than read past its end.
  std::vector<std::vector<double>> out;
  for (const Vertex& v : vertices) out.push_back({v.at(4), v.at(5)});
  return out;
}

// One draw and the number of calls of each kind it may send. The steps form a chain: each count
// depends on what the steps before it left in the cache.
struct CacheStep {
  const char* what;
  std::function<void()> draw;
  std::size_t textures, samplers, renderStates;
};

TYPED_TEST(PictureDrawing, TheCacheSendsOnlyWhatChanged) {
  this->open();
  DrawnPictureOf<TypeParam> a, b, target;
  this->make(a, 64, 64);
  this->make(b, 64, 64);
  ASSERT_TRUE(target.makeRenderTarget(64, 64, true, true, false));
  const auto blit = [](KGraphic& p) { p.blitAlphaRect(0, 0, 64, 64, 0, 0, false, false); };
  // A first blit sends one texture, three filter and two addressing states, then the blending
  // switch and its two factors. The fill costs one SetTexture, for unbinding, as blending is
  // already on with the same factors. The opaque blit sends the switch alone and leaves the
  // factors cached.
  const std::vector<CacheStep> steps = {
      {"first blit: texture, filter and addressing, blending", [&] { blit(a); }, 1, 5, 3},
      {"the same picture again", [&] { blit(a); }, 0, 0, 0},
      {"another picture binds its texture", [&] { blit(b); }, 1, 0, 0},
      {"a fill unbinds it", [&] { b.fillRect(0, 0, 5, 5, 1, 1, 1, 1); }, 1, 0, 0},
      {"so the next blit binds again", [&] { blit(b); }, 1, 0, 0},
      {"an opaque blit turns blending off", [&] { b.blitRect(0, 0, 8, 8, 0, 0, false, false); }, 0,
       0, 1},
      {"a new filter is sent alone",
       [&] {
         // Three filter states change. The one render state is the blending switch, which the
         // opaque blit before had turned off.
         b.setTextureFiltering(true);
         blit(b);
       },
       0, 3, 1},
      {"alpha mode 6 changes nothing but resends the factors",
       [&] {
         // Mode 6 keeps the picture's factors, but the setter still forgets the cached ones, so
         // both are sent again.
         b.setAlphaMode(6);
         blit(b);
       },
       0, 0, 2},
      {"a new wrap is sent alone",
       [&] {
         b.setTextureWrap(1);
         blit(b);
       },
       0, 2, 0},
  };
  for (const CacheStep& step : steps) {
    SCOPED_TRACE(step.what);
    // Clears the recording, not the drawing-state cache, which has to carry over from step to
    // step.
    this->clearCalls();
    step.draw();
    EXPECT_EQ(this->count("SetTexture"), step.textures);
    EXPECT_EQ(this->count("SetSamplerState"), step.samplers);
    EXPECT_EQ(this->count("SetRenderState"), step.renderStates);
    EXPECT_EQ(this->count("DrawPrimitiveUP"), 1u);
  }

  // Beginning or ending a target forgets everything: the next blit sends it all again.
  for (const bool begin : {true, false}) {
    // The begin must come before the end. In the second round the same picture was drawn just
    // before, so without the forgetting it would send nothing, as in the second step above.
    SCOPED_TRACE(begin ? "after a target begins" : "after it ends");
    if (begin)
      target.beginRenderToTarget();
    else
      target.endRenderToTarget();
    this->clearCalls();
    blit(a);
    EXPECT_EQ(this->count("SetTexture"), 1u);
    EXPECT_EQ(this->count("SetSamplerState"), 5u);
    EXPECT_EQ(this->count("SetRenderState"), 3u);
  }
}

TYPED_TEST(PictureDrawing, StatesAreSentInOrderWithThePicturesValues) {
  this->open();
  DrawnPictureOf<TypeParam> picture;
  this->make(picture, 64, 64);
  picture.setTextureFiltering(true);
  picture.setTextureWrap(2);
  // The arguments are positions in the picture's own tables, not Direct3D values: 9 comes out as
  // source blend 3 and 3 as destination blend 10.
  picture.setBlendFactors(9, 3);
  picture.blitAlphaRect(0, 0, 64, 64, 0, 0, false, false);
  // Sampler and render states go into one list, so their order relative to each other is checked
  // too: filters, addressing, the blending switch, then the factors.
  std::vector<std::vector<std::string>> states;
  for (const auto& call : this->calls())
    if (call.method == "SetSamplerState" || call.method == "SetRenderState")
      states.push_back(call.arguments);
  EXPECT_EQ(states,
            (std::vector<std::vector<std::string>>{{"0", "5", "2"},
                                                   {"0", "6", "2"},
                                                   {"0", "7", "2"},
                                                   {"0", "1", "2"},
                                                   {"0", "2", "2"},
                                                   {std::to_string(D3DRS_ALPHABLENDENABLE), "1"},
                                                   {std::to_string(D3DRS_SRCBLEND), "3"},
                                                   {std::to_string(D3DRS_DESTBLEND), "10"}}));
}

struct SubmissionCase {
  const char* what;
  bool flipX, flipY;
  std::vector<std::vector<double>> corners;
};

TYPED_TEST(PictureDrawing, ATexelRectangleBecomesFourStripCorners) {
  this->open();
  DrawnPictureOf<TypeParam> picture;
  this->make(picture, 128, 64);
  // The rectangle is drawn with whatever texture is bound, and its size scales the coordinates, so
  // the state has to be applied first.
  d3ddraw::applyOpaqueTextureState(picture.drawState(0));
  // The 64 x 32 rectangle at 10, -20 reaches to 74, -52. Flips swap these positions among the four
  // strip corners. Called directly, the function takes the position as given, with y already
  // negated and no half-pixel shift.
  const std::vector<SubmissionCase> cases = {
      {"as it is", false, false, {{10, -20}, {74, -20}, {10, -52}, {74, -52}}},
      {"mirrored", true, false, {{74, -20}, {10, -20}, {74, -52}, {10, -52}}},
      {"half a turn", true, true, {{74, -52}, {10, -52}, {74, -20}, {10, -20}}},
  };
  for (const SubmissionCase& c : cases) {
    SCOPED_TRACE(c.what);
    this->clearCalls();
    d3ddraw::drawTextureRect<typename TypeParam::Traits>(0, 0, 64, 32, 10, -20, c.flipX, c.flipY,
                                                         0x12345678);
    ASSERT_EQ(this->draws().size(), 1u);
    EXPECT_EQ(positions(this->draws()[0]), c.corners);
    // 64 of 128 and 32 of 64 texels are both 0.5. The coordinates are the same for every flip,
    // since the positions do the mirroring.
    EXPECT_EQ(texels(this->draws()[0]),
              (std::vector<std::vector<double>>{{0, 0}, {0.5, 0}, {0, 0.5}, {0.5, 0.5}}));
    EXPECT_EQ(this->draws()[0][0].at(3), 0x12345678);
    // Position 0x002, diffuse colour 0x040 and one set of texture coordinates 0x100.
    EXPECT_EQ(this->calls("SetFVF").at(0).arguments.at(0), "0x142");
  }

  // Without a bound texture nothing is drawn.
  DrawnPictureOf<TypeParam> empty;
  // A picture without pixels has no texture, so applying its state leaves none bound.
  d3ddraw::applyOpaqueTextureState(empty.drawState(0));
  this->clearCalls();
  d3ddraw::drawTextureRect<typename TypeParam::Traits>(0, 0, 64, 32, 10, -20, false, false, 0);
  EXPECT_EQ(this->count("DrawPrimitiveUP"), 0u);
}

TYPED_TEST(PictureDrawing, ALostDeviceDrawsNothingAndIsMarked) {
  this->open();
  DrawnPictureOf<TypeParam> picture;
  this->make(picture, 64, 64);
  // One lost answer is scripted, for the blit. The blit passes it on to the window, and the
  // window's mark then stops the fill.
  d3dSeams().cooperativeScript = {D3DERR_DEVICELOST};
  picture.blitRect(0, 0, 64, 64, 0, 0, false, false);
  EXPECT_EQ(this->count("DrawPrimitiveUP"), 0u);
  // The device is tested between sending the states and drawing, so the texture is bound although
  // no primitive follows.
  EXPECT_EQ(this->count("SetTexture"), 1u) << "states are still sent";
  EXPECT_TRUE(this->window->isDeviceLost());
  picture.fillRect(0, 0, 5, 5, 1, 1, 1, 1);
  EXPECT_EQ(this->count("DrawPrimitiveUP"), 0u) << "the window's flag keeps it lost";
}

struct BlendCase {
  const char* what;
  std::function<void(KGraphic&)> set;
  DWORD source, destination;
};

// No window is opened, as the setters just store values and forget cached ones; the device sees
// the change at the next draw.
TYPED_TEST(PictureDrawing, SettersStoreTheirTablesValues) {
  // A new picture starts with 5 and 6, which is what modes 6 and -1 leave in place. Mode 4 stores
  // the same pair as mode 0. Factors are looked up separately for source and destination: 2, 10
  // gives 9, 4 while 8, 7 gives 11, 8.
  const std::vector<BlendCase> cases = {
      {"alpha mode 0", [](KGraphic& p) { p.setAlphaMode(0); }, 5, 2},
      {"alpha mode 2", [](KGraphic& p) { p.setAlphaMode(2); }, 2, 6},
      {"alpha mode 3", [](KGraphic& p) { p.setAlphaMode(3); }, 1, 6},
      {"alpha mode 4 is 0", [](KGraphic& p) { p.setAlphaMode(4); }, 5, 2},
      {"alpha mode 5", [](KGraphic& p) { p.setAlphaMode(5); }, 1, 3},
      {"alpha mode 6 keeps", [](KGraphic& p) { p.setAlphaMode(6); }, 5, 6},
      {"alpha mode -1 keeps", [](KGraphic& p) { p.setAlphaMode(-1); }, 5, 6},
      {"factors 11, 11", [](KGraphic& p) { p.setBlendFactors(11, 11); }, 5, 2},
      {"factors 4, 1", [](KGraphic& p) { p.setBlendFactors(4, 1); }, 5, 2},
      {"factors 2, 10", [](KGraphic& p) { p.setBlendFactors(2, 10); }, 9, 4},
      {"factors 8, 7", [](KGraphic& p) { p.setBlendFactors(8, 7); }, 11, 8},
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(c.what);
    DrawnPictureOf<TypeParam> picture;
    // Seeded with a value other than -1, so that the -1 expected below has to come from the
    // setter, even for the modes that keep the factors.
    D3DModule<typename TypeParam::Traits>::cachedSrcBlend =
        D3DModule<typename TypeParam::Traits>::cachedDstBlend = 5;
    c.set(picture);
    EXPECT_EQ(picture.mSrcBlend, c.source);
    EXPECT_EQ(picture.mDstBlend, c.destination);
    EXPECT_EQ(D3DModule<typename TypeParam::Traits>::cachedSrcBlend, -1);
    EXPECT_EQ(D3DModule<typename TypeParam::Traits>::cachedDstBlend, -1);
  }

  DrawnPictureOf<TypeParam> picture;
  // Wraps 1 and 2 map to themselves and the other values tried to 3. As 0 comes right after 2 on
  // the same picture, its 3 must have been written, not left over.
  for (const auto& [wrap, address] :
       std::vector<std::pair<KTextureWrap, DWORD>>{{1, 1}, {2, 2}, {0, 3}, {3, 3}, {-1, 3}}) {
    picture.setTextureWrap(wrap);
    EXPECT_EQ(picture.mAddressMode, address) << wrap;
  }
  // The filter cache is seeded in the same way, to show that the setter forgets it.
  D3DModule<typename TypeParam::Traits>::cachedFilter = 2;
  picture.setTextureFiltering(true);
  EXPECT_EQ(picture.mFilterMode, 2u);
  EXPECT_EQ(D3DModule<typename TypeParam::Traits>::cachedFilter, -1);
  picture.setTextureFiltering(false);
  EXPECT_EQ(picture.mFilterMode, 1u);

  // Components are held to 0..1: -0.5 becomes 0, 1.5 and 2 become 1, and 0.3 stays as it is.
  picture.setBlitColor(-0.5f, 1.5f, 0.3f, 2.0f);
  EXPECT_EQ(std::vector<float>(picture.mBlitColor, picture.mBlitColor + 4),
            (std::vector<float>{0, 1, 0.3f, 1}));
  // NaN is neither below 0 nor above 1, so it passes through the limits. Rewriting them must not
  // turn it into a bound.
  picture.setBlitColor(std::nanf(""), 0, 0, 0);
  EXPECT_TRUE(std::isnan(picture.mBlitColor[0]));
}

TYPED_TEST(PictureDrawing, UntexturedDrawsTakeTheirCornersAsGivenAndBlend) {
  this->open();
  DrawnPictureOf<TypeParam> picture;
  this->make(picture, 64, 64);
  // Mode 0 stores 5 and 2, unlike a new picture's 5 and 6, so the cached factors checked at the
  // end must be this picture's own.
  picture.setAlphaMode(0);
  struct Case {
    const char* what;
    std::function<void()> draw;
    std::string type, primitives;
    std::vector<std::vector<double>> corners;
  };
  // Unlike the blits, these draws are not moved by half a pixel: 3, 4 is sent as 3, -4. The types
  // are the point list 1, line list 2 and triangle strip 5. The quadrilateral's last two corners
  // swap, as a strip needs them crosswise.
  const std::vector<Case> cases = {
      {"pixel", [&] { picture.drawPixel(3, 4, 1, 1, 1, 1); }, "1", "1", {{3, -4}}},
      {"line", [&] { picture.drawLine(1, 2, 30, 40, 1, 1, 1, 1); }, "2", "1", {{1, -2}, {30, -40}}},
      {"rectangle",
       [&] { picture.fillRect(10, 20, 30, 40, 1, 1, 1, 1); },
       "5",
       "2",
       {{10, -20}, {30, -20}, {10, -40}, {30, -40}}},
      {"quadrilateral, strip 1 2 4 3",
       [&] { picture.fillQuad(1, 2, 3, 4, 5, 6, 7, 8, 1, 1, 1, 1); },
       "5",
       "2",
       {{1, -2}, {3, -4}, {7, -8}, {5, -6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    this->clearCalls();
    c.draw();
    const auto draw = this->calls("DrawPrimitiveUP");
    ASSERT_EQ(draw.size(), 1u);
    EXPECT_EQ(draw[0].arguments.at(0), c.type);
    EXPECT_EQ(draw[0].arguments.at(1), c.primitives);
    EXPECT_EQ(positions(verticesOf(draw[0])), c.corners);
  }
  // The picture has a texture, but an untextured draw must unbind it, or the corners would be
  // coloured by a texel.
  EXPECT_EQ(D3DModule<typename TypeParam::Traits>::boundTexture, nullptr);
  EXPECT_TRUE(D3DModule<typename TypeParam::Traits>::alphaBlendOn);
  EXPECT_EQ(D3DModule<typename TypeParam::Traits>::cachedSrcBlend, 5);
  EXPECT_EQ(D3DModule<typename TypeParam::Traits>::cachedDstBlend, 2);
}

TYPED_TEST(PictureDrawing, ColoursTruncateAndKeepTheirLowBits) {
  this->open();
  DrawnPictureOf<TypeParam> picture;
  this->make(picture, 64, 64);
  this->clearCalls();
  picture.drawPixel(0, 0, 0.999f, 0, 0, 1.5f);
  // 0.999 * 255 = 254.7 is cut to 254, 0xFE. The alpha is not limited: 1.5 * 255 = 382.5 is cut to
  // 382, 0x17E, and its low eight bits are 0x7E.
  EXPECT_EQ(this->draws().at(0).at(0).at(3), 0x7EFE0000);

  // The blit colour's alpha times the blit's.
  picture.setBlitColor(1, 1, 1, 0.5f);
  this->clearCalls();
  picture.blitAlphaRectFxF(0, 0, 64, 64, 0, 0, 0, 1, 0.5f, false, false, 0, 0);
  // 0.5 * 0.5 * 255 = 63.75, cut to 63, gives alpha 0x3F. The other three components stay at 0xFF.
  EXPECT_EQ(this->draws().at(0).at(0).at(3), 0x3FFFFFFF);
}

TYPED_TEST(PictureDrawing, PlainBlitsMoveHalfAPixelAndSendYNegated) {
  this->open();
  DrawnPictureOf<TypeParam> picture;
  this->make(picture, 256, 128);
  // The source is 100 x 50, drawn at its own size from 300, 200, so the far corner 400, 250 is
  // sent as 399.5, -249.5.
  const std::vector<std::vector<double>> corners = {
      {299.5, -199.5}, {399.5, -199.5}, {299.5, -249.5}, {399.5, -249.5}};
  const std::vector<std::pair<const char*, std::function<void()>>> blits = {
      {"blitRect", [&] { picture.blitRect(10, 20, 110, 70, 300, 200, false, false); }},
      {"blitAlphaRect", [&] { picture.blitAlphaRect(10, 20, 110, 70, 300, 200, false, false); }},
      {"blitRectF", [&] { picture.blitRectF(10, 20, 110, 70, 300, 200, false, false); }},
      {"blitAlphaRectF", [&] { picture.blitAlphaRectF(10, 20, 110, 70, 300, 200, false, false); }},
  };
  for (const auto& [what, blit] : blits) {
    SCOPED_TRACE(what);
    this->clearCalls();
    blit();
    ASSERT_EQ(this->draws().size(), 1u);
    EXPECT_EQ(positions(this->draws()[0]), corners);
    // The recorder keeps six digits.
    EXPECT_NEAR(this->draws()[0][3][4], 110.0 / 256, 1e-6);
    EXPECT_NEAR(this->draws()[0][3][5], 70.0 / 128, 1e-6);
  }
  // The last blit of the table is an alpha one, which leaves blending on; the opaque blit that
  // follows has to turn it off again.
  EXPECT_TRUE(D3DModule<typename TypeParam::Traits>::alphaBlendOn);
  picture.blitRectF(0.25f, 0, 1, 1, 2.25f, 3.75f, false, false);
  // The float form keeps fractions: 2.25 - 0.5 = 1.75, and 3.75 - 0.5 = 3.25, negated.
  EXPECT_EQ(positions(this->draws().back()).at(0), (std::vector<double>{1.75, -3.25}));
  EXPECT_FALSE(D3DModule<typename TypeParam::Traits>::alphaBlendOn);
}

// An integer destination is a 16-bit value, as on every renderer: 40000 draws at -25536 and 65736
// at 200.
TYPED_TEST(PictureDrawing, IntegerDestinationsAreSixteenBitValues) {
  this->open();
  DrawnPictureOf<TypeParam> whole, split;
  this->make(whole, 128, 64);
  this->make(split, 128, 64, 0xFFFFFFFF, {piece(0, 0, 64, 64, 0), piece(64, 0, 128, 64, 1)});
  using Blit = std::function<void(KGraphic&, std::int32_t, std::int32_t)>;
  // The turned forms use 30 degrees and a scale of 1.5, so the destination passes through the
  // world matrix rather than the vertices alone.
  const std::vector<std::pair<const char*, Blit>> blits = {
      {"blitRect", [](KGraphic& p, std::int32_t x,
                      std::int32_t y) { p.blitRect(0, 0, 128, 64, x, y, false, false); }},
      {"blitAlphaRect", [](KGraphic& p, std::int32_t x,
                           std::int32_t y) { p.blitAlphaRect(0, 0, 128, 64, x, y, false, false); }},
      {"blitRectFx",
       [](KGraphic& p, std::int32_t x, std::int32_t y) {
         p.blitRectFx(0, 0, 128, 64, x, y, 30, 1.5f, false, false, 0, 0);
       }},
      {"blitAlphaRectFx",
       [](KGraphic& p, std::int32_t x, std::int32_t y) {
         p.blitAlphaRectFx(0, 0, 128, 64, x, y, 30, 1.5f, 0.5f, false, false, 0, 0);
       }},
      {"blitRectFxSplit",
       [](KGraphic& p, std::int32_t x, std::int32_t y) {
         p.blitRectFxSplit(0, 0, 128, 64, x, y, 30, 1.5f, false, false, 0, 0);
       }},
      {"blitAlphaRectFxSplit",
       [](KGraphic& p, std::int32_t x, std::int32_t y) {
         p.blitAlphaRectFxSplit(0, 0, 128, 64, x, y, 30, 1.5f, 0.5f, false, false, 0, 0);
       }},
  };
  // The draws and transforms a blit sends, after the same blit has set the states up.
  const auto sent = [this](KGraphic& picture, const Blit& blit, std::int32_t x, std::int32_t y) {
    // A first blit after a turned one may also have to restore the world. Running the same blit
    // beforehand gives both measurements the same starting state, so their transforms can be
    // compared.
    blit(picture, -25536, 200);
    this->clearCalls();
    blit(picture, x, y);
    std::vector<std::vector<std::string>> found;
    for (const platform::d3d::RecordedCall& call : this->calls())
      if (call.method == "DrawPrimitiveUP" || call.method == "SetTransform")
        found.push_back(call.arguments);
    return found;
  };
  for (DrawnPictureOf<TypeParam>* picture : {&whole, &split}) {
    for (const auto& [what, blit] : blits) {
      // The split forms draw the pieces only.
      if (picture == &whole && std::string(what).ends_with("Split")) continue;
      SCOPED_TRACE(std::string(what) + (picture == &split ? ", split" : ""));
      const auto wrapped = sent(*picture, blit, -25536, 200);
      // Two empty lists would be equal as well; this makes sure that something was drawn.
      EXPECT_FALSE(wrapped.empty());
      // Draws and transforms must match exactly, so a destination kept in 32 bits on either axis
      // would show here.
      EXPECT_EQ(sent(*picture, blit, 40000, 65736), wrapped);
    }
  }
}

TYPED_TEST(PictureDrawing, ASplitPictureGoesThroughTheWalkAndTheNextDrawResetsTheWorld) {
  this->open();
  DrawnPictureOf<TypeParam> split;
  this->make(split, 128, 64, 0xFFFFFFFF, {piece(0, 0, 64, 64, 0), piece(64, 0, 128, 64, 1)});
  split.blitRect(0, 0, 128, 64, 10, 20, false, false);
  // One world matrix serves both pieces, and each piece is a draw of its own with its texture.
  EXPECT_EQ(this->count("SetTransform"), 1u);
  EXPECT_EQ(this->count("DrawPrimitiveUP"), 2u);
  EXPECT_TRUE(D3DModule<typename TypeParam::Traits>::worldMatrixDirty);

  this->clearCalls();
  // The fill sends its corners as final positions. Without the reset they would be moved by the
  // world the split blit left behind.
  split.fillRect(0, 0, 1, 1, 1, 1, 1, 1);
  const auto order = this->methods();
  const auto transform = std::find(order.begin(), order.end(), "SetTransform");
  ASSERT_NE(transform, order.end());
  // The reset has to reach the device before the primitive, since a transform affects later draws
  // only.
  EXPECT_LT(transform - order.begin(),
            std::find(order.begin(), order.end(), "DrawPrimitiveUP") - order.begin());
  EXPECT_EQ(matrixOf(this->calls("SetTransform")[0]),
            (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_FALSE(D3DModule<typename TypeParam::Traits>::worldMatrixDirty);
}

TYPED_TEST(PictureDrawing, TheSecondPictureSetsStageOneForItsDrawOnly) {
  this->open();
  DrawnPictureOf<TypeParam> picture, mask;
  this->make(picture, 128, 64);
  this->make(mask, 64, 32);
  mask.setTextureFiltering(true);
  mask.setTextureWrap(1);
  // The picture gives 64 x 32 of its 128 x 64 and the mask 32 x 16 of its 64 x 32, so both reach
  // 0.5 in their own textures. The destination runs from 10, 20 to 74, 52 and is mirrored in x.
  picture.blitWithSecondPicture(0, 0, 64, 32, &mask, 0, 0, 32, 16, 10, 20, 74, 52, true, false);

  std::vector<std::string> stageOne;
  for (const auto& call : this->calls()) {
    // The first argument is the stage only for the three methods named below; elsewhere a "1" may
    // mean something else, so the method is tested too.
    const bool stage1 = !call.arguments.empty() && call.arguments[0] == "1";
    if (stage1 && (call.method == "SetTexture" || call.method == "SetSamplerState" ||
                   call.method == "SetTextureStageState"))
      stageOne.push_back(call.method + " " + call.arguments.at(1) +
                         (call.arguments.size() > 2 ? " " + call.arguments[2] : ""));
    // The marker shows which stage 1 calls come before the draw and which undo them afterwards.
    if (call.method == "DrawPrimitiveUP") stageOne.push_back("draw");
  }
  // The first SetTexture binds the picture to stage 0 and the second the mask to stage 1. The
  // recorded text of a texture is not known beforehand, so it is taken from the call itself.
  const std::string maskTexture = this->calls("SetTexture").at(1).arguments.at(1);
  EXPECT_NE(maskTexture, "null");
  // Stage 1 gets the mask's own filter 2 and wrap 1, not the picture's. After the draw its texture
  // is unbound and both its operations are disabled again; left on, they would blend the mask into
  // later draws. The remaining arguments can stay, as a disabled stage does not use them.
  EXPECT_EQ(stageOne,
            (std::vector<std::string>{
                "SetTexture " + maskTexture, "SetSamplerState 5 2", "SetSamplerState 6 2",
                "SetSamplerState 1 1", "SetSamplerState 2 1", "SetTextureStageState 2 1",
                "SetTextureStageState 1 2", "SetTextureStageState 5 2", "SetTextureStageState 6 1",
                "SetTextureStageState 4 4", "draw", "SetTexture null", "SetTextureStageState 1 1",
                "SetTextureStageState 4 1"}));
  // Like the single-texture format 0x142, but with two sets of texture coordinates: 0x200 in place
  // of 0x100.
  EXPECT_EQ(this->calls("SetFVF").back().arguments.at(0), "0x242");
  const std::vector<Vertex> corners = this->draws().at(0);
  ASSERT_EQ(corners.size(), 4u);
  // Mirrored: the positions swap, the coordinates stay.
  EXPECT_EQ(corners[0], (Vertex{73.5, -19.5, 0, 0xFFFFFFFF, 0, 0, 0, 0}));
  EXPECT_EQ(corners[3], (Vertex{9.5, -51.5, 0, 0xFFFFFFFF, 0.5, 0.5, 0.5, 0.5}));

  // A second picture that is missing or has no texture draws nothing and sets nothing.
  DrawnPictureOf<TypeParam> empty;
  // The casts give both entries one type, which the braced list needs. The null pointer and the
  // picture without a texture must both be turned away.
  for (KGraphic* second : {static_cast<KGraphic*>(nullptr), static_cast<KGraphic*>(&empty)}) {
    this->clearCalls();
    picture.blitWithSecondPicture(0, 0, 64, 32, second, 0, 0, 32, 16, 10, 20, 74, 52, false, false);
    // The check comes before any state is sent, so not even the first picture's texture is bound.
    EXPECT_TRUE(this->calls().empty());
  }
}

}  // namespace
}  // namespace d3d9test::picturedraw
