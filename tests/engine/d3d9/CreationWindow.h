// The Direct3D 9 window with what its creation decides open to the creation and format tests.
#pragma once

#include <memory>

#include "engine/d3d9/KWindowD3D9.h"

namespace d3d9test {

class CreationWindow : public KWindowD3D9 {
 public:
  using KWindow::mTitle;
  using KWindowD3D9::KWindowD3D9;
  using KWindowD3DBase::applyDefaultRenderStates;
  using KWindowD3DBase::chooseBackBufferFormat;
  using KWindowD3DBase::chooseDepthStencilFormat;
  using KWindowD3DBase::mAspectCorrected;
  using KWindowD3DBase::mAspectScale;
  using KWindowD3DBase::mDevice;
  using KWindowD3DBase::mLeftFrame;
  using KWindowD3DBase::mOffsetX;
  using KWindowD3DBase::mOffsetY;
  using KWindowD3DBase::mRequestedDepth;
  using KWindowD3DBase::mRightFrame;
};

// Made after the factory has chosen Direct3D 9 for the pictures; the owner keeps it.
CreationWindow& makeCreationWindow(std::unique_ptr<KWindowD3D9>& owner, bool depthBuffer);

}  // namespace d3d9test
