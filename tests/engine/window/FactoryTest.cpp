// The renderer factories, and the Direct3D classes' lists.
#include <gtest/gtest.h>

#include <memory>

#include "engine/d3d8/KBatchD3D.h"
#include "engine/d3d8/KGraphicD3D.h"
#include "engine/d3d8/KWindowD3D.h"
#include "engine/d3d9/KBatchD3D9.h"
#include "engine/d3d9/KGraphicD3D9.h"
#include "engine/d3d9/KWindowD3D9.h"
#include "engine/graphics/KBatch.h"
#include "engine/graphics/KGraphic.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindow.h"
#include "platform/d3d/D3DSeams.h"

namespace {

TEST(RendererFactory, NothingIsMadeBeforeTheFirstWindow) {
  // CTest runs every test in a fresh process; run together, an earlier test made a window.
  if (getRendererKind() != KRendererKind::None) GTEST_SKIP() << "a window was made already";
  EXPECT_EQ(createKGraphic(), nullptr);
  EXPECT_EQ(createKBatch(), nullptr);
}

// Creating a window also sets the process-wide renderer kind, and the picture and batch factories
// follow that kind. Kind 3 gives the Direct3D 9 classes and kind 0 the Direct3D 8 ones.
TEST(RendererFactory, KindChoosesTheClasses) {
  std::unique_ptr<KWindow> window(createKWindow(3, false));
  EXPECT_NE(dynamic_cast<KWindowD3D9*>(window.get()), nullptr);
  EXPECT_EQ(getRendererKind(), KRendererKind::Direct3D9);
  std::unique_ptr<KGraphic> picture(createKGraphic());
  std::unique_ptr<KBatch> batch(createKBatch());
  EXPECT_NE(dynamic_cast<KGraphicD3D9*>(picture.get()), nullptr);
  EXPECT_NE(dynamic_cast<KBatchD3D9*>(batch.get()), nullptr);

  // The new window is made before reset deletes the old one, so the two exist together for a
  // moment, and the Direct3D 9 picture and batch outlive the change of kind.
  window.reset(createKWindow(0, false));
  EXPECT_NE(dynamic_cast<KWindowD3D*>(window.get()), nullptr);
  EXPECT_EQ(getRendererKind(), KRendererKind::Direct3D8);
  picture.reset(createKGraphic());
  batch.reset(createKBatch());
  EXPECT_NE(dynamic_cast<KGraphicD3D*>(picture.get()), nullptr);
  EXPECT_NE(dynamic_cast<KBatchD3D*>(batch.get()), nullptr);
}

TEST(RendererFactory, UnknownKindGivesNoneAndKeepsTheKind) {
  std::unique_ptr<KWindow> window(createKWindow(3, false));
  // The refused numbers lie below, between and above the known kinds 0, 1 and 3. A refusal must
  // leave the kind alone, or the next picture would come from the wrong renderer.
  for (int kind : {2, -1, 4, 100}) {
    EXPECT_EQ(createKWindow(kind, false), nullptr) << kind;
    EXPECT_EQ(getRendererKind(), KRendererKind::Direct3D9) << kind;
  }
  std::unique_ptr<KGraphic> picture(createKGraphic());
  EXPECT_NE(dynamic_cast<KGraphicD3D9*>(picture.get()), nullptr);
}

// The application tries Direct3D 9, Direct3D 8, then OpenGL: on a machine without the Direct3D
// runtimes the first two fail to make their game window.
TEST(RendererFactory, DirectThreeDWindowsFailWithoutTheirRuntime) {
  platform::d3d::setLibrariesOffered(false, false);
  for (int kind : {3, 0}) {
    std::unique_ptr<KWindow> window(createKWindow(kind, false));
    // The window object is made even without the runtime; the failure shows only when the game
    // window is created.
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->createGameWindow(1024, 768, 32, true, "Vantorel", 0)) << kind;
  }
  platform::d3d::resetSeams();
  // Deleting the window doesn't reset the kind, which is why it can be checked afterwards.
  delete createKWindow(1, false);
  EXPECT_EQ(getRendererKind(), KRendererKind::OpenGL);
}

template <class T>
void expectListed() {
  // Each class has a list of its own. Counts are compared with the starting value because other
  // objects may already be listed, and the inner scope destroys both objects before the last
  // check.
  auto& list = KList<T>::instance();
  const int before = list.getCount();
  {
    T first;
    T second;
    EXPECT_EQ(list.getCount(), before + 2);
    EXPECT_EQ(list.getLast(), &second);
  }
  EXPECT_EQ(list.getCount(), before);
}

TEST(DirectThreeDClasses, PicturesAndBatchesJoinTheirLists) {
  expectListed<KGraphicD3D9>();
  expectListed<KGraphicD3D>();
  expectListed<KBatchD3D9>();
  expectListed<KBatchD3D>();
}

}  // namespace
