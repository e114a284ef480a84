// Direct3D render targets (both renderers) on a created window: texture sizes and depth buffers,
// the stack of nested targets and what drawing goes into, targets around a frame and a device
// reset, the eviction of file-backed pictures when video memory runs out, and targets that go or
// lose their surface while open.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/window/KRendererFactory.h"
#include "platform/d3d/D3DSeams.h"
#include "tests/engine/d3d9/D3D9PictureFixture.h"
#include "tests/support/TempDataHome.h"

namespace d3d9test {
namespace rendertargets {

using platform::d3d::d3dSeams;
using platform::d3d::DeviceSnapshot;
using platform::d3d::ExecutorChoice;

// Makes inherited fields of the picture public so that the tests can read them. It adds no
// behaviour, so a probe is made, drawn into and destroyed like the engine's own picture.
template <class Renderer>
class TargetProbeOf : public PictureProbeOf<Renderer> {
 public:
  using Base = KGraphicD3DBase<typename Renderer::Traits>;
  using Base::mClearOnBegin;
  using Base::mIsRenderTarget;
  using Base::mTargetDepthSurface;
  using Base::mTargetSurface;
};

// The window's drawing-target fields, read through member pointers named in a derived class.
template <class Renderer>
struct WindowFieldsOf : Renderer::Window {
  using Window = typename Renderer::Window;
  // A pointer to an inherited member has the type of the class that declares it, so it applies to
  // a plain window. The window need not be a WindowFieldsOf, and no cast is needed.
  static std::int32_t targetWidth(const Window& w) { return w.*&WindowFieldsOf::mTargetWidth; }
  static std::int32_t targetHeight(const Window& w) { return w.*&WindowFieldsOf::mTargetHeight; }
  static std::int32_t targetTextureWidth(const Window& w) {
    return w.*&WindowFieldsOf::mTargetTextureWidth;
  }
  static D3DCOLOR clearColor(const Window& w) { return w.*&WindowFieldsOf::mClearColorValue; }
  static bool renderingToTarget(const Window& w) { return w.*&WindowFieldsOf::mRenderingToTarget; }
};

// Holds a texture while it lives, so that one made again cannot take its address.
template <class Texture>
class HeldTexture {
 public:
  // Takes a reference of its own, so the texture survives when the picture releases it. A
  // different pointer in the picture later then proves that a new texture was made.
  explicit HeldTexture(Texture* texture) : mTexture(texture) { mTexture->AddRef(); }
  ~HeldTexture() { mTexture->Release(); }
  // A copy would release the same reference twice.
  HeldTexture(const HeldTexture&) = delete;
  HeldTexture& operator=(const HeldTexture&) = delete;
  Texture* get() const { return mTexture; }

 private:
  Texture* mTexture;
};

// Runs each test once per renderer. The helpers read two sides: the module's own stack of open
// targets and the recorder's view of what the device has bound. A test usually checks that both
// agree.
template <class Renderer>
class RenderTargets : public D3DPicturesOn<Renderer> {
 protected:
  using Base = D3DPicturesOn<Renderer>;
  using typename Base::Module;
  using typename Base::PictureProbe;
  using typename Base::SurfaceDescription;
  using TargetProbe = TargetProbeOf<Renderer>;
  using WindowFields = WindowFieldsOf<Renderer>;
  using Held = HeldTexture<typename Renderer::Traits::Texture>;

  // A created window whose device's objects all have names of one recording (the recorder
  // numbers them afresh when it starts again), with a depth buffer when asked.
  void openWindow(bool nonSquareTextures = true, bool depthBuffer = false) {
    // The fixture's own window is created and destroyed first, and the one under test is made
    // afterwards with the requested depth buffer.
    this->createWindow(nonSquareTextures);
    this->destroy();
    // The kind passed to the factory is that of this renderer, which makes the cast to its window
    // type valid. The fixture owns the result.
    this->window.reset(static_cast<typename Renderer::Window*>(
        createKWindow(static_cast<std::int32_t>(Renderer::kKind), depthBuffer)));
    ASSERT_TRUE(this->window->createGameWindow(1024, 768, 32, true, "Vantorel", 0));
    // Read while no target is open, so this is the surface every test expects to come back to. The
    // log is cleared so that lines from creation are not counted.
    backBuffer = drawingSurface();
    this->log.clear();
  }

  // Plain 64 x 64 targets with alpha.
  static void makeTargets(std::initializer_list<TargetProbe*> targets) {
    for (TargetProbe* target : targets)
      EXPECT_TRUE(target->makeRenderTarget(64, 64, true, true, false));
  }

  static DeviceSnapshot snapshot() {
    DeviceSnapshot state;
    EXPECT_TRUE(platform::d3d::recorder::deviceSnapshot(&state));
    return state;
  }
  static std::string drawingSurface() { return snapshot().renderTarget; }

  // The back buffer's name, what drawing goes into outside targets.
  std::string backBuffer;

  // Copies the module's fixed array so that it compares as a whole. Slot 0 is the target being
  // drawn into, the next slots are those it interrupted, and unused slots are null.
  static std::vector<KGraphicD3DBase<typename Renderer::Traits>*> stack() {
    return {std::begin(Module::renderTargetStack), std::end(Module::renderTargetStack)};
  }
  using Stack = std::vector<KGraphicD3DBase<typename Renderer::Traits>*>;

  static SurfaceDescription describe(typename Renderer::Traits::Surface* surface) {
    SurfaceDescription description{};
    EXPECT_EQ(surface->GetDesc(&description), D3D_OK);
    return description;
  }
};
TYPED_TEST_SUITE(RenderTargets, d3dtest::Renderers, d3dtest::RendererNames);

TYPED_TEST(RenderTargets, TextureEdgesArePowersOfTwoOfAtLeast64AndSquareWhenTheDeviceAsks) {
  struct Case {
    std::int32_t width, height;
    bool nonSquare;
    UINT textureWidth, textureHeight;
  };
  // An edge is raised to the next power of two and to at least 64: 10 becomes 64, 300 becomes 512
  // and 768 becomes 1024. Without non-square textures both edges take the larger result, so 10 x
  // 300 gives 512 x 512.
  const Case cases[] = {{1024, 768, true, 1024, 1024},
                        {1024, 768, false, 1024, 1024},
                        {10, 300, true, 64, 512},
                        {10, 300, false, 512, 512},
                        {10, 10, true, 64, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << " x " << c.height << " non-square " << c.nonSquare);
    // The window is opened again for each case because non-square support is chosen when it is
    // created.
    this->openWindow(c.nonSquare);
    typename TestFixture::TargetProbe target;
    ASSERT_TRUE(target.makeRenderTarget(c.width, c.height, true, true, false));
    EXPECT_EQ(TestFixture::shapes(target),
              (std::vector<TextureShape>{{c.textureWidth, c.textureHeight, D3DFMT_A8R8G8B8, 1}}));
    // The picture keeps reporting the size asked for; the larger texture is an internal matter.
    EXPECT_EQ(target.getWidth(), static_cast<float>(c.width));
    EXPECT_EQ(target.getHeight(), static_cast<float>(c.height));
    EXPECT_EQ(target.mTargetDepthSurface, nullptr);

    // Drawing into it sees the target's size, at its origin.
    target.beginRenderToTarget();
    // The viewport is the asked size and not the texture's, so drawing stays out of the padding.
    const D3DVIEWPORT9 viewport = TestFixture::snapshot().state.viewport;
    EXPECT_EQ(viewport.X, 0u);
    EXPECT_EQ(viewport.Y, 0u);
    EXPECT_EQ(viewport.Width, static_cast<DWORD>(c.width));
    EXPECT_EQ(viewport.Height, static_cast<DWORD>(c.height));
    EXPECT_EQ(TestFixture::WindowFields::targetWidth(*this->window), c.width);
    EXPECT_EQ(TestFixture::WindowFields::targetHeight(*this->window), c.height);
    EXPECT_EQ(TestFixture::WindowFields::targetTextureWidth(*this->window),
              static_cast<std::int32_t>(c.textureWidth));
    EXPECT_TRUE(TestFixture::WindowFields::renderingToTarget(*this->window));
    EXPECT_FALSE(TestFixture::Module::screenTransformOn);
    target.endRenderToTarget();
    EXPECT_FALSE(TestFixture::WindowFields::renderingToTarget(*this->window));
    // Ending the target gives the window back its own width, which openWindow set to 1024.
    EXPECT_EQ(TestFixture::WindowFields::targetWidth(*this->window), 1024);
  }
}

TYPED_TEST(RenderTargets, NestedTargetsResumeWithoutAClearAndEndOnTheBackBuffer) {
  this->openWindow();
  typename TestFixture::TargetProbe a, b;
  // The two differ in size so that the viewport width tells which one is active: 128 is a, 32 is
  // b.
  ASSERT_TRUE(a.makeRenderTarget(128, 64, true, true, false));
  ASSERT_TRUE(b.makeRenderTarget(32, 32, true, true, false));

  const std::size_t clearsBefore = this->calls("Clear").size();
  a.beginRenderToTarget();
  const std::string surfaceA = TestFixture::drawingSurface();
  b.beginRenderToTarget();
  const std::string surfaceB = TestFixture::drawingSurface();
  EXPECT_NE(surfaceA, this->backBuffer);
  EXPECT_NE(surfaceB, surfaceA);
  // One clear for each begin. The same count after b ends shows that resuming a did not clear it.
  EXPECT_EQ(this->calls("Clear").size(), clearsBefore + 2);
  EXPECT_EQ(TestFixture::stack(), (typename TestFixture::Stack{&b, &a, nullptr, nullptr}));
  const DeviceSnapshot inB = TestFixture::snapshot();
  // A begin leaves no texture on the first stage and blending off, so state from earlier drawing
  // does not carry into the target.
  EXPECT_EQ(inB.textures[0], "");
  EXPECT_EQ(inB.state.render.alphaBlendEnable, static_cast<DWORD>(FALSE));

  // A made-up cached value: the end must throw it away and leave -1, or later drawing could trust
  // a filter setting that no longer holds.
  TestFixture::Module::cachedFilter = 2;
  b.endRenderToTarget();
  EXPECT_EQ(TestFixture::drawingSurface(), surfaceA);
  EXPECT_EQ(this->calls("Clear").size(), clearsBefore + 2);
  EXPECT_EQ(TestFixture::snapshot().state.viewport.Width, 128u);
  EXPECT_EQ(TestFixture::Module::cachedFilter, -1);
  EXPECT_EQ(TestFixture::stack(), (typename TestFixture::Stack{&a, nullptr, nullptr, nullptr}));

  a.endRenderToTarget();
  const DeviceSnapshot onBackBuffer = TestFixture::snapshot();
  EXPECT_EQ(onBackBuffer.renderTarget, this->backBuffer);
  EXPECT_EQ(onBackBuffer.state.viewport.Width, 1024u);
  EXPECT_EQ(onBackBuffer.state.viewport.Height, 768u);
  // Ending the last target leaves a scene open, so the game can go on drawing to the back buffer
  // in the same frame.
  EXPECT_TRUE(onBackBuffer.sceneOpen);
  EXPECT_EQ(TestFixture::stack(), (typename TestFixture::Stack(4, nullptr)));

  // A second end still draws on the back buffer and takes nothing more off the stack.
  b.beginRenderToTarget();
  b.endRenderToTarget();
  b.endRenderToTarget();
  EXPECT_EQ(TestFixture::drawingSurface(), this->backBuffer);
  EXPECT_EQ(TestFixture::stack(), (typename TestFixture::Stack(4, nullptr)));
  EXPECT_TRUE(platform::d3d::recorder::faults().empty());
}

TYPED_TEST(RenderTargets, AFifthBeginDropsTheOutermostTarget) {
  this->openWindow();
  // Held by pointer because the stack refers to targets by address, which must not move when the
  // vector grows.
  std::vector<std::unique_ptr<typename TestFixture::TargetProbe>> targets;
  std::vector<std::string> surfaces;
  // There are four slots for five begins. After the last one they hold targets 4, 3, 2 and 1, and
  // target 0 has fallen out.
  for (int i = 0; i < 5; ++i) {
    targets.push_back(std::make_unique<typename TestFixture::TargetProbe>());
    TestFixture::makeTargets({targets.back().get()});
    targets.back()->beginRenderToTarget();
    surfaces.push_back(TestFixture::drawingSurface());
  }
  // Each end resumes the one before, down to the second; the first is not resumed.
  for (int i = 4; i >= 1; --i) {
    targets[i]->endRenderToTarget();
    // Ending 4 resumes 3, ending 3 resumes 2 and ending 2 resumes 1. Ending 1 finds nothing below
    // it and goes to the back buffer, although target 0 was never ended.
    EXPECT_EQ(TestFixture::drawingSurface(), i > 1 ? surfaces[i - 1] : this->backBuffer) << i;
  }
  EXPECT_EQ(TestFixture::stack(), (typename TestFixture::Stack(4, nullptr)));
}

TYPED_TEST(RenderTargets, AFrameEndsEveryTargetLeftOpenAndPresentsTheBackBuffer) {
  this->openWindow();
  typename TestFixture::TargetProbe a, b;
  TestFixture::makeTargets({&a, &b});
  a.beginRenderToTarget();
  b.beginRenderToTarget();
  const std::size_t presents = this->calls("Present").size();
  this->window->flipBackBuffer(false);
  // One line for each target left open, here a and b.
  EXPECT_EQ(this->log.count(d3dtest::logged<TypeParam>("missing endRenderToTarget")), 2);
  // Both targets must be closed by the flip itself, since the test never ends them.
  EXPECT_EQ(TestFixture::drawingSurface(), this->backBuffer);
  EXPECT_EQ(TestFixture::stack(), (typename TestFixture::Stack(4, nullptr)));
  EXPECT_EQ(this->calls("Present").size(), presents + 1);
  EXPECT_TRUE(platform::d3d::recorder::faults().empty());
}

TYPED_TEST(RenderTargets, AResetRebuildsEveryTargetLostOnceAndKeepsManagedPictures) {
  this->openWindow();
  typename TestFixture::TargetProbe a, b;
  typename TestFixture::PictureProbe managed;
  const std::vector<std::uint32_t> pixels = gradientPixels(16, 16);
  ASSERT_TRUE(managed.makePictureFromPixels(pixels.data(), 16, 16, true, false, 0, nullptr));
  // Holds the texture so that the comparison after the reset cannot be fooled by a new one at the
  // same address.
  const HeldTexture managedTexture(managed.mTextures[0]);
  // The two targets differ in size and alpha, so the shapes checked below prove that each was
  // rebuilt with its own settings: 100 x 50 with alpha becomes 128 x 64 in A8R8G8B8, the other
  // stays 64 x 64 in R5G6B5.
  ASSERT_TRUE(a.makeRenderTarget(100, 50, true, true, false));
  ASSERT_TRUE(b.makeRenderTarget(64, 64, false, false, false));
  // Target a has been drawn into before the reset and b has not; both must ask for a clear
  // afterwards, as their new textures hold nothing of the old content.
  a.setRenderTargetFlag();
  a.beginRenderToTarget();
  a.endRenderToTarget();
  EXPECT_FALSE(a.isRenderTargetLost());

  this->clearCalls();
  // The device reports once that it wants a reset, so the flip below resets it a single time.
  d3dSeams().cooperativeScript = {D3DERR_DEVICENOTRESET};
  this->window->flipBackBuffer(false);
  ASSERT_EQ(this->calls("Reset").size(), 1u);
  for (typename TestFixture::TargetProbe* target : {&a, &b}) {
    EXPECT_NE(target->mTargetSurface, nullptr);
    EXPECT_TRUE(target->mClearOnBegin);
    // Asking also clears the answer: the first call reports the loss and the second no longer
    // does. A caller that asks twice would miss it.
    EXPECT_TRUE(target->isRenderTargetLost());
    EXPECT_FALSE(target->isRenderTargetLost());
  }
  EXPECT_EQ(TestFixture::shapes(a), (std::vector<TextureShape>{{128, 64, D3DFMT_A8R8G8B8, 1}}));
  EXPECT_EQ(TestFixture::shapes(b), (std::vector<TextureShape>{{64, 64, D3DFMT_R5G6B5, 1}}));
  EXPECT_EQ(managed.mTextures[0], managedTexture.get());
  EXPECT_FALSE(managed.isRenderTargetLost());
  // In rows of 16, index 17 is the second pixel of the second row, so the check does not rest on
  // the very first pixel.
  EXPECT_EQ(TestFixture::pixelsOf(managed.mTextures[0])[17], pixels[17]);
}

// A change of the retrace wait resets the device, which then draws on its back buffer: what is
// drawn next has the game's view and size, not the target's.
TYPED_TEST(RenderTargets, AResetForTheFrameRateCapInsideATargetDrawsAtTheGameSizeAgain) {
  this->openWindow();
  // Copies the sixteen floats of a matrix into a vector so that two matrices compare with one
  // expectation.
  const auto matrix = [](const D3DMATRIX& m) {
    return std::vector<float>(&m.m[0][0], &m.m[0][0] + 16);
  };
  this->window->setMaxFrameRate(-1);
  // The reference is taken with the same setting the test ends on and with no target open. Going
  // back to 0 afterwards makes the second -1 a real change that resets the device.
  const platform::d3d::DrawState reference = TestFixture::snapshot().state;
  this->window->setMaxFrameRate(0);
  typename TestFixture::TargetProbe target;
  TestFixture::makeTargets({&target});
  target.beginRenderToTarget();

  // The target is still open here, so the reset has to take the window out of it by itself.
  this->window->setMaxFrameRate(-1);
  EXPECT_FALSE(TestFixture::WindowFields::renderingToTarget(*this->window));
  EXPECT_EQ(TestFixture::WindowFields::targetWidth(*this->window), 1024);
  EXPECT_EQ(TestFixture::WindowFields::targetHeight(*this->window), 768);
  EXPECT_EQ(TestFixture::WindowFields::targetTextureWidth(*this->window), 1024);
  const platform::d3d::DrawState state = TestFixture::snapshot().state;
  EXPECT_EQ(state.viewport.Width, reference.viewport.Width);
  EXPECT_EQ(state.viewport.Height, reference.viewport.Height);
  EXPECT_EQ(matrix(state.projection), matrix(reference.projection));
  EXPECT_EQ(matrix(state.view), matrix(reference.view));
  // The end comes late, after the reset has already left the target, and must not disturb the
  // game's projection.
  target.endRenderToTarget();
  EXPECT_EQ(matrix(TestFixture::snapshot().state.projection), matrix(reference.projection));
}

TYPED_TEST(RenderTargets, ATargetsDepthBufferTakesTheFirstFormatTheDeviceAccepts) {
  this->openWindow(true, true);
  const DeviceSnapshot atStart = TestFixture::snapshot();
  {
    // With the first two formats refused, the search has to go on to D24X8.
    d3dSeams().depthFormatsFailing = {D3DFMT_D16, D3DFMT_D15S1};
    typename TestFixture::TargetProbe target;
    ASSERT_TRUE(target.makeRenderTarget(100, 100, true, true, true));
    ASSERT_NE(target.mTargetDepthSurface, nullptr);
    const auto description = TestFixture::describe(target.mTargetDepthSurface);
    EXPECT_EQ(description.Format, D3DFMT_D24X8);
    // The depth buffer follows the texture's edge, 100 raised to 128, and not the asked size;
    // Direct3D 9 wants it at least as large as the render target.
    EXPECT_EQ(description.Width, 128u);
    target.beginRenderToTarget();
    // The target's own depth buffer is bound while it is drawn into, and the window's comes back
    // with the end.
    EXPECT_NE(TestFixture::snapshot().depthStencil, atStart.depthStencil);
    target.endRenderToTarget();
    EXPECT_EQ(TestFixture::snapshot().depthStencil, atStart.depthStencil);
    EXPECT_EQ(TestFixture::snapshot().renderTarget, atStart.renderTarget);

    // Without asking, a target draws with the depth buffer that is bound, or none.
    typename TestFixture::TargetProbe plain;
    ASSERT_TRUE(plain.makeRenderTarget(64, 64, true, true, false));
    EXPECT_EQ(plain.mTargetDepthSurface, nullptr);
    plain.beginRenderToTarget();
    // The renderers differ here: one keeps the window's depth buffer bound under a plain target,
    // the other draws without any.
    EXPECT_EQ(TestFixture::snapshot().depthStencil,
              TypeParam::kTargetKeepsBoundDepth ? atStart.depthStencil : "");
    plain.endRenderToTarget();
  }

  // With all of these refused the target fails as a whole: no texture and no surface may stay
  // behind from the steps that had worked.
  d3dSeams().depthFormatsFailing = {D3DFMT_D16, D3DFMT_D15S1, D3DFMT_D24X8,
                                    D3DFMT_D32, D3DFMT_D24S8, D3DFMT_D24X4S4};
  this->log.clear();
  typename TestFixture::TargetProbe refused;
  EXPECT_FALSE(refused.makeRenderTarget(64, 64, true, true, true));
  EXPECT_EQ(refused.mTextureCount, 0);
  EXPECT_EQ(refused.mTargetSurface, nullptr);
  ASSERT_EQ(this->log.lines().size(), 1u);
  // Searching backwards from position 0 can match at the start alone, so this tests the beginning
  // of the line and leaves the error code after it open.
  EXPECT_EQ(this->log.lines()[0].rfind(
                d3dtest::logged<TypeParam>("CreateDepthStencilSurface returned 0x"), 0),
            0u);
}

TYPED_TEST(RenderTargets, AWindowWithoutDepthBufferMakesTargetsWithoutOne) {
  this->openWindow();
  typename TestFixture::TargetProbe target;
  // The last argument asks for a depth buffer, but the window has none. The target is still made,
  // and the device is not even asked for a depth surface.
  ASSERT_TRUE(target.makeRenderTarget(64, 64, true, true, true));
  EXPECT_EQ(target.mTargetDepthSurface, nullptr);
  EXPECT_TRUE(this->calls("CreateDepthStencilSurface").empty());
}

// Out of video memory ---------------------------------------------------------------------------

template <class Renderer>
class OutOfVideoMemory : public RenderTargets<Renderer> {
 protected:
  using Base = RenderTargets<Renderer>;
  using typename Base::PictureProbe;
  using typename Base::TargetProbe;

  // A picture loaded from a file of its own in the folder.
  std::unique_ptr<PictureProbe> loaded(const std::string& name, std::uint32_t colour) {
    // Sixty-four equal pixels make an 8 x 8 picture, so checking any single pixel tells which file
    // it came from.
    const std::vector<unsigned char> bytes =
        encodePicture(K_IMAGE_PNG, std::vector<std::uint32_t>(64, colour), 8, 8, false);
    // The string is built from a range because the encoded bytes may contain zeros, which would
    // cut short a string made from a pointer.
    const std::string path = folder.write(name, std::string(bytes.begin(), bytes.end()));
    auto picture = std::make_unique<PictureProbe>();
    EXPECT_TRUE(picture->loadPicture(path.c_str(), true, false, 0, 0, nullptr));
    return picture;
  }

  // A target and a picture made from pixels: neither is ever evicted.
  struct Bystanders {
    // Neither has a file to be loaded from again, so evicting one would lose its content.
    TargetProbe target;
    PictureProbe fromPixels;
  };
  static std::unique_ptr<Bystanders> makeBystanders() {
    auto kept = std::make_unique<Bystanders>();
    Base::makeTargets({&kept->target});
    const std::vector<std::uint32_t> pixels = gradientPixels(8, 8);
    EXPECT_TRUE(
        kept->fromPixels.makePictureFromPixels(pixels.data(), 8, 8, true, false, 0, nullptr));
    return kept;
  }

  // Lives as long as the fixture, since an evicted picture is read again from its path in the
  // middle of a test.
  testsupport::TempFolder folder;
};

TYPED_TEST_SUITE(OutOfVideoMemory, d3dtest::Renderers, d3dtest::RendererNames);

TYPED_TEST(OutOfVideoMemory, FileBackedPicturesAreEvictedOldestFirstAndLoadedAgain) {
  // The seam makes this many texture creations fail. Each failure costs one picture, so failures
  // and flushed are equal, and the message has a singular and a plural form.
  struct Case {
    int failures;
    int flushed;
    std::string message;
  };
  const Case cases[] = {
      {1, 1, d3dtest::logged<TypeParam>("render target created after flushing 1 texture")},
      {3, 3, d3dtest::logged<TypeParam>("render target created after flushing 3 textures")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failures);
    this->openWindow();
    const std::unique_ptr<typename TestFixture::Bystanders> kept = TestFixture::makeBystanders();
    std::vector<std::unique_ptr<typename TestFixture::PictureProbe>> files;
    for (int i = 0; i < 4; ++i)
      files.push_back(this->loaded("p" + std::to_string(i) + ".png", rgba(10 * i, 20, 30, 255)));
    // The second file-backed picture was given pixels since: those come back, not the file's.
    const std::vector<std::uint32_t> replaced = gradientPixels(8, 8);
    ASSERT_TRUE(files[1]->makePictureFromPixels(replaced.data(), 8, 8, true, false, 0, nullptr));
    std::vector<std::unique_ptr<typename TestFixture::Held>> before;
    // The references keep the old textures alive, so an evicted picture cannot get its former
    // address back and pass for untouched.
    for (const auto& picture : files)
      before.push_back(std::make_unique<typename TestFixture::Held>(picture->mTextures[0]));
    const HeldTexture pixelTexture(kept->fromPixels.mTextures[0]);
    this->log.clear();

    // An evicted texture may be the one drawing has bound: the binding does not outlive it.
    TestFixture::Module::boundTexture = files[0]->mTextures[0];
    d3dSeams().texturesOutOfVideoMemory = c.failures;
    typename TestFixture::TargetProbe target;
    ASSERT_TRUE(target.makeRenderTarget(64, 64, true, true, false));
    EXPECT_EQ(TestFixture::Module::boundTexture, nullptr);
    EXPECT_NE(target.mTargetSurface, nullptr);
    EXPECT_EQ(this->log.lines(),
              (std::vector<std::string>{
                  d3dtest::logged<TypeParam>(
                      "out of VRAM for render target, size 64x64, pixel format 21, flushing"),
                  c.message}));
    // Exactly the oldest file-backed pictures were made again; the others kept their textures.
    for (int i = 0; i < 4; ++i) {
      ASSERT_NE(files[i]->mTextures[0], nullptr) << i;
      // With one failure only picture 0 has a new texture; with three, pictures 0 to 2 have one
      // and picture 3 keeps its own.
      EXPECT_EQ(files[i]->mTextures[0] == before[i]->get(), i >= c.flushed) << i;
    }
    EXPECT_EQ(kept->fromPixels.mTextures[0], pixelTexture.get());
    EXPECT_FALSE(kept->target.isRenderTargetLost());
    // Picture 0 was written with red 10 * 0, so its file colour has red 0.
    EXPECT_EQ(TestFixture::pixelsOf(files[0]->mTextures[0])[0], rgba(0, 20, 30, 255));
    // With one failure picture 1 was not evicted at all; with three it was made again and must
    // still show the later pixels instead of those in its file.
    EXPECT_EQ(TestFixture::pixelsOf(files[1]->mTextures[0])[9], replaced[9]);
  }
}

TYPED_TEST(OutOfVideoMemory, WithNothingToEvictTheTargetFails) {
  this->openWindow();
  const std::unique_ptr<typename TestFixture::Bystanders> kept = TestFixture::makeBystanders();
  const HeldTexture pixelTexture(kept->fromPixels.mTextures[0]);
  this->log.clear();

  // Far more failures than there are pictures, so no retry can succeed.
  d3dSeams().texturesOutOfVideoMemory = 100;
  typename TestFixture::TargetProbe target;
  // The height of 32 is raised to the minimum of 64, which is why the log speaks of 64x64. Without
  // alpha the format is 23, D3DFMT_R5G6B5, where the test above logs 21, D3DFMT_A8R8G8B8.
  EXPECT_FALSE(target.makeRenderTarget(64, 32, false, false, false));
  EXPECT_EQ(target.mTextureCount, 0);
  // The attempt to flush is logged before the final error, even though there was nothing to evict.
  // The code in the second line is D3DERR_OUTOFVIDEOMEMORY.
  EXPECT_EQ(
      this->log.lines(),
      (std::vector<std::string>{
          d3dtest::logged<TypeParam>("out of VRAM for render target, size "
                                     "64x64, pixel format 23, flushing"),
          d3dtest::logged<TypeParam>("CreateSurface (render target) returned 0x8876017C after "
                                     "flushing managed textures, size 64x64, pixel format 23, "
                                     "ERROR")}));
  EXPECT_EQ(kept->fromPixels.mTextures[0], pixelTexture.get());
  EXPECT_FALSE(kept->target.isRenderTargetLost());
}

// After a failed reset the targets still come back; out of video memory meanwhile, the evicted
// pictures are loaded again at once: a wait for the device from inside the flip would reset it
// under the restore, which holds the new target's texture.
TYPED_TEST(OutOfVideoMemory, PicturesEvictedAfterAFailedResetComeBackWithoutAWait) {
  this->openWindow();
  typename TestFixture::TargetProbe target;
  TestFixture::makeTargets({&target});
  const auto file = this->loaded("p.png", rgba(10, 20, 30, 255));
  // One with a mask, whose green is the alpha.
  const std::vector<unsigned char> maskBytes =
      encodePicture(K_IMAGE_PNG, std::vector<std::uint32_t>(64, rgba(0, 128, 0, 255)), 8, 8, false);
  const std::string maskPath =
      this->folder.write("m.png", std::string(maskBytes.begin(), maskBytes.end()));
  const std::string plainPath = this->folder.path() + "/p.png";
  // This picture depends on two files, and both have to be read again after an eviction.
  typename TestFixture::PictureProbe masked;
  ASSERT_TRUE(masked.loadPictureWithMask(plainPath.c_str(), maskPath.c_str(), true, 0, 0, nullptr));
  this->clearCalls();
  this->log.clear();

  // The script for one flip: the device asks for a reset, that reset fails, and then two texture
  // creations run out of memory. Two failures evict both pictures, the plain one and the masked
  // one.
  d3dSeams().cooperativeScript = {D3DERR_DEVICENOTRESET};
  d3dSeams().resetFailures = {D3DERR_NOTAVAILABLE};
  d3dSeams().texturesOutOfVideoMemory = 2;
  this->window->flipBackBuffer(true);
  // Still one reset: a second would mean that loading a picture had started waiting for the device
  // in the middle of the restore.
  EXPECT_EQ(this->calls("Reset").size(), 1u);
  const auto faults = platform::d3d::recorder::faults();
  // The streamed text is evaluated when the expectation fails, which means the list has a first
  // entry by then.
  EXPECT_TRUE(faults.empty()) << faults.front().text;
  EXPECT_FALSE(this->log.has(d3dtest::logged<TypeParam>("device lost, waiting for reset")));
  EXPECT_TRUE(
      this->log.has(d3dtest::logged<TypeParam>("render target created after flushing 2 textures")));
  EXPECT_NE(target.mTargetSurface, nullptr);
  ASSERT_NE(file->mTextures[0], nullptr);
  ASSERT_NE(masked.mTextures[0], nullptr);
  EXPECT_EQ(TestFixture::pixelsOf(file->mTextures[0])[0], rgba(10, 20, 30, 255));
  EXPECT_EQ(TestFixture::pixelsOf(masked.mTextures[0])[0], rgba(10, 20, 30, 128));

  // The list of failing resets held one entry, so this second attempt succeeds and the device is
  // no longer lost.
  this->window->flipBackBuffer(true);
  EXPECT_FALSE(this->window->isDeviceLost());
  EXPECT_EQ(this->calls("Reset").size(), 2u);
}

// Targets that go or lose their surface -----------------------------------------------------------

TYPED_TEST(RenderTargets, ATargetWithoutItsLevelSurfaceIsNotMade) {
  this->openWindow();
  // The texture itself is created, but its surface cannot be fetched, so the function has to undo
  // a step that had already worked.
  d3dSeams().surfaceLevelFails = true;
  typename TestFixture::TargetProbe target;
  EXPECT_FALSE(target.makeRenderTarget(64, 64, true, true, false));
  EXPECT_EQ(target.mTextureCount, 0);
  EXPECT_EQ(target.mTargetSurface, nullptr);
  // Render targets live in the default pool. A count of zero shows that the texture was released
  // and not merely forgotten.
  EXPECT_EQ(
      platform::d3d::recorder::liveObjects(platform::d3d::ObjectKind::Texture, D3DPOOL_DEFAULT), 0);
  // Beginning a target that was never made must change neither the device nor the stack.
  target.beginRenderToTarget();
  EXPECT_EQ(TestFixture::drawingSurface(), this->backBuffer);
  EXPECT_EQ(TestFixture::stack(), (typename TestFixture::Stack(4, nullptr)));
}

TYPED_TEST(RenderTargets, TheWaitForALostDeviceGivesUpWhenAQuitIsRequested) {
  this->openWindow();
  this->window->markDeviceLost();
  // Making a target waits for a lost device, and nothing in this test brings the device back. The
  // quit request is what lets the call return, and it then reports failure.
  this->window->setQuitRequested(true);
  typename TestFixture::TargetProbe target;
  EXPECT_FALSE(target.makeRenderTarget(64, 64, true, true, false));
  EXPECT_EQ(target.mTextureCount, 0);
  // Taken back so that the fixture closes the window in its ordinary state.
  this->window->setQuitRequested(false);
}

TYPED_TEST(RenderTargets, ATargetThatGoesLeavesTheStack) {
  this->openWindow();
  // Two targets are on the heap so that they can be destroyed in the middle of drawing; c stays
  // until the end of the test.
  auto a = std::make_unique<typename TestFixture::TargetProbe>();
  auto b = std::make_unique<typename TestFixture::TargetProbe>();
  typename TestFixture::TargetProbe c;
  TestFixture::makeTargets({a.get(), b.get(), &c});

  // The interrupted one goes: the end returns to the back buffer.
  a->beginRenderToTarget();
  b->beginRenderToTarget();
  // The stack stores plain addresses, so a destroyed target has to take itself out. Its slot is
  // closed up rather than left as a gap under b.
  a.reset();
  EXPECT_EQ(TestFixture::stack(),
            (typename TestFixture::Stack{b.get(), nullptr, nullptr, nullptr}));
  b->endRenderToTarget();
  EXPECT_EQ(TestFixture::drawingSurface(), this->backBuffer);

  // The one drawn into goes: drawing returns to the one it interrupted.
  c.beginRenderToTarget();
  const std::string surfaceC = TestFixture::drawingSurface();
  b->beginRenderToTarget();
  // Destroying the active target acts like ending it: c is resumed and moves back to slot 0.
  b.reset();
  EXPECT_EQ(TestFixture::drawingSurface(), surfaceC);
  EXPECT_EQ(TestFixture::stack(), (typename TestFixture::Stack{&c, nullptr, nullptr, nullptr}));
  c.endRenderToTarget();
  EXPECT_EQ(TestFixture::drawingSurface(), this->backBuffer);
  EXPECT_TRUE(platform::d3d::recorder::faults().empty());
}

TYPED_TEST(RenderTargets, AnInterruptedTargetFreedMeanwhileIsNotResumed) {
  this->openWindow();
  typename TestFixture::TargetProbe a, b;
  TestFixture::makeTargets({&a, &b});
  a.beginRenderToTarget();
  b.beginRenderToTarget();
  // Unlike a destroyed target, the object itself lives on here; it has merely given up its texture
  // and surface. The end of b must notice that there is nothing left to resume.
  a.freePicture();
  b.endRenderToTarget();
  EXPECT_EQ(TestFixture::drawingSurface(), this->backBuffer);
  EXPECT_EQ(TestFixture::stack(), (typename TestFixture::Stack(4, nullptr)));
  // Freeing counts as a loss, so the owner learns that the content has to be drawn again.
  EXPECT_TRUE(a.isRenderTargetLost());
}

// Pixels ----------------------------------------------------------------------------------------

TYPED_TEST(RenderTargets, ATargetIsClearedToTransparentWhenAskedAndKeptWhenResumed) {
  // Chosen before the window is opened, because opening it creates the device that does the
  // drawing.
  d3dSeams().executor = ExecutorChoice::OpenGl;
  this->openWindow();
  // Opaque red, so that a target wrongly cleared with the window's colour would differ from
  // transparent zero.
  this->window->setClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  typename TestFixture::TargetProbe a, b;
  TestFixture::makeTargets({&a, &b});
  auto* device = this->window->device();

  a.beginRenderToTarget();
  EXPECT_EQ(TestFixture::pixelsOf(a.mTextures[0])[0], 0u);
  // Paints a green directly through the device. If it is still there after b has come and gone,
  // resuming a did not clear it.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
  b.beginRenderToTarget();
  b.endRenderToTarget();
  EXPECT_EQ(TestFixture::pixelsOf(a.mTextures[0])[0], rgba(0, 255, 0, 255));
  a.endRenderToTarget();

  // Asked again, the next begin clears; the window's own clear colour stays.
  a.setRenderTargetFlag();
  a.beginRenderToTarget();
  a.endRenderToTarget();
  EXPECT_EQ(TestFixture::pixelsOf(a.mTextures[0])[0], 0u);
  // The same opaque red as set above, packed as alpha, red, green and blue: clearing targets to
  // zero did not overwrite it.
  EXPECT_EQ(TestFixture::WindowFields::clearColor(*this->window), 0xFFFF0000u);
}

}  // namespace rendertargets
}  // namespace d3d9test
