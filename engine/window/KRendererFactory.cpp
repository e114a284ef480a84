/*
 * Creates the window, picture and batch classes of the chosen renderer. Two function-local statics
 * hold the shared state: the renderer kind, which createKWindow writes, and a pair of override
 * functions. The picture and batch factories try their override first and then switch on the kind;
 * windows have no override.
 */
#include "engine/window/KRendererFactory.h"

#include "engine/d3d8/KBatchD3D.h"
#include "engine/d3d8/KGraphicD3D.h"
#include "engine/d3d8/KWindowD3D.h"
#include "engine/d3d9/KBatchD3D9.h"
#include "engine/d3d9/KGraphicD3D9.h"
#include "engine/d3d9/KWindowD3D9.h"
#include "engine/gl/KBatchGL.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/gl/KWindowGL.h"

namespace {

KRendererKind& rendererKind() {
  static KRendererKind kind = KRendererKind::None;
  return kind;
}

// The cast in createKWindow relies on this check: it refuses 2, which lies in a gap of the enum,
// and also -1, the value of None.
bool isKnownKind(std::int32_t kind) {
  return kind == static_cast<std::int32_t>(KRendererKind::Direct3D8) ||
         kind == static_cast<std::int32_t>(KRendererKind::OpenGL) ||
         kind == static_cast<std::int32_t>(KRendererKind::Direct3D9);
}

// Each pointer counts by itself: with one null, that factory still uses the renderer's own class.
struct FactoryOverride {
  KGraphic* (*makeGraphic)() = nullptr;
  KBatch* (*makeBatch)() = nullptr;
};

FactoryOverride& factoryOverride() {
  static FactoryOverride hooks;
  return hooks;
}

}  // namespace

void setRendererFactoryOverride(KGraphic* (*makeGraphic)(), KBatch* (*makeBatch)()) {
  factoryOverride() = {makeGraphic, makeBatch};
}

KRendererKind getRendererKind() { return rendererKind(); }

KWindow* createKWindow(std::int32_t kind, bool wantsDepthBuffer) {
  if (!isKnownKind(kind)) return nullptr;
  // Stored before the window is constructed, so code its constructor runs already reads the new
  // kind.
  rendererKind() = static_cast<KRendererKind>(kind);
  switch (rendererKind()) {
    case KRendererKind::Direct3D8:
      return new KWindowD3D(wantsDepthBuffer);
    case KRendererKind::Direct3D9:
      return new KWindowD3D9(wantsDepthBuffer);
    case KRendererKind::OpenGL:
      return new KWindowGL(wantsDepthBuffer);
    case KRendererKind::None:
      break;
  }
  return nullptr;
}

KGraphic* createKGraphic() {
  // Tested before the kind, so an override works even when no window has been made.
  if (factoryOverride().makeGraphic) return factoryOverride().makeGraphic();
  switch (rendererKind()) {
    case KRendererKind::Direct3D8:
      return new KGraphicD3D;
    case KRendererKind::Direct3D9:
      return new KGraphicD3D9;
    case KRendererKind::OpenGL:
      return new KGraphicGL;
    case KRendererKind::None:
      break;
  }
  return nullptr;
}

KBatch* createKBatch() {
  if (factoryOverride().makeBatch) return factoryOverride().makeBatch();
  switch (rendererKind()) {
    case KRendererKind::Direct3D8:
      return new KBatchD3D;
    case KRendererKind::Direct3D9:
      return new KBatchD3D9;
    case KRendererKind::OpenGL:
      return new KBatchGL;
    case KRendererKind::None:
      break;
  }
  return nullptr;
}
