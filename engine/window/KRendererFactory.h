// The renderer kind and the factories of windows, pictures and batches. The kind is chosen once,
// by createKWindow; pictures and batches must be made after the window, since their factories
// read it. The caller owns what a factory returns and destroys it through its virtual destructor.
#pragma once

#include <cstdint>

class KWindow;
class KGraphic;
class KBatch;

enum class KRendererKind : std::int32_t {
  None = -1,  // no window made yet
  Direct3D8 = 0,
  OpenGL = 1,
  Direct3D9 = 3,
};

KRendererKind getRendererKind();

// Stores the kind (0, 1 or 3) and makes a window of it; any other kind gives none and keeps the
// kind as it was.
KWindow* createKWindow(std::int32_t kind, bool wantsDepthBuffer);
// A picture or batch of the current kind; none before the first window.
KGraphic* createKGraphic();
KBatch* createKBatch();

// For tests that draw without a device: while set, createKGraphic and createKBatch return what
// these make, whatever the kind; none restores the renderer's own factories.
void setRendererFactoryOverride(KGraphic* (*makeGraphic)(), KBatch* (*makeBatch)());
