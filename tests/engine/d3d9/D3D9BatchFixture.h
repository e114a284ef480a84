// Direct3D 9 batches on a created window with a 256 x 128 picture: the batch's fields opened up,
// the recorded draws and locks, and the vertices that reached the device's buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/d3d9/KBatchD3D9.h"
#include "engine/d3d9/KGraphicD3D9.h"
#include "tests/engine/d3d9/D3D9WindowFixture.h"

namespace d3d9test {

class BatchProbe : public KBatchD3D9 {
 public:
  using KBatchD3DBase::mBatchVertexCount;
  using KBatchD3DBase::mBufferKind;
  using KBatchD3DBase::MeshVertex;
  using KBatchD3DBase::mInBatch;
  using KBatchD3DBase::mRingStart;
  using KBatchD3DBase::mScreenVertices;
  using KBatchD3DBase::mVertexBuffer;
  using KBatchD3DBase::mVertexCapacity;
  using KBatchD3DBase::mWorldVertices;
  using KBatchD3DBase::ScreenVertex;
  using KBatchD3DBase::WorldVertex;

  // count vertices from first as the device's buffer holds them.
  template <class Vertex>
  std::vector<Vertex> uploaded(int first, int count) {
    std::vector<Vertex> out(static_cast<std::size_t>(count));
    void* data = nullptr;
    if (!mVertexBuffer || mVertexBuffer->Lock(0, 0, &data, 0) != D3D_OK) return {};
    std::memcpy(out.data(), static_cast<const Vertex*>(data) + first, sizeof(Vertex) * out.size());
    mVertexBuffer->Unlock();
    return out;
  }
};

class D3D9Batch : public D3D9Window {
 protected:
  static constexpr int kPictureWidth = 256;
  static constexpr int kPictureHeight = 128;

  void SetUp() override {
    D3D9Window::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(create());
    picture = std::make_unique<KGraphicD3D9>();
    ASSERT_TRUE(picture->makePictureFromPixels(mPixels.data(), kPictureWidth, kPictureHeight, true,
                                               true, 0, nullptr));
    clearCalls();
    log.clear();
  }

  void TearDown() override {
    batches.clear();
    picture.reset();
    D3D9Window::TearDown();
  }

  // A batch allocated with vertexCount vertices of a kind; it lives until the test ends.
  BatchProbe& makeBatch(int vertexCount, int kind) {
    batches.push_back(std::make_unique<BatchProbe>());
    EXPECT_TRUE(batches.back()->allocateBuffer(vertexCount, kind));
    return *batches.back();
  }

  // The arguments of every recorded call of a method, in order.
  static std::vector<std::vector<std::string>> argumentsOf(const std::string& method) {
    std::vector<std::vector<std::string>> out;
    for (const auto& call : calls(method)) out.push_back(call.arguments);
    return out;
  }

  std::unique_ptr<KGraphicD3D9> picture;
  std::vector<std::unique_ptr<BatchProbe>> batches;

 private:
  std::vector<std::uint32_t> mPixels =
      std::vector<std::uint32_t>(kPictureWidth * kPictureHeight, 0xFF808080u);
};

}  // namespace d3d9test
