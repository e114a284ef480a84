/*
 * Presents the finished frame and sets the OpenGL state the game draws under. flipBackBuffer lays
 * bars, side frames, brightness and cursor over the picture, swaps, pumps messages, and waits
 * while the window is in the background. The matrix, clip, light and 3-D methods first flush the
 * blits queued in GLStateCache, which would otherwise be drawn under the new state. Game
 * coordinates refer to the surface, either the letterboxed window or a render target, and
 * mRenderingToTarget decides how they are mapped. begin3D and end3D bracket 3-D drawing, and
 * saveBackBuffer reads back whichever surface is in use.
 */
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLWorldView.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/gl/KWindowGL.h"
#include "engine/images/KImage.h"
#include "engine/window/KInput.h"
#include "engine/window/KLight.h"
#include "engine/window/KWindowHelpers.h"
#include "platform/crt/Crt.h"
#include "platform/win32/MessageQueue.h"

namespace {

// How many presents still run freely after focus is lost before flipBackBuffer starts to wait.
constexpr int kGraceFrames = 100;
// A side frame's columns beside the picture, and over its edge (clear, so the picture stays whole).
constexpr float kFrameBeside = 300;
// The right frame starts this many units inside the picture's edge.
constexpr float kFrameOver = 16;

// KMatrix holds 16 floats row by row for row vectors: OpenGL's column-major order as it stands.
const float* elementsOf(const KMatrix* matrix) { return reinterpret_cast<const float*>(matrix); }

}  // namespace

// Present ----------------------------------------------------------------------------------------

void KWindowGL::drawBlackRect(float x1, float y1, float x2, float y2, float alpha) {
  KGraphicGL::fillRectBlended(x1, y1, x2, y2, 0, 0, 0, alpha);
}

// Goes back from the whole-display view to the picture alone. Blits queued under the other view
// are drawn first, and the scissor keeps later drawing off the bars.
void KWindowGL::restoreGameView() {
  GLStateCache::instance().flushBlits();
  gameViewport();
  glEnable(GL_SCISSOR_TEST);
  glScissor(mOffsetX, mOffsetY, mWindowWidth, mWindowHeight);
  setWorldView(0, 0, 0, 1, false);
  GLStateCache::instance().mFlipHeight = static_cast<float>(mGameHeight);
}

// Ends a frame; does nothing without a window. The order of the overlays is fixed: bars first,
// then brightness as a black layer (0.7 gives alpha 0.3, so a value of 200 becomes 140), then the
// cursor picture, which is therefore not darkened. The waiting comes after the swap, so the last
// frame stays visible meanwhile.
void KWindowGL::flipBackBuffer(bool waitWhenInactive) {
  if (!mWindow) return;
  GLStateCache::instance().flushBlits();
  GLStateCache::instance().mFlipHeight = static_cast<float>(mGameHeight);
  // 1. Cursor confinement in full screen.
  if (mFullScreen && !mInactive) confinePointerToPicture(picturePlacement());
  // 2-4.
  if (mClipActive) setClipRect(false, 0, 0, 0, 0);
  if (mDrawBuiltInCursor && !mPointerOutside && isForegroundWindow()) drawBuiltInCursor();
  setWorldView(0, 0, 0, 1, false);

  // 5. Bars and side frames.
  if (mLetterboxed) {
    // How much wider the display is than the game in shape: 800x600 on 1920x1080 gives 2.4 / 1.8 =
    // 1.333, so the display is about 1066.7 game units wide at a height of 600.
    const float stretch = (static_cast<float>(mDisplayWidth) / mGameWidth) /
                          (static_cast<float>(mDisplayHeight) / mGameHeight);
    const float gw = static_cast<float>(mGameWidth);
    const float gh = static_cast<float>(mGameHeight);
    // The seams just outside the right and bottom edges: from the edge on, so that the
    // picture's last column and row stay whole.
    drawBlackRect(gw, -1, gw + 2, gh + 1, 1);
    drawBlackRect(-1, gh, gw + 1, gh + 2, 1);
    // With both offsets at 0 the picture fills the display and there is nothing to cover.
    if (mOffsetX > 0 || mOffsetY > 0) {
      glViewport(0, 0, mDisplayWidth, mDisplayHeight);
      glDisable(GL_SCISSOR_TEST);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      // The viewport and projection now span the whole display, and the scissor is off, since the
      // bars lie outside the picture.
      glOrtho(0, gw * stretch, 0, gh, -1, 1);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      GLStateCache::instance().mFlipHeight = gh;
      // The view counts the display's height in game units: the bars' and frames' places are
      // scaled to it from the picture's pixel edges, so that they end where the picture begins.
      const float unit = gh / static_cast<float>(mDisplayHeight);
      // No side offset means the free space is above and below. A 1280x720 game on 1280x1024 has
      // an offset of 152 pixels and a unit of 0.703, so the upper bar ends at 106.875 and the
      // lower one starts at 613.125.
      if (mOffsetX == 0) {
        const float bar = static_cast<float>(mOffsetY) * unit;
        const float right = gw * stretch + 1;
        drawBlackRect(-1, -1, right, bar, 1);
        drawBlackRect(-1, bar + static_cast<float>(mWindowHeight) * unit, right, gh + 1, 1);
      } else if (mLeftFrame && mRightFrame) {
        // For 800x600 shown 1440 pixels wide on 1920x1080 the offset is 240 and the unit 0.5556,
        // so left is 133.3 and right 933.3. The frames are then placed at -166.7 and 917.3.
        const float left = static_cast<float>(mOffsetX) * unit;
        const float right = static_cast<float>(mOffsetX + mWindowWidth) * unit;
        drawSideFrames(mLeftFrame.get(), left - kFrameBeside);
        drawSideFrames(mRightFrame.get(), right - kFrameOver);
      }
      restoreGameView();
    }
  }
  // 6. Brightness.
  if (mBrightness < 1.0f)
    drawBlackRect(-1, -1, static_cast<float>(mGameWidth) + 1, static_cast<float>(mGameHeight) + 1,
                  1.0f - mBrightness);
  // 7. The cursor picture.
  if (mCursorIndex != K_CURSOR_NONE && mHideCursorOnActivate && isMouseInWindow()) {
    // No picture for the index means nothing is drawn and the view stays as it was.
    KGraphic* picture = getCursorPicture(mCursorIndex);
    if (picture) {
      GLStateCache::instance().flushBlits();
      // In the game's view, through the letterbox, so that it lies where the pointer is read.
      gameViewport();
      glDisable(GL_SCISSOR_TEST);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      GLStateCache::instance().mFlipHeight = static_cast<float>(mGameHeight);
      const float w = picture->getWidth();
      const float h = picture->getHeight();
      // Centres the picture on the pointer, one unit up and left: at 100 with a width of 32 it
      // starts at 83. The cast drops fractions, so the picture lands on whole units.
      const auto x = static_cast<std::int16_t>(getMouseGameX() - 1 - w / 2);
      const auto y = static_cast<std::int16_t>(getMouseGameY() - 1 - h / 2);
      picture->blitAlphaRect(0, 0, w, h, x, y, false, false);
      restoreGameView();
    }
  }
  // 8, 9.
  GLStateCache::instance().flushBlits();
  SwapBuffers(mDeviceContext);
  KGraphicGL::checkRenderTargetsClosed();
  // Messages are handled before the waiting is decided, so a focus change that came in during this
  // frame already counts.
  processEvents();
  // 10. Focus loss: a grace of presents, then the game waits in the background.
  if (waitWhenInactive) {
    if (mShowCursorWhileInactive) {
      // Counting from 0, the 101st present clears the flag and the next one reaches the waiting
      // branch. A focus loss that has been handled jumps straight past the limit.
      ++mInactiveFrameCount;
      if (mFocusLossHandled) mInactiveFrameCount = kGraceFrames + 1;
      KMiscTools::cursorHidden = false;
      // ShowCursor works on a counter and the pointer is visible from 0 up: from -3 it takes three
      // calls.
      while (ShowCursor(TRUE) < 0) {
      }
      if (mInactiveFrameCount > kGraceFrames) mShowCursorWhileInactive = false;
    } else {
      // Closing the game from the desktop also ends the wait.
      MSG msg;
      while (holdInBackground()) {
        // Sleeps until a message arrives instead of spinning. GetMessageW gives 0 for WM_QUIT and
        // -1 for an error; both end the wait and ask the game to quit.
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
          mQuitRequested = true;
          break;
        }
        if (!TranslateAcceleratorW(mWindow, mAccelerators, &msg)) {
          TranslateMessage(&msg);
          DispatchMessageW(&msg);
        }
        // Done after each message, so that the time spent waiting does not enter the frame timing.
        resetFrameTiming();
      }
    }
  }
  // 11, 12.
  if (mTouchMode && mEventCallback) {
    // Milliseconds since the last frame; -1 marks that there was none, and 0 is passed instead.
    const auto now = static_cast<std::int32_t>(KMiscTools::getMilliseconds());
    flushMouseEvents(mLastFrameTime == -1 ? 0 : now - mLastFrameTime, mEventCallback);
  }
  keepFrameTiming();
  // 13.
  if (mReturnToFullScreen) {
    // Left to the very end, when the frame has been shown and nothing more is drawn in the old
    // mode.
    toggleFullScreen(true);
    mReturnToFullScreen = false;
  }
}

// 2-D view, clipping, 3-D and shaders -----------------------------------------------------------

void KWindowGL::setWorldView(float x, float y, float angle, float scale, bool clear) {
  // Changing the view drops an active clip rectangle, so callers must set the clip after the view.
  // A scissor left on would also confine the clear.
  if (mClipActive) setClipRect(false, 0, 0, 0, 0);
  applyWorldView({mSurfaceWidth, mSurfaceHeight, mGameWidth, mGameHeight, mRenderingToTarget}, x, y,
                 angle, scale, clear, mClearColor);
}

// Applies the matrix about the point (0, flipHeight) rather than OpenGL's own origin. The last
// call acts first: with a flip height of 600 a vertex moves down by 600, goes through the matrix
// and moves back up. A null matrix leaves just the base view.
void KWindowGL::setWorldMatrix(const KMatrix* matrix) {
  GLStateCache::instance().flushBlits();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (mRenderingToTarget) glTranslatef(0, static_cast<float>(mSurfaceHeight), 0);
  const float flipHeight = GLStateCache::instance().mFlipHeight;
  glTranslatef(0, flipHeight, 0);
  if (matrix) glMultMatrixf(elementsOf(matrix));
  glTranslatef(0, -flipHeight, 0);
}

// Clamps the corners to the surface and drops fractions. They must be in order, since glScissor
// rejects a negative width or height. Disabling when no clip is active only flushes.
void KWindowGL::setClipRect(bool enable, float x1, float y1, float x2, float y2) {
  GLStateCache::instance().flushBlits();
  if (enable) {
    const float sw = static_cast<float>(mSurfaceWidth);
    const float sh = static_cast<float>(mSurfaceHeight);
    const auto cx1 = static_cast<std::int32_t>(std::clamp(x1, 0.0f, sw));
    const auto cx2 = static_cast<std::int32_t>(std::clamp(x2, 0.0f, sw));
    const auto cy1 = static_cast<std::int32_t>(std::clamp(y1, 0.0f, sh));
    const auto cy2 = static_cast<std::int32_t>(std::clamp(y2, 0.0f, sh));
    if (!mRenderingToTarget && mGameWidth > 0 && mGameHeight > 0) {
      // Scales game units to picture pixels, multiplying first to keep precision: x = 100 of 800
      // in a picture 1440 wide at offset 240 gives 420.
      const std::int32_t sx1 = mWindowWidth * cx1 / mGameWidth + mOffsetX;
      const std::int32_t sx2 = mWindowWidth * cx2 / mGameWidth + mOffsetX;
      // The scissor counts from the bottom, so y is turned over: for a game height of 600 shown
      // 1080 high at offset 0, rows 50 to 150 become 810 to 990.
      const std::int32_t lower = mOffsetY + mWindowHeight - mWindowHeight * cy2 / mGameHeight;
      const std::int32_t upper = mOffsetY + mWindowHeight - mWindowHeight * cy1 / mGameHeight;
      glScissor(sx1, lower, sx2 - sx1, upper - lower);
    } else {
      // A render target is neither scaled nor offset, and y is used as it comes.
      glScissor(cx1, cy1, cx2 - cx1, cy2 - cy1);
    }
    glEnable(GL_SCISSOR_TEST);
    mClipActive = true;
  } else if (mClipActive) {
    // With a letterbox the scissor stays on and goes back to the whole picture, so that drawing
    // cannot reach the bars.
    if (mLetterboxed)
      glScissor(mOffsetX, mOffsetY, mWindowWidth, mWindowHeight);
    else
      glDisable(GL_SCISSOR_TEST);
    mClipActive = false;
  }
}

void KWindowGL::begin3D(bool depthWrite, std::int32_t cullMode, bool clearDepth) {
  GLStateCache::instance().flushBlits();
  glEnable(GL_DEPTH_TEST);
  glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
  if (cullMode == 0) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    // Mode 1 treats clockwise faces as the front; other values except 0 treat counter-clockwise
    // ones so. Faces on the other side are dropped.
    glFrontFace(cullMode == 1 ? GL_CW : GL_CCW);
  }
  glClearDepth(1.0);
  // glClear obeys the depth mask set above, so the clear takes effect only when depthWrite is
  // true.
  if (clearDepth) glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

// 0 and 1 store the two factors of the projection, 2 loads the model view, and a null matrix is
// ignored. The projection is rebuilt from both stored factors each time, so they can be set in
// either order; vertices go through the second one first.
void KWindowGL::setMatrix(const KMatrix* matrix, std::int32_t which) {
  if (!matrix) return;
  GLStateCache::instance().flushBlits();
  const float* m = elementsOf(matrix);
  if (which == 0 || which == 1) {
    std::copy(m, m + 16, which == 0 ? mProjectionFirst : mProjectionSecond);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(mProjectionFirst);
    glMultMatrixf(mProjectionSecond);
  } else if (which == 2) {
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m);
  }
  glMatrixMode(GL_MODELVIEW);
}

void KWindowGL::setAmbientLight(float red, float green, float blue, float alpha) {
  GLStateCache::instance().flushBlits();
  const GLfloat ambient[4] = {red, green, blue, alpha};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

// number counts from 0, and OpenGL promises at least eight lights. A null light switches just that
// one off and leaves GL_LIGHTING as it is.
void KWindowGL::setLight(std::int32_t number, const KLight* light) {
  const GLenum id = GL_LIGHT0 + static_cast<GLenum>(number);
  GLStateCache::instance().flushBlits();
  if (!light) {
    glDisable(id);
    return;
  }
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // OpenGL transforms a light's position by the current model view when it is set. Under the
  // identity it is taken as eye coordinates, and the push and pop keep the caller's matrix.
  glLoadIdentity();
  const GLfloat none[4] = {0, 0, 0, 0};
  const GLfloat white[4] = {1, 1, 1, 1};
  const GLfloat diffuse[4] = {light->red, light->green, light->blue, light->alpha};
  // The fourth component chooses the kind: 0 makes the first three a direction, 1 makes them a
  // place.
  GLfloat where[4];
  if (light->type == K_LIGHT_DIRECTIONAL) {
    where[0] = light->directionX;
    where[1] = light->directionY;
    where[2] = light->directionZ;
    where[3] = 0;
  } else {
    where[0] = light->x;
    where[1] = light->y;
    where[2] = light->z;
    where[3] = 1;
  }
  glLightfv(id, GL_AMBIENT, none);
  glLightfv(id, GL_DIFFUSE, diffuse);
  glLightfv(id, GL_SPECULAR, white);
  glLightfv(id, GL_POSITION, where);
  glLightf(id, GL_CONSTANT_ATTENUATION, light->constantAttenuation);
  glLightf(id, GL_LINEAR_ATTENUATION, light->linearAttenuation);
  glLightf(id, GL_QUADRATIC_ATTENUATION, light->quadraticAttenuation);
  // Resets the material to white, so setMaterial has to be called after setLight for its colour to
  // hold.
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
  glEnable(id);
  glEnable(GL_LIGHTING);
  glPopMatrix();
}

void KWindowGL::setMaterial(float red, float green, float blue, float alpha) {
  GLStateCache::instance().flushBlits();
  const GLfloat diffuse[4] = {red, green, blue, alpha};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
}

// Returns to the state for 2-D drawing. Lights stay enabled one by one; only GL_LIGHTING goes off,
// and the next setLight turns it on again with them.
void KWindowGL::end3D() {
  GLStateCache::instance().flushBlits();
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  setAmbientLight(0, 0, 0, 0);
}

void KWindowGL::setPixelShader(KPixelShader* shader) {
  GLStateCache::instance().flushBlits();
  mPixelShader = shader;
  // KPixelShader is only declared: no shader, and so no program to bind, exists in this program.
  if (!shader && mPixelShaders) glDisable(GL_FRAGMENT_PROGRAM_ARB);
}

// Nothing to pass the constants to: no KPixelShader can be made in this program.
void KWindowGL::setPixelShaderConstant(std::int32_t, const float*) {}

// Reads the current surface, turns it into top-down RGBA, resamples it if needed and writes the
// encoded file. A width or height of 0 means the game's own size. Returns false if reading,
// encoding or writing cannot be done.
bool KWindowGL::saveBackBuffer(const char* fileName, KImageKind imageKind, std::int32_t width,
                               std::int32_t height) {
  if (!fileName || mWindowWidth <= 0 || mWindowHeight <= 0) return false;
  if (width == 0) width = mGameWidth;
  if (height == 0) height = mGameHeight;
  GLStateCache::instance().flushBlits();
  // Between presents the loop draws into its frame's render target, which holds the game
  // picture row 0 at the bottom and reaches the screen whole; otherwise the back buffer holds the
  // game picture at its place, top row last.
  const bool fromTarget = mRenderingToTarget;
  const std::int32_t readWidth = fromTarget ? std::min(mGameWidth, mSurfaceWidth) : mWindowWidth;
  const std::int32_t readHeight =
      fromTarget ? std::min(mGameHeight, mSurfaceHeight) : mWindowHeight;
  if (readWidth <= 0 || readHeight <= 0) return false;
  const std::size_t count = static_cast<std::size_t>(readWidth) * readHeight;
  std::string rgb(count * 3, '\0');
  // Rows are packed without padding, as rgb is sized for exactly three bytes a pixel. With the
  // default alignment of 4 a row 5 pixels wide would take 16 bytes instead of 15.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(fromTarget ? 0 : mOffsetX, fromTarget ? 0 : mOffsetY, readWidth, readHeight, GL_RGB,
               GL_UNSIGNED_BYTE, rgb.data());
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(count * 4));
  if (!pixels) return false;
  auto* bytes = reinterpret_cast<unsigned char*>(pixels);
  for (std::int32_t y = 0; y < readHeight; ++y) {
    // The image needs the top row first. With 600 rows, output row 0 comes from row 599 of the
    // back buffer but from row 0 of a render target.
    const std::int32_t readRow = fromTarget ? y : readHeight - 1 - y;
    const char* row = rgb.data() + static_cast<std::size_t>(readRow) * readWidth * 3;
    unsigned char* out = bytes + static_cast<std::size_t>(y) * readWidth * 4;
    for (std::int32_t x = 0; x < readWidth; ++x) {
      out[x * 4 + 0] = static_cast<unsigned char>(row[x * 3 + 0]);
      out[x * 4 + 1] = static_cast<unsigned char>(row[x * 3 + 1]);
      out[x * 4 + 2] = static_cast<unsigned char>(row[x * 3 + 2]);
      out[x * 4 + 3] = 255;
    }
  }
  KImage image;
  image.setPixels(readWidth, readHeight, false, pixels);
  // A picture shown 1440x1080 for an 800x600 game is brought back to 800x600 when no size was
  // given.
  if (width != readWidth || height != readHeight) image.resample(width, height);
  unsigned char* encoded = nullptr;
  std::uint32_t size = 0;
  if (!image.encode(imageKind, &encoded, &size) || !encoded || size == 0) {
    // encode may fail with or without having made a buffer; freeing a null pointer does nothing.
    std::free(encoded);
    engineLog("OpenGL: failed to encode image in format %d for saveBackBuffer", imageKind);
    return false;
  }
  // Written beside the target and renamed over it; a file that cannot be written is a failure.
  const bool written =
      platform::writeFileAtomically(platform::resolvePath(fileName), encoded, size);
  std::free(encoded);
  return written;
}
