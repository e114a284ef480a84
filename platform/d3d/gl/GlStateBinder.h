// Turns the device's draw state into OpenGL state, sending only what differs from what the last
// draw sent. Fixed function: the projection and modelview stacks, glTexEnv combiners for the two
// stages, OpenGL lighting for the device's lights and material.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>

#include "platform/d3d/core/DrawState.h"
#include "platform/d3d/gl/GlFunctions.h"
#include "platform/d3d/gl/GlObjects.h"
#include "platform/d3d/gl/PixelMapping.h"
#include "platform/d3d/gl/VertexLayout.h"

namespace platform::d3d {

// The target draws go to.
struct TargetShape {
  int width = 0;
  int height = 0;
  bool flipped = false;  // the back buffer
  bool hasDepth = false;
  bool operator==(const TargetShape&) const = default;
};

class GlStateBinder {
 public:
  explicit GlStateBinder(const GlFunctions& gl) : mGl(gl) {}

  // Forgets what was sent: the next apply sends everything. Also sets the state that never
  // changes.
  void invalidate();
  void setTarget(const TargetShape& target);
  const TargetShape& target() const { return mTarget; }

  // Brings OpenGL into the state for drawing vertices of this layout.
  void apply(const DrawState& state, const VertexLayout& layout);
  // Points the client arrays at vertices of the layout last applied; a uniform colour is sent as
  // the current colour instead of an array.
  void pointArrays(const unsigned char* vertices, int stride, const D3DCOLOR* uniformColor);

  // The texture the last apply bound to a unit, for restoring after texture work on unit 0.
  GlTexture* boundTexture(int unit) const { return mUnits[unit].texture; }
  void forgetTexture(const GlTexture* texture);
  // A clear used the scissor, the depth mask and the clear values.
  void clearTouchedState();

 private:
  struct UnitState {
    bool enabled = false;
    GlTexture* texture = nullptr;
    std::array<GLint, 6> combine{};  // rgb op, sources; alpha op, sources
    int texCoordSet = -1;
    bool operator==(const UnitState&) const = default;
  };
  struct Viewport {
    GlRect view;
    GlRect scissor;
    float minZ = 0.0f;
    float maxZ = 1.0f;
    bool operator==(const Viewport&) const = default;
  };

  void applyBlend(const RenderStates& render);
  void applyDepth(const RenderStates& render);
  void applyCull(DWORD cullMode);
  void applyViewport(const D3DVIEWPORT9& viewport, bool pretransformed);
  void applyTransforms(const DrawState& state, bool pretransformed, bool lit);
  void applyLighting(const DrawState& state, const VertexLayout& layout, bool lit);
  void applyStages(const DrawState& state, const VertexLayout& layout);
  void sendLights(const DrawState& state);
  void sendSampler(GlTexture* texture, const StageState& stage);

  const GlFunctions& mGl;
  TargetShape mTarget;
  bool mKnown = false;  // false: nothing below holds

  GLint mBlend = -1;
  GLenum mSource = 0;
  GLenum mDestination = 0;
  GLint mDepthTest = -1;
  GLint mDepthWrite = -1;
  GLint mCull = -1;
  GLint mFrontFace = -1;
  Viewport mViewport;
  bool mViewportKnown = false;

  // Transforms: what the projection and modelview stacks were built from.
  bool mTransformsKnown = false;
  bool mPretransformed = false;
  GlMatrix mProjectionSent{};
  D3DMATRIX mView{};
  D3DMATRIX mWorld{};
  D3DMATRIX mProjection{};
  std::array<LightSlot, kLights> mLights{};
  bool mLightsKnown = false;

  GLint mLit = -1;
  DWORD mAmbient = 0;
  D3DMATERIAL9 mMaterial{};
  GLint mColorMaterial = -1;
  GLint mSpecular = -1;
  bool mMaterialKnown = false;

  std::array<UnitState, kStages> mUnits{};
  bool mUnitsKnown = false;

  // Client arrays: what the last apply decided, and what is switched on.
  VertexLayout mLayout;
  bool mNormals = false;
  GLint mColorArray = -1;
  GLint mNormalArray = -1;
  std::array<GLint, kStages> mTexArray{-1, -1};
};

}  // namespace platform::d3d
