// The DirectDraw stand-in's video-memory query.
#include <gtest/gtest.h>

#include "platform/ddraw/DDraw.h"

namespace {

TEST(DirectDraw, VideoMemoryWithoutARendererIsTheFixedFigure) {
  void* object = nullptr;
  ASSERT_EQ(DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr), DD_OK);
  auto* directDraw = static_cast<IDirectDraw7*>(object);
  DDSCAPS2 caps{};
  caps.dwCaps = DDSCAPS_VIDEOMEMORY;
  DWORD total = 0;
  DWORD free = 0;
  EXPECT_EQ(directDraw->GetAvailableVidMem(&caps, &total, &free), DD_OK);
  EXPECT_EQ(total, platform::kFallbackVideoMemory);
  EXPECT_EQ(free, total);
  caps.dwCaps = 0;
  EXPECT_NE(directDraw->GetAvailableVidMem(&caps, &total, &free), DD_OK);
  EXPECT_NE(directDraw->GetAvailableVidMem(nullptr, &total, &free), DD_OK);
  directDraw->Release();
}

TEST(DirectDraw, OnlyTheSeventhInterfaceIsMade) {
  GUID other = IID_IDirectDraw7;
  other.Data1 ^= 1;
  void* object = reinterpret_cast<void*>(1);
  EXPECT_NE(DirectDrawCreateEx(nullptr, &object, other, nullptr), DD_OK);
  EXPECT_EQ(object, nullptr);
  EXPECT_NE(DirectDrawCreateEx(nullptr, nullptr, IID_IDirectDraw7, nullptr), DD_OK);
}

}  // namespace
