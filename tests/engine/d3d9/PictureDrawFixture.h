// Drawing with Direct3D 9 pictures on a created window: pictures made from pixels (whole or in the
// pieces a test lays out), and the recorded draws read back as numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/d3d9/KGraphicD3D9.h"
#include "platform/d3d/D3DRecorder.h"
#include "tests/engine/d3d9/D3D9WindowFixture.h"

namespace d3d9test::picturedraw {

using Module = D3DModule<Direct3D9Traits>;

class DrawnPicture : public KGraphicD3D9 {
 public:
  using KGraphicD3DBase::getPixels;
  using KGraphicD3DBase::mAddressMode;
  using KGraphicD3DBase::mBlitColor;
  using KGraphicD3DBase::mDstBlend;
  using KGraphicD3DBase::mFilterMode;
  using KGraphicD3DBase::mPieceCount;
  using KGraphicD3DBase::mSrcBlend;
  using KGraphicD3DBase::mTextures;
};

// The numbers of each vertex of a recorded DrawPrimitiveUP: position, colour, texture coordinates.
using Vertex = std::vector<double>;
std::vector<Vertex> verticesOf(const platform::d3d::RecordedCall& draw);
// The 16 values of a recorded SetTransform.
std::vector<double> matrixOf(const platform::d3d::RecordedCall& transform);

// A piece of a laid-out picture: its rectangle, its texture and where it lies there.
spliceRecord piece(float x1, float y1, float x2, float y2, std::int32_t texture, float u = 0,
                   float v = 0);

class PictureDraw : public D3D9Window {
 protected:
  // A windowed 1024 x 768 window, nothing recorded yet.
  void open();
  // width x height opaque pixels of one colour, whole or in the given pieces.
  static void make(DrawnPicture& picture, std::int32_t width, std::int32_t height,
                   std::uint32_t pixel = 0xFFFFFFFF, std::vector<spliceRecord> pieces = {});
  // The same from the given engine pixels.
  static void make(DrawnPicture& picture, std::int32_t width, std::int32_t height,
                   const std::vector<std::uint32_t>& pixels, std::vector<spliceRecord> pieces = {});
  // The vertices of every recorded draw, in order.
  static std::vector<std::vector<Vertex>> draws();
  // How many calls of a method were recorded.
  static std::size_t count(const std::string& method);
};

}  // namespace d3d9test::picturedraw
