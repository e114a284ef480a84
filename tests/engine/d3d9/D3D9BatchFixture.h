// Direct3D batches on a created window with a 256 x 128 picture, for either renderer: the batch's
// fields opened up, the recorded draws and locks, and the vertices that reached the device's
// buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/D3DWindowTest.h"

namespace d3d9test {

template <class Renderer>
class BatchProbeOf : public Renderer::Batch {
 public:
  using Base = KBatchD3DBase<typename Renderer::Traits>;
  using Base::mBatchVertexCount;
  using Base::mBufferKind;
  using Base::mInBatch;
  using Base::mRingStart;
  using Base::mScreenVertices;
  using Base::mVertexBuffer;
  using Base::mVertexCapacity;
  using Base::mWorldVertices;
  using typename Base::MeshVertex;
  using typename Base::ScreenVertex;
  using typename Base::WorldVertex;

  // count vertices from first as the device's buffer holds them.
  template <class Vertex>
  std::vector<Vertex> uploaded(int first, int count) {
    std::vector<Vertex> out(static_cast<std::size_t>(count));
    void* data = nullptr;
    if (!mVertexBuffer || Renderer::Traits::lockVertexBuffer(mVertexBuffer, &data, 0) != D3D_OK ||
        !data)
      return {};
    std::memcpy(out.data(), static_cast<const Vertex*>(data) + first, sizeof(Vertex) * out.size());
    mVertexBuffer->Unlock();
    return out;
  }
};

template <class Renderer>
class D3DBatchOn : public d3dtest::D3DWindowTest<Renderer> {
 protected:
  using Fixture = d3dtest::D3DWindowTest<Renderer>;
  using Module = D3DModule<typename Renderer::Traits>;
  using BatchProbe = BatchProbeOf<Renderer>;
  using Picture = typename Renderer::Picture;
  static constexpr int kPictureWidth = 256;
  static constexpr int kPictureHeight = 128;

  void SetUp() override {
    Fixture::SetUp();
    if (this->IsSkipped()) return;
    ASSERT_TRUE(this->create());
    picture = std::make_unique<Picture>();
    ASSERT_TRUE(picture->makePictureFromPixels(mPixels.data(), kPictureWidth, kPictureHeight, true,
                                               true, 0, nullptr));
    Fixture::clearCalls();
    this->log.clear();
  }

  void TearDown() override {
    batches.clear();
    picture.reset();
    Fixture::TearDown();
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
    for (const auto& call : Fixture::calls(method)) out.push_back(call.arguments);
    return out;
  }

  std::unique_ptr<Picture> picture;
  std::vector<std::unique_ptr<BatchProbe>> batches;

 private:
  std::vector<std::uint32_t> mPixels =
      std::vector<std::uint32_t>(kPictureWidth * kPictureHeight, 0xFF808080u);
};

}  // namespace d3d9test
