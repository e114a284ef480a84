/*
 * Turns a Direct3D draw state into fixed-function OpenGL calls and leaves out those that would
 * repeat what was last sent. apply() compares each group of states with its remembered copy, sends
 * the differences and keeps the layout; pointArrays() then uses that layout and the texture units,
 * so it has to follow apply(). Remembered values of -1 and the cleared known flags mean that a
 * state must be sent again. Code that changes OpenGL state elsewhere has to report it through
 * invalidate(), setTarget(), clearTouchedState() or forgetTexture(), or the copies go stale.
 */
#include "platform/d3d/gl/GlStateBinder.h"

#include <algorithm>
#include <cstring>

namespace platform::d3d {
namespace {

GLenum blendFactor(DWORD blend) {
  switch (blend) {
    case D3DBLEND_ZERO:
      return GL_ZERO;
    case D3DBLEND_SRCCOLOR:
      return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
      return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
      return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
      return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
      return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
      return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
      return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
      return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
      return GL_SRC_ALPHA_SATURATE;
    // D3DBLEND_ONE arrives here, as does any factor without a case.
    default:
      return GL_ONE;
  }
}

GLint combineSource(DWORD argument) {
  switch (argument) {
    case D3DTA_TEXTURE:
      return GL_TEXTURE;
    case D3DTA_DIFFUSE:
      return GL_PRIMARY_COLOR;
    // On unit 0 GL_PREVIOUS is the primary colour, just as Direct3D's current colour is the
    // diffuse one in stage 0.
    default:
      return GL_PREVIOUS;
  }
}

// Operation, first and second source of one combiner half; a disabled alpha op passes on.
void combineOf(DWORD op, DWORD arg1, DWORD arg2, GLint* out) {
  switch (op) {
    case D3DTOP_MODULATE:
      out[0] = GL_MODULATE, out[1] = combineSource(arg1), out[2] = combineSource(arg2);
      return;
    case D3DTOP_SELECTARG1:
      // GL_REPLACE reads the first source only. Repeating it in the second place keeps a change of
      // the unused argument from looking like a new combiner in applyStages().
      out[0] = GL_REPLACE, out[1] = out[2] = combineSource(arg1);
      return;
    case D3DTOP_SELECTARG2:
      out[0] = GL_REPLACE, out[1] = out[2] = combineSource(arg2);
      return;
    default:
      out[0] = GL_REPLACE, out[1] = out[2] = GL_PREVIOUS;
      return;
  }
}

// OpenGL joins the filter within a level and the one between levels in a single value: linear min
// with point mip gives GL_LINEAR_MIPMAP_NEAREST. Without a mip filter only level 0 is sampled.
GLint minificationFilter(const StageState& stage) {
  const bool linear = stage.minFilter == D3DTEXF_LINEAR;
  switch (stage.mipFilter) {
    case D3DTEXF_POINT:
      return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case D3DTEXF_LINEAR:
      return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    default:
      return linear ? GL_LINEAR : GL_NEAREST;
  }
}

GLint wrapMode(DWORD address) {
  switch (address) {
    case D3DTADDRESS_MIRROR:
      return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
      return GL_CLAMP_TO_EDGE;
    default:
      return GL_REPEAT;
  }
}

SamplerParameters samplerFor(const StageState& stage) {
  SamplerParameters want;
  want.magFilter = stage.magFilter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
  want.minFilter = minificationFilter(stage);
  want.wrapS = wrapMode(stage.addressU);
  want.wrapT = wrapMode(stage.addressV);
  return want;
}

// Direct3D packs alpha, red, green, blue from the top byte down; OpenGL takes red first.
// 0xFF804000 becomes about (0.50, 0.25, 0, 1).
void colorOf(D3DCOLOR color, GLfloat* out) {
  out[0] = static_cast<GLfloat>((color >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<GLfloat>((color >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<GLfloat>(color & 0xFF) / 255.0f;
  out[3] = static_cast<GLfloat>(color >> 24) / 255.0f;
}

// A comparison of bytes, not of numbers: 0.0 and -0.0 count as different, which costs no more than
// a repeated send.
bool sameMatrix(const D3DMATRIX& a, const D3DMATRIX& b) {
  return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

bool sameLights(const std::array<LightSlot, kLights>& a, const std::array<LightSlot, kLights>& b) {
  for (int i = 0; i < kLights; ++i) {
    if (a[i].set != b[i].set || a[i].enabled != b[i].enabled) return false;
    if (std::memcmp(&a[i].light, &b[i].light, sizeof(D3DLIGHT9)) != 0) return false;
  }
  return true;
}

void sendColor(GLenum light, GLenum name, const D3DCOLORVALUE& c) {
  const GLfloat value[4] = {c.r, c.g, c.b, c.a};
  glLightfv(light, name, value);
}

void sendMaterial(GLenum name, const D3DCOLORVALUE& c) {
  const GLfloat value[4] = {c.r, c.g, c.b, c.a};
  glMaterialfv(GL_FRONT_AND_BACK, name, value);
}

void setEnabled(GLenum capability, bool on) {
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
}

// The remembered value starts at -1, equal to neither on nor off, so the first call after
// invalidate() always reaches OpenGL.
void setClientArray(GLenum array, bool on, GLint& sent) {
  if (sent == static_cast<GLint>(on)) return;
  if (on)
    glEnableClientState(array);
  else
    glDisableClientState(array);
  sent = on;
}

}  // namespace

// Forgets what was sent and puts OpenGL into the base state the other methods build on. It calls
// through mGl, so the entry points must be loaded and the context current.
void GlStateBinder::invalidate() {
  mKnown = false;
  mBlend = mDepthTest = mDepthWrite = mCull = mFrontFace = -1;
  mViewportKnown = mTransformsKnown = mLightsKnown = mMaterialKnown = mUnitsKnown = false;
  mLit = mColorMaterial = mSpecular = -1;
  mColorArray = mNormalArray = -1;
  mTexArray = {-1, -1};
  mUnits = {};
  // The states from here to the pixel alignments are set nowhere else in the binder and are not
  // compared later. Code that changes one has to put it back or call invalidate().
  glEnable(GL_SCISSOR_TEST);
  glDepthFunc(GL_LEQUAL);
  glShadeModel(GL_SMOOTH);
  glDisable(GL_ALPHA_TEST);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
  glEnableClientState(GL_VERTEX_ARRAY);
  // Rows are read without padding. With OpenGL's default alignment of 4, a row of five 3-byte
  // texels would be stepped over as 16 bytes instead of 15.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Counting down leaves unit 0 active, which is the unit applyStages() also returns to.
  for (int unit = kStages - 1; unit >= 0; --unit) {
    mGl.activeTexture(GL_TEXTURE0 + unit);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  }
  mKnown = true;
}

// Viewport, projection, culling and depth test are worked out from the target's size, orientation
// or depth buffer, so a new target makes their remembered values useless even if the draw state
// stays the same.
void GlStateBinder::setTarget(const TargetShape& target) {
  mTarget = target;
  mViewportKnown = false;
  mTransformsKnown = false;
  mCull = mFrontFace = mDepthTest = -1;
}

// Makes the next apply() send viewport, scissor, depth range and depth mask again. Scissor and
// depth mask also limit what glClear writes, so a clear may have to change them.
void GlStateBinder::clearTouchedState() {
  mViewportKnown = false;
  mDepthWrite = -1;
}

// Units are compared by pointer. A new texture could be given the address of a destroyed one and
// pass for it, so the pointer is dropped and all units are sent again.
void GlStateBinder::forgetTexture(const GlTexture* texture) {
  for (UnitState& unit : mUnits)
    if (unit.texture == texture) {
      unit.texture = nullptr;
      mUnitsKnown = false;
    }
}

void GlStateBinder::apply(const DrawState& state, const VertexLayout& layout) {
  if (!mKnown) invalidate();
  // Pre-transformed vertices already carry their final colour, so they are not lit whatever the
  // render state says.
  const bool lit = state.render.lighting != FALSE && !layout.pretransformed;
  applyBlend(state.render);
  applyDepth(state.render);
  applyCull(state.render.cullMode);
  applyViewport(state.viewport, layout.pretransformed);
  applyLighting(state, layout, lit);
  applyTransforms(state, layout.pretransformed, lit);
  applyStages(state, layout);
  // pointArrays() reads these two. Normals are passed on for lit draws only, since nothing else
  // uses them.
  mLayout = layout;
  mNormals = lit && layout.normalOffset >= 0;
}

void GlStateBinder::applyBlend(const RenderStates& render) {
  const GLint on = render.alphaBlendEnable != FALSE;
  if (on != mBlend) {
    setEnabled(GL_BLEND, on);
    mBlend = on;
  }
  // The factors have no effect while blending is off, so a change to them waits until it is on
  // again.
  if (!on) return;
  const GLenum source = blendFactor(render.srcBlend);
  const GLenum destination = blendFactor(render.destBlend);
  if (source != mSource || destination != mDestination) {
    glBlendFunc(source, destination);
    mSource = source;
    mDestination = destination;
  }
}

void GlStateBinder::applyDepth(const RenderStates& render) {
  // A target without a depth buffer turns the test off, whatever the render state asks for.
  const GLint test = render.zEnable != D3DZB_FALSE && mTarget.hasDepth;
  const GLint write = render.zWriteEnable != FALSE;
  if (test != mDepthTest) {
    setEnabled(GL_DEPTH_TEST, test);
    mDepthTest = test;
  }
  if (write != mDepthWrite) {
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    mDepthWrite = write;
  }
}

// Direct3D's front faces are clockwise on the screen. The back buffer is shown as it is drawn;
// a render target is drawn upside down in OpenGL's terms, which turns the winding over.
void GlStateBinder::applyCull(DWORD cullMode) {
  // 0 stands for no culling and differs from -1, which means not known.
  GLint cull = 0;
  if (cullMode == D3DCULL_CCW) cull = GL_BACK;
  if (cullMode == D3DCULL_CW) cull = GL_FRONT;
  if (cull != mCull) {
    setEnabled(GL_CULL_FACE, cull != 0);
    if (cull) glCullFace(static_cast<GLenum>(cull));
    mCull = cull;
  }
  const GLint front = mTarget.flipped ? GL_CW : GL_CCW;
  if (cull && front != mFrontFace) {
    glFrontFace(static_cast<GLenum>(front));
    mFrontFace = front;
  }
}

void GlStateBinder::applyViewport(const D3DVIEWPORT9& viewport, bool pretransformed) {
  Viewport want;
  want.scissor = glRectOf(static_cast<int>(viewport.X), static_cast<int>(viewport.Y),
                          static_cast<int>(viewport.Width), static_cast<int>(viewport.Height),
                          mTarget.height, mTarget.flipped);
  // Pre-transformed positions are pixels of the whole target, so the view covers all of it and the
  // Direct3D viewport only clips, through the scissor. Other vertices are mapped into the viewport
  // itself.
  if (pretransformed) {
    want.view = {0, 0, mTarget.width, mTarget.height};
  } else {
    want.view = want.scissor;
    want.minZ = viewport.MinZ;
    want.maxZ = viewport.MaxZ;
  }
  if (mViewportKnown && want == mViewport) return;
  glViewport(want.view.x, want.view.y, want.view.width, want.view.height);
  glScissor(want.scissor.x, want.scissor.y, want.scissor.width, want.scissor.height);
  glDepthRange(want.minZ, want.maxZ);
  mViewport = want;
  mViewportKnown = true;
}

void GlStateBinder::applyTransforms(const DrawState& state, bool pretransformed, bool lit) {
  // The last step from Direct3D's clip space, or from pixels, to OpenGL's clip space. The lower
  // bound of 1 keeps a viewport of size 0 from being passed on as 0.
  const GlMatrix correction =
      pretransformed ? screenProjection(static_cast<float>(mTarget.width),
                                        static_cast<float>(mTarget.height), mTarget.flipped)
                     : clipCorrection(static_cast<float>(std::max<DWORD>(state.viewport.Width, 1)),
                                      static_cast<float>(std::max<DWORD>(state.viewport.Height, 1)),
                                      mTarget.flipped);
  // Pre-transformed draws replace both matrices, so a change between the two kinds of vertices
  // makes the remembered matrices count as unknown.
  const bool known = mTransformsKnown && pretransformed == mPretransformed;
  if (!known || correction != mProjectionSent ||
      (!pretransformed && !sameMatrix(state.projection, mProjection))) {
    glMatrixMode(GL_PROJECTION);
    // OpenGL multiplies new matrices on the right, so a vertex meets the projection first and the
    // correction after it.
    glLoadMatrixf(correction.data());
    // Direct3D's row-vector matrices read column-major are OpenGL's column-vector ones.
    if (!pretransformed) glMultMatrixf(&state.projection.m[0][0]);
    // The loads below rely on model-view being the current matrix mode, so it has to be restored
    // here.
    glMatrixMode(GL_MODELVIEW);
    mProjectionSent = correction;
    mProjection = state.projection;
  }
  const bool viewChanged = !known || !sameMatrix(state.view, mView);
  // OpenGL transforms a light's position by the model-view matrix at the time it is sent. A
  // changed view therefore makes the lights due even if the lights themselves are the same.
  const bool lightsDue =
      lit && (!mLightsKnown || viewChanged || !sameLights(state.lights, mLights));
  if (pretransformed) {
    if (!known) glLoadIdentity();
  } else if (viewChanged || lightsDue || !sameMatrix(state.world, mWorld)) {
    // Lights are given in world space: they are sent under the view alone.
    glLoadMatrixf(&state.view.m[0][0]);
    if (lightsDue) sendLights(state);
    glMultMatrixf(&state.world.m[0][0]);
  }
  // An unlit draw can take over a new view without sending the lights. They are marked unknown,
  // because the next lit draw would find the view unchanged and keep lights placed under the old
  // one.
  if (viewChanged && !lightsDue) mLightsKnown = false;
  mView = state.view;
  mWorld = state.world;
  mPretransformed = pretransformed;
  mTransformsKnown = true;
}

void GlStateBinder::sendLights(const DrawState& state) {
  for (int i = 0; i < kLights; ++i) {
    const GLenum name = GL_LIGHT0 + static_cast<GLenum>(i);
    const LightSlot& slot = state.lights[i];
    setEnabled(name, slot.enabled);
    // A disabled light is only switched off; its values are sent once it is enabled, as
    // sameLights() then sees a difference.
    if (!slot.enabled) continue;
    const D3DLIGHT9& light = slot.light;
    sendColor(name, GL_DIFFUSE, light.Diffuse);
    sendColor(name, GL_SPECULAR, light.Specular);
    sendColor(name, GL_AMBIENT, light.Ambient);
    // The fourth number decides the kind: 0 makes a direction, which OpenGL does not attenuate,
    // and 1 makes a position, which needs the three factors.
    if (light.Type == D3DLIGHT_DIRECTIONAL) {
      // OpenGL wants the direction toward the light.
      const GLfloat toward[4] = {-light.Direction.x, -light.Direction.y, -light.Direction.z, 0};
      glLightfv(name, GL_POSITION, toward);
    } else {
      const GLfloat position[4] = {light.Position.x, light.Position.y, light.Position.z, 1};
      glLightfv(name, GL_POSITION, position);
      glLightf(name, GL_CONSTANT_ATTENUATION, light.Attenuation0);
      glLightf(name, GL_LINEAR_ATTENUATION, light.Attenuation1);
      glLightf(name, GL_QUADRATIC_ATTENUATION, light.Attenuation2);
    }
  }
  mLights = state.lights;
  mLightsKnown = true;
}

// Without a normal the lit colour is the ambient and emissive part alone, as Direct3D takes a dot
// product of zero for every light.
void GlStateBinder::applyLighting(const DrawState& state, const VertexLayout& layout, bool lit) {
  if (static_cast<GLint>(lit) != mLit) {
    setEnabled(GL_LIGHTING, lit);
    mLit = lit;
  }
  // Material and ambient light matter to lit draws only. Their remembered copies stay as last
  // sent, so changes made meanwhile are noticed at the next lit draw.
  if (!lit) return;
  const GLint colorMaterial =
      state.render.colorVertex != FALSE && layout.diffuseOffset >= 0 ? 1 : 0;
  if (colorMaterial != mColorMaterial) {
    if (colorMaterial) glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    setEnabled(GL_COLOR_MATERIAL, colorMaterial);
    mColorMaterial = colorMaterial;
  }
  const GLint specular = state.render.specularEnable != FALSE;
  if (!mMaterialKnown || state.render.ambient != mAmbient || specular != mSpecular ||
      std::memcmp(&state.material, &mMaterial, sizeof mMaterial) != 0) {
    GLfloat ambient[4];
    colorOf(state.render.ambient, ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const D3DMATERIAL9& m = state.material;
    sendMaterial(GL_DIFFUSE, m.Diffuse);
    sendMaterial(GL_AMBIENT, m.Ambient);
    // Direct3D can switch highlights off on their own. Here a black specular material does it,
    // which is why the switch is part of the comparison above.
    sendMaterial(GL_SPECULAR, specular ? m.Specular : D3DCOLORVALUE{0, 0, 0, 0});
    sendMaterial(GL_EMISSION, m.Emissive);
    // OpenGL accepts shininess from 0 to 128 and rejects other values with an error, so a power of
    // 200 is sent as 128.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.Power, 0.0f, 128.0f));
    mAmbient = state.render.ambient;
    mSpecular = specular;
    mMaterial = m;
    mMaterialKnown = true;
  }
}

// Works on the texture bound to the active unit, so the caller must have selected the unit and
// bound this texture first.
void GlStateBinder::sendSampler(GlTexture* texture, const StageState& stage) {
  const SamplerParameters want = samplerFor(stage);
  if (want == texture->sent) return;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, want.magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, want.minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, want.wrapS);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, want.wrapT);
  texture->sent = want;
}

void GlStateBinder::applyStages(const DrawState& state, const VertexLayout& layout) {
  bool active = true;
  bool switched = false;
  for (int u = 0; u < kStages; ++u) {
    const StageState& stage = state.stages[u];
    // The first disabled stage ends the chain: once active is false, the stages after it stay off
    // whatever their own operation says.
    active = active && stage.colorOp != D3DTOP_DISABLE;
    GlTexture* texture = state.textures[u];
    UnitState want;
    want.enabled = active && texture && texture->name;
    if (want.enabled) {
      want.texture = texture;
      combineOf(stage.colorOp, stage.colorArg1, stage.colorArg2, &want.combine[0]);
      combineOf(stage.alphaOp, stage.alphaArg1, stage.alphaArg2, &want.combine[3]);
      // The low 16 bits hold the number of the coordinate set; the bits above them are Direct3D's
      // flags for generated coordinates.
      const int set = static_cast<int>(stage.texCoordIndex & 0xFFFF);
      // A set the vertices do not have becomes -1: with one set in the layout, asking for set 1
      // gives -1, and pointArrays() then supplies a constant coordinate.
      want.texCoordSet = set < layout.texCoordSets ? set : -1;
    }
    UnitState& sent = mUnits[u];
    // A disabled unit keeps whatever is bound to it.
    if (!want.enabled) want.texture = sent.texture;
    // Filters and addressing belong to the texture, not to the unit, so an unchanged unit can
    // still need them sent. They are compared with what this texture last received.
    if (mUnitsKnown && want == sent && (!want.enabled || samplerFor(stage) == want.texture->sent))
      continue;
    mGl.activeTexture(GL_TEXTURE0 + static_cast<GLenum>(u));
    switched = true;
    if (!mUnitsKnown || want.enabled != sent.enabled) setEnabled(GL_TEXTURE_2D, want.enabled);
    if (want.enabled) {
      if (!mUnitsKnown || want.texture != sent.texture)
        glBindTexture(GL_TEXTURE_2D, want.texture->name);
      if (!mUnitsKnown || want.combine != sent.combine) {
        // Numbers 0 to 2 are the colour half and 3 to 5 the alpha half, each as operation, first
        // source, second source.
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, want.combine[0]);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, want.combine[1]);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, want.combine[2]);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, want.combine[3]);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, want.combine[4]);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, want.combine[5]);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
      }
      sendSampler(want.texture, stage);
    }
    sent = want;
  }
  // Code that binds a texture without choosing a unit then works on unit 0.
  if (switched) mGl.activeTexture(GL_TEXTURE0);
  mUnitsKnown = true;
}

// Points OpenGL at the vertices of the next draw. The memory is not copied here, so it must stay
// in place until the draw call has read it.
void GlStateBinder::pointArrays(const unsigned char* vertices, int stride,
                                const D3DCOLOR* uniformColor) {
  const VertexLayout& layout = mLayout;
  glVertexPointer(layout.positionFloats, GL_FLOAT, stride, vertices);
  setClientArray(GL_NORMAL_ARRAY, mNormals, mNormalArray);
  // A draw with an enabled normal array leaves the current normal undefined, so a lit draw without
  // normals sets the zero normal each time instead of remembering it.
  if (mNormals)
    glNormalPointer(GL_FLOAT, stride, vertices + layout.normalOffset);
  else if (mLit == 1)
    glNormal3f(0, 0, 0);
  // When all vertices share one colour, a single current colour replaces the array.
  const bool colorArray = layout.diffuseOffset >= 0 && !uniformColor;
  setClientArray(GL_COLOR_ARRAY, colorArray, mColorArray);
  if (colorArray) {
    // GL_BGRA reads the bytes as a D3DCOLOR lies in little-endian memory: blue, green, red, alpha.
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, vertices + layout.diffuseOffset);
  } else {
    // Vertices without a colour are white.
    const D3DCOLOR c = uniformColor ? *uniformColor : 0xFFFFFFFFu;
    // The casts keep the low byte of each shift: 0x80FF4000 is sent as 255, 64, 0, 128.
    glColor4ub(static_cast<GLubyte>(c >> 16), static_cast<GLubyte>(c >> 8), static_cast<GLubyte>(c),
               static_cast<GLubyte>(c >> 24));
  }
  for (int u = kStages - 1; u >= 0; --u) {
    const UnitState& unit = mUnits[u];
    const bool on = unit.enabled && unit.texCoordSet >= 0;
    // Nothing to do for a unit that is off and whose array is known to be off. An array still at
    // -1 goes on and is disabled for certain.
    if (!on && mTexArray[u] == 0 && !unit.enabled) continue;
    mGl.clientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u));
    setClientArray(GL_TEXTURE_COORD_ARRAY, on, mTexArray[u]);
    // A coordinate set is two floats, or 8 bytes: with the first set at byte 16, set 1 starts at
    // byte 24. An enabled unit without a set gets (0, 0) for all vertices.
    if (on)
      glTexCoordPointer(2, GL_FLOAT, stride,
                        vertices + layout.texCoordOffset + 8 * unit.texCoordSet);
    else if (unit.enabled)
      mGl.multiTexCoord2f(GL_TEXTURE0 + static_cast<GLenum>(u), 0, 0);
    // Unit 0 stays the selected client unit even if the loop then skips unit 0 itself.
    if (u != 0) mGl.clientActiveTexture(GL_TEXTURE0);
  }
}

}  // namespace platform::d3d
