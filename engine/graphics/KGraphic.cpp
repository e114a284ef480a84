/*
 * Forwards the split blits that take integer positions to the float versions each renderer
 * implements. The destination is first narrowed to 16 bits by integerDestination; the source
 * rectangle, angle, zoom, alpha, flips and pivot pass through unchanged.
 */
#include "engine/graphics/KGraphic.h"

void KGraphic::blitRectFxSplit(float x1, float y1, float x2, float y2, std::int32_t destX,
                               std::int32_t destY, float angle, float zoom, bool flipX, bool flipY,
                               float pivotX, float pivotY) {
  blitSplitPicture(x1, y1, x2, y2, integerDestination(destX), integerDestination(destY), angle,
                   zoom, flipX, flipY, pivotX, pivotY);
}

void KGraphic::blitAlphaRectFxSplit(float x1, float y1, float x2, float y2, std::int32_t destX,
                                    std::int32_t destY, float angle, float zoom, float alpha,
                                    bool flipX, bool flipY, float pivotX, float pivotY) {
  blitAlphaSplitPicture(x1, y1, x2, y2, integerDestination(destX), integerDestination(destY), angle,
                        zoom, alpha, flipX, flipY, pivotX, pivotY);
}
