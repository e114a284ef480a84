// The executor that draws nothing: the runtimes' calls are checked and recorded without a display.
#include <cstring>
#include <memory>
#include <set>

#include "platform/d3d/core/Direct3D.h"
#include "platform/d3d/core/Executor.h"
#include "platform/d3d/core/Formats.h"

namespace platform::d3d {
namespace {

// Stands for the executor's objects; never read as one.
struct NullObject {
  // The height given at creation, from which readTexture works out how many rows to fill.
  int height = 0;
};

class NullExecutor final : public Executor {
 public:
  // Frees whatever was created and not destroyed one by one.
  ~NullExecutor() override { shutDown(); }

  bool setUpBackBuffer(const BackBufferSetup& setup) override {
    mBackBufferHeight = setup.height;
    return true;
  }

  // Emptying the set makes a second call harmless, such as the destructor's after an explicit
  // shutDown.
  void shutDown() override {
    for (NullObject* object : mObjects) delete object;
    mObjects.clear();
  }

  int maxTextureSize() const override { return static_cast<int>(kFixedMaxTextureSize); }

  GlTexture* createTexture(D3DFORMAT, int, int height, int, bool) override {
    // The handle is really a NullObject, so it may only be cast back to that type, as
    // destroyTexture and readTexture do.
    return reinterpret_cast<GlTexture*>(make(height));
  }
  void destroyTexture(GlTexture* texture) override {
    forget(reinterpret_cast<NullObject*>(texture));
  }
  void uploadTexture(GlTexture*, int, const TexelRect&, const void*, int) override {}
  bool readTexture(GlTexture* texture, void* texels, int pitch) override {
    const auto* object = reinterpret_cast<const NullObject*>(texture);
    // Fills whole rows with zeros, padding included, so the caller's buffer must hold pitch times
    // the creation height: 256 x 64 is 16384 bytes.
    std::memset(texels, 0, static_cast<std::size_t>(pitch) * object->height);
    return true;
  }

  GlDepthSurface* createDepthSurface(D3DFORMAT, int, int height) override {
    return reinterpret_cast<GlDepthSurface*>(make(height));
  }
  void destroyDepthSurface(GlDepthSurface* surface) override {
    forget(reinterpret_cast<NullObject*>(surface));
  }

  void setTarget(const TargetBinding&) override {}
  void clear(const D3DRECT*, int, DWORD, D3DCOLOR, float, DWORD) override {}
  void draw(const DrawState&, D3DPRIMITIVETYPE, UINT, const void*, UINT) override {}
  void drawInPlace(const DrawState&, D3DPRIMITIVETYPE, UINT, const void*, UINT) override {}
  void flush() override {}
  bool readBackBuffer(const TexelRect& area, void* texels, int pitch, D3DFORMAT) override {
    // The bottom is exclusive and an empty area is refused. With a height of 480, rows 470 to 480
    // pass and 470 to 481 do not; before setUpBackBuffer the height is 0 and no area passes.
    if (area.top < 0 || area.bottom > mBackBufferHeight || area.top >= area.bottom) return false;
    std::memset(texels, 0, static_cast<std::size_t>(pitch) * (area.bottom - area.top));
    return true;
  }
  void present() override {}
  // Nothing is ever pending, so a query that asks this executor is told at once that the work is
  // done.
  bool finished() override { return true; }

 private:
  NullObject* make(int height) {
    auto* object = new NullObject{height};
    mObjects.insert(object);
    return object;
  }

  void forget(NullObject* object) {
    // Only a pointer still in the set is deleted, so null, or a handle that shutDown has already
    // freed, is ignored.
    if (mObjects.erase(object)) delete object;
  }

  // Owns the objects behind the texture and depth surface handles.
  std::set<NullObject*> mObjects;
  int mBackBufferHeight = 0;
};

}  // namespace

std::unique_ptr<Executor> makeNullExecutor() { return std::make_unique<NullExecutor>(); }

}  // namespace platform::d3d
