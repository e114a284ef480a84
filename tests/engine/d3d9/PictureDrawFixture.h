// Drawing with Direct3D pictures on a created window, for either renderer: pictures made from
// pixels (whole or in the pieces a test lays out), and the recorded draws read back as numbers.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/D3DSeams.h"
#include "tests/support/D3DWindowTest.h"

namespace d3d9test::picturedraw {

template <class Renderer>
class DrawnPictureOf : public Renderer::Picture {
 public:
  using Base = KGraphicD3DBase<typename Renderer::Traits>;
  using Base::getPixels;
  using Base::mAddressMode;
  using Base::mBlitColor;
  using Base::mDstBlend;
  using Base::mFilterMode;
  using Base::mPieceCount;
  using Base::mSrcBlend;
  using Base::mTextures;
};

// The numbers of each vertex of a recorded DrawPrimitiveUP: position, colour, texture coordinates.
using Vertex = std::vector<double>;
std::vector<Vertex> verticesOf(const platform::d3d::RecordedCall& draw);
// The 16 values of a recorded SetTransform.
std::vector<double> matrixOf(const platform::d3d::RecordedCall& transform);

// A piece of a laid-out picture: its rectangle, its texture and where it lies there.
spliceRecord piece(float x1, float y1, float x2, float y2, std::int32_t texture, float u = 0,
                   float v = 0);

template <class Renderer>
class PictureDrawOn : public d3dtest::D3DWindowTest<Renderer> {
 protected:
  using Module = D3DModule<typename Renderer::Traits>;
  using DrawnPicture = DrawnPictureOf<Renderer>;
  using Fixture = d3dtest::D3DWindowTest<Renderer>;

  // A windowed 1024 x 768 window, nothing recorded yet.
  void open() {
    // Textures of any shape, as the pieces are laid out.
    D3DCAPS9 caps{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.MaxTextureWidth = caps.MaxTextureHeight = 8192;
    caps.VertexProcessingCaps = 1;
    platform::d3d::d3dSeams().caps = caps;
    ASSERT_TRUE(this->create());
    Fixture::clearCalls();
    this->log.clear();
  }
  // width x height opaque pixels of one colour, whole or in the given pieces.
  static void make(DrawnPicture& picture, std::int32_t width, std::int32_t height,
                   std::uint32_t pixel = 0xFFFFFFFF, std::vector<spliceRecord> pieces = {}) {
    make(picture, width, height,
         std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, pixel),
         std::move(pieces));
  }
  // The same from the given engine pixels.
  static void make(DrawnPicture& picture, std::int32_t width, std::int32_t height,
                   const std::vector<std::uint32_t>& pixels,
                   std::vector<spliceRecord> pieces = {}) {
    if (!pieces.empty()) pieces.push_back({});
    ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), width, height, true, true,
                                              pieces.empty() ? 0 : 1,
                                              pieces.empty() ? nullptr : pieces.data()));
    Fixture::clearCalls();
  }
  // The vertices of every recorded draw, in order.
  static std::vector<std::vector<Vertex>> draws() {
    std::vector<std::vector<Vertex>> found;
    for (const platform::d3d::RecordedCall& call : Fixture::calls("DrawPrimitiveUP"))
      found.push_back(verticesOf(call));
    return found;
  }
  // How many calls of a method were recorded.
  static std::size_t count(const std::string& method) { return Fixture::calls(method).size(); }
};

// The Direct3D 9 picture alone, for tables of its own.
using Module = D3DModule<Direct3D9Traits>;
using DrawnPicture = DrawnPictureOf<d3dtest::Direct3D9Renderer>;
class PictureDraw : public PictureDrawOn<d3dtest::Direct3D9Renderer> {};

}  // namespace d3d9test::picturedraw
