/*
 * Draws the queued blits while the old matrices still hold, then loads the projection and a
 * model-view matrix that scales and turns about the middle of the game picture and moves the
 * result by (x, y).
 */
#include "engine/gl/GLWorldView.h"

#include <GL/gl.h>

#include "engine/gl/GLStateCache.h"

void applyWorldView(const GLViewSurface& surface, float x, float y, float angle, float scale,
                    bool clear, const float (&clearColor)[4]) {
  const float sw = static_cast<float>(surface.surfaceWidth);
  const float sh = static_cast<float>(surface.surfaceHeight);
  GLStateCache::instance().flushBlits();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (!surface.toTarget)
    glOrtho(0, sw, 0, sh, -100, 100);
  else
    glOrtho(0, sw, sh, 0, -100, 100);
  if (clear) {
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (!surface.toTarget) {
    const float hw = static_cast<float>(surface.surfaceWidth / 2);
    const float hh = static_cast<float>(surface.surfaceHeight / 2);
    glTranslatef(hw + x, hh + y, 0);
    glRotatef(angle, 0, 0, 1);
    glScalef(scale, scale, 1);
    glTranslatef(-hw, -hh, 0);
  } else {
    const float gw = static_cast<float>(surface.gameWidth);
    const float gh = static_cast<float>(surface.gameHeight);
    // Unturned, unscaled and unmoved, the shifts add up to the surface height: with 256 and a game
    // height of 200 they are 56 + 200, so y 0 lands on 256, the bottom edge of this projection.
    glTranslatef(0, sh - gh, 0);
    glTranslatef(x, y, 0);
    glTranslatef(gw / 2, gh / 2, 0);
    glRotatef(angle, 0, 0, 1);
    glScalef(scale, scale, 1);
    glTranslatef(-gw / 2, -gh / 2, 0);
    glTranslatef(0, gh, 0);
  }
}
