// The Direct3D 9 window as the application meets it.
#include "engine/window/KRendererFactory.h"
#include "platform/d3d/D3DSeams.h"
#include "tests/engine/d3d9/D3D9WindowFixture.h"

namespace d3d9test {
namespace {

TEST_F(D3D9Window, WithoutTheLibraryCreationFailsAndLeavesNothing) {
  platform::d3d::setLibrariesOffered(false, false);
  EXPECT_FALSE(create());
  EXPECT_TRUE(log.has("D3D9: couldn't open d3d9.dll, ERROR"));
  EXPECT_EQ(getRendererKind(), KRendererKind::Direct3D9);
}

}  // namespace
}  // namespace d3d9test
