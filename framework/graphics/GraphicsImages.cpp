// Image drawing of the context: every form ends in the matrix quad or the textured triangles.
#include <cstddef>

#include "engine/graphics/KBatch.h"
#include "engine/graphics/KGraphic.h"
#include "engine/window/KWindow.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/images/PlumoImage.h"

namespace Plumo {

namespace {

// In this wrap mode DrawImageMatrix trims a source that reaches past the image's right or bottom
// edge; in other modes the source keeps its size.
constexpr std::int32_t kClampWrap = 0;
// Width of the strip of each edge image that lies inside the game's width, in pixels.
constexpr std::int32_t kEdgeImageInset = 16;
constexpr std::int32_t kBoxCells = 3;
// Two triangles for each of the nine cells: 3 * 3 * 2 = 18, which makes 54 vertices.
constexpr std::int32_t kBoxTriangles = kBoxCells * kBoxCells * 2;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

Rect wholeImage(PlumoImage* image) { return Rect(0, 0, image->GetWidth(), image->GetHeight()); }

// Picks eight bits of a packed colour as 0 to 1; callers shift by 16, 8 and 0 for red, green and
// blue. For 0xFF8000 a shift of 8 gives 0x80, 128 / 255, about 0.5.
float channel(std::uint32_t color, int shift) {
  return static_cast<float>((color >> shift) & 0xFF) / 255.0f;
}

// Adds one triangle to the open batch, texture coordinates in texels.
void addTriangle(KBatch& batch, const TriVertex* v[3], float width, float height) {
  // The vertices carry texture coordinates as fractions of the image, so they are multiplied by
  // its size here. Only the low three colour bytes are passed on; the alpha byte matters solely to
  // the skip test in DrawTrianglesTex.
  batch.addTriangle3DColored(
      v[0]->u * width, v[0]->v * height, v[1]->u * width, v[1]->v * height, v[2]->u * width,
      v[2]->v * height, v[0]->x, v[0]->y, 0.0f, 1.0f, channel(v[0]->color, 16),
      channel(v[0]->color, 8), channel(v[0]->color, 0), v[1]->x, v[1]->y, 0.0f, 1.0f,
      channel(v[1]->color, 16), channel(v[1]->color, 8), channel(v[1]->color, 0), v[2]->x, v[2]->y,
      0.0f, 1.0f, channel(v[2]->color, 16), channel(v[2]->color, 8), channel(v[2]->color, 0));
}

}  // namespace

void Graphics::DrawImage(PlumoImage* image, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height) {
  if (!image) return;
  DrawImage(image, Rect(x, y, width, height), wholeImage(image));
}

// DrawImageMatrix centres the source on the origin, so the scaling works about its middle, and
// half the destination's size then brings the top left corner back to the origin. A source 10 wide
// drawn 40 wide spans -5 to 5, then -20 to 20, then 0 to 40. The scaling has to precede the
// translation, or the offset would be scaled too. The caller's transform is changed.
void Graphics::DrawImageInto(PlumoImage* image, Transform& transform, const Rect& dest,
                             const Rect& src) {
  // Equal sizes skip the division. An empty source may divide by zero here, but DrawImageMatrix
  // returns before drawing it.
  if (dest.width != src.width || dest.height != src.height) {
    transform.Scale(static_cast<float>(dest.width) / static_cast<float>(src.width),
                    static_cast<float>(dest.height) / static_cast<float>(src.height));
  }
  transform.Translate(static_cast<float>(dest.width / 2), static_cast<float>(dest.height / 2));
  DrawImageMatrix(image, transform.GetMatrix(), src, dest, static_cast<float>(dest.x),
                  static_cast<float>(dest.y));
}

void Graphics::DrawImage(PlumoImage* image, const Rect& dest, const Rect& src) {
  if (!image) return;
  PrepareDraw();
  Transform t;
  DrawImageInto(image, t, dest, src);
}

void Graphics::DrawImage(PlumoImage* image, std::int32_t x, std::int32_t y, const Rect& src) {
  DrawImageF(image, static_cast<float>(x), static_cast<float>(y), src);
}

void Graphics::DrawImage(PlumoImage* image, std::int32_t x, std::int32_t y) {
  DrawImageF(image, static_cast<float>(x), static_cast<float>(y));
}

// The qualified call bypasses virtual dispatch, so a subclass that overrides DrawImage does not
// change this method.
void Graphics::DrawImageStretched(PlumoImage* image, const Rect& dest, const Rect& src) {
  Graphics::DrawImage(image, dest, src);
}

// Undoes the centring done by DrawImageMatrix so that the source's top left lands at (x, y). The
// halves are whole numbers: a width of 5 starts at -2.5 and moves by 2, so it spans x - 0.5 to x +
// 4.5.
void Graphics::DrawImageF(PlumoImage* image, float x, float y, const Rect& src) {
  if (!image) return;
  Transform t;
  t.Translate(static_cast<float>(src.width / 2), static_cast<float>(src.height / 2));
  DrawImageMatrix(image, t.GetMatrix(), src, x, y);
}

void Graphics::DrawImageF(PlumoImage* image, float x, float y) {
  if (!image) return;
  DrawImageF(image, x, y, wholeImage(image));
}

// Cuts source and destination at four columns and four rows and sends the nine cells as textured
// triangles. A corner cell is a third of the source in each direction. The destination must be at
// least two thirds of the source's size for the cuts to stay in order: a source 30 wide drawn 15
// wide would cut at 0, 10, 5 and 15.
void Graphics::DrawImageBox(const Rect& src, const Rect& dest, PlumoImage* image) {
  if (src.width <= 0 || src.height <= 0 || !image) return;
  // Texture coordinates divide by the image size.
  if (image->GetWidth() <= 0 || image->GetHeight() <= 0) return;
  PrepareDraw();
  const float cw = static_cast<float>(src.width) / kBoxCells;
  const float ch = static_cast<float>(src.height) / kBoxCells;
  const float dx = static_cast<float>(dest.x);
  const float dy = static_cast<float>(dest.y);
  const float dw = static_cast<float>(dest.width);
  const float dh = static_cast<float>(dest.height);
  // The translation is added here because DrawTrianglesTex takes destination pixels as they are.
  // With no translation, a source 30 wide drawn at x 100 and 200 wide gives 100, 110, 290 and 300.
  const float columns[4] = {dx + mTransX, dx + cw + mTransX, dx + dw - cw + mTransX,
                            dx + dw + mTransX};
  const float rows[4] = {dy + mTransY, dy + ch + mTransY, dy + dh - ch + mTransY,
                         dy + dh + mTransY};
  const float iw = static_cast<float>(image->GetWidth());
  const float ih = static_cast<float>(image->GetHeight());
  const float sx = static_cast<float>(src.x);
  const float sy = static_cast<float>(src.y);
  const float sw = static_cast<float>(src.width);
  const float sh = static_cast<float>(src.height);
  // Fractions of the whole image, not of the source rectangle, since addTriangle multiplies them
  // by the image's size.
  const float us[4] = {sx / iw, (sx + cw) / iw, (sx + sw - cw) / iw, (sx + sw) / iw};
  const float vs[4] = {sy / ih, (sy + ch) / ih, (sy + sh - ch) / ih, (sy + sh) / ih};

  TriVertex triangles[kBoxTriangles * 3];
  std::size_t n = 0;
  for (int row = 0; row < kBoxCells; ++row) {
    for (int col = 0; col < kBoxCells; ++col) {
      // White leaves the vertex colours at full strength, and the nonzero alpha byte keeps the
      // triangles from being skipped in DrawTrianglesTex.
      const TriVertex topLeft(columns[col], rows[row], us[col], vs[row], kOpaqueWhite);
      const TriVertex topRight(columns[col + 1], rows[row], us[col + 1], vs[row], kOpaqueWhite);
      const TriVertex bottomLeft(columns[col], rows[row + 1], us[col], vs[row + 1], kOpaqueWhite);
      const TriVertex bottomRight(columns[col + 1], rows[row + 1], us[col + 1], vs[row + 1],
                                  kOpaqueWhite);
      // Both triangles of a cell share the diagonal from top right to bottom left, so they cover
      // it without a gap.
      for (const TriVertex& v : {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight})
        triangles[n++] = v;
    }
  }
  DrawTrianglesTex(image, triangles, kBoxTriangles);
}

void Graphics::DrawImageBox(const Rect& dest, PlumoImage* image) {
  if (!image) return;
  DrawImageBox(wholeImage(image), dest, image);
}

// An image with several cels wraps the index: cel 12 of 10 is cel 2. A negative index is refused,
// because the remainder would be negative as well.
void Graphics::DrawImageCel(PlumoImage* image, std::int32_t x, std::int32_t y, std::int32_t cel) {
  if (!image || cel < 0) return;
  if (image->GetNumCels() == 1) {
    // A single-cel image reads the index as a grid position.
    const std::int32_t columns = image->GetNumCols() < 1 ? 1 : image->GetNumCols();
    // Cels count along the rows: with 4 columns, cel 6 is column 2 of row 1. The column count is
    // held to at least 1 so that neither division is by zero.
    DrawImageCel(image, x, y, cel % columns, cel / columns);
    return;
  }
  // At least 1, so the remainder below cannot divide by zero.
  const std::int32_t cels = image->GetNumCels() < 1 ? 1 : image->GetNumCels();
  DrawImage(image, x, y, image->GetCelRect(cel % cels));
}

// Stretches the cel to the destination rectangle, whereas the form with x and y keeps the cel's
// own size.
void Graphics::DrawImageCel(PlumoImage* image, const Rect& dest, std::int32_t column,
                            std::int32_t row) {
  if (!image || column < 0 || row < 0) return;
  DrawImage(image, dest, image->GetCelRect(column, row));
}

void Graphics::DrawImageCel(PlumoImage* image, std::int32_t x, std::int32_t y, std::int32_t column,
                            std::int32_t row) {
  if (!image || column < 0 || row < 0) return;
  DrawImageF(image, static_cast<float>(x), static_cast<float>(y), image->GetCelRect(column, row));
}

void Graphics::DrawImageAnim(PlumoImage* image, std::int32_t x, std::int32_t y, std::int32_t time) {
  if (!image) return;
  DrawImageF(image, static_cast<float>(x), static_cast<float>(y), image->GetAnimCelRect(time));
}

void Graphics::DrawImageMirror(PlumoImage* image, const Rect& dest, const Rect& src, bool mirror) {
  if (!image) return;
  if (!mirror) {
    DrawImage(image, dest, src);
    return;
  }
  // The flip comes first, while the source is still centred on the origin, so it turns over in
  // place: a left edge at -5 goes to 5. DrawImageInto then scales and positions it as it would an
  // unmirrored one.
  Transform t;
  t.Scale(-1.0f, 1.0f);
  DrawImageInto(image, t, dest, src);
}

void Graphics::DrawImageMirror(PlumoImage* image, std::int32_t x, std::int32_t y, const Rect& src,
                               bool mirror) {
  if (!image) return;
  // The destination takes the whole image's size, not the source's: a source 16 wide from an image
  // 64 wide is drawn 64 wide.
  DrawImageMirror(image, Rect(x, y, image->GetWidth(), image->GetHeight()), src, mirror);
}

void Graphics::DrawImageMirror(PlumoImage* image, std::int32_t x, std::int32_t y, bool mirror) {
  if (!image) return;
  DrawImageMirror(image, Rect(x, y, image->GetWidth(), image->GetHeight()), wholeImage(image),
                  mirror);
}

void Graphics::DrawImageRotated(PlumoImage* image, std::int32_t x, std::int32_t y, float angle,
                                std::int32_t centerX, std::int32_t centerY, const Rect* src) {
  DrawImageRotatedF(image, static_cast<float>(x), static_cast<float>(y), angle,
                    static_cast<float>(centerX), static_cast<float>(centerY), src);
}

void Graphics::DrawImageRotated(PlumoImage* image, std::int32_t x, std::int32_t y, float angle,
                                const Rect* src) {
  DrawImageRotatedF(image, static_cast<float>(x), static_cast<float>(y), angle, src);
}

void Graphics::DrawImageRotatedF(PlumoImage* image, float x, float y, float angle, float centerX,
                                 float centerY, const Rect* src) {
  if (!image) return;
  // A null source means the whole image.
  const Rect s = src ? *src : wholeImage(image);
  const float halfW = static_cast<float>(s.width / 2);
  const float halfH = static_cast<float>(s.height / 2);
  // Turns about (centerX, centerY) of the source; half the size is the source's centre.
  Transform t;
  // Brings the turning point to the origin before the rotation. For a source 40 wide and a centerX
  // of 0 the shift is 20, which moves the left edge from -20 to 0. A turning point at the centre
  // is there already. The last translation puts the point at (x + centerX, y + centerY), whatever
  // the angle.
  if (centerX != halfW || centerY != halfH) t.Translate(halfW - centerX, halfH - centerY);
  t.RotateDeg(angle);
  t.Translate(centerX, centerY);
  DrawImageMatrix(image, t.GetMatrix(), s, x, y);
}

void Graphics::DrawImageRotatedF(PlumoImage* image, float x, float y, float angle,
                                 const Rect* src) {
  if (!image) return;
  const Rect s = src ? *src : wholeImage(image);
  DrawImageRotatedF(image, x, y, angle, static_cast<float>(s.width / 2),
                    static_cast<float>(s.height / 2), &s);
}

// No half size is added here, so a transform that changes nothing puts the source's centre, not
// its corner, at (x, y).
void Graphics::DrawImageTransform(PlumoImage* image, Transform& transform, const Rect& src, float x,
                                  float y) {
  if (!image) return;
  DrawImageMatrix(image, transform.GetMatrix(), src, x, y);
}

void Graphics::DrawImageTransform(PlumoImage* image, Transform& transform, float x, float y) {
  if (!image) return;
  DrawImageMatrix(image, transform.GetMatrix(), x, y);
}

// Draws in a batch of a single triangle, without the alpha test that DrawTrianglesTex makes.
void Graphics::DrawTriangleTex(PlumoImage* image, const TriVertex* a, const TriVertex* b,
                               const TriVertex* c) {
  if (!image || !a || !b || !c) return;
  PrepareDraw();
  KGraphic* picture = image->GetGraphic();
  if (!picture || !mBatch) return;
  SetPictureState(picture, image->GetNoFiltering());
  const TriVertex* v[3] = {a, b, c};
  mBatch->beginBatch(picture);
  addTriangle(*mBatch, v, static_cast<float>(image->GetWidth()),
              static_cast<float>(image->GetHeight()));
  mBatch->endBatch();
}

// The count is of triangles, so the array must hold three times as many vertices. Each consecutive
// three form one triangle and share no vertices with the next.
void Graphics::DrawTrianglesTex(PlumoImage* image, const TriVertex* triangles, std::int32_t count) {
  if (!image || !triangles || count <= 0) return;
  PrepareDraw();
  KGraphic* picture = image->GetGraphic();
  if (!picture || !mBatch) return;
  SetPictureState(picture, image->GetNoFiltering());
  const float width = static_cast<float>(image->GetWidth());
  const float height = static_cast<float>(image->GetHeight());
  const bool spliced = picture->isSpliced();
  mBatch->beginBatch(picture);
  for (std::int32_t i = 0; i < count; ++i) {
    const TriVertex* v[3] = {&triangles[i * 3], &triangles[i * 3 + 1], &triangles[i * 3 + 2]};
    // Skipped only when all three alpha bytes are zero; one nonzero vertex is enough to draw the
    // triangle.
    if ((v[0]->color >> 24) == 0 && (v[1]->color >> 24) == 0 && (v[2]->color >> 24) == 0) continue;
    // A spliced picture gets the triangle as a quad whose last two corners coincide. The vertex
    // colours are not used on this path.
    if (spliced) {
      picture->blitQuad(v[0]->u * width, v[0]->v * height, v[1]->u * width, v[1]->v * height,
                        v[2]->u * width, v[2]->v * height, v[2]->u * width, v[2]->v * height,
                        v[0]->x, v[0]->y, v[1]->x, v[1]->y, v[2]->x, v[2]->y, v[2]->x, v[2]->y);
    } else {
      addTriangle(*mBatch, v, width, height);
    }
  }
  mBatch->endBatch();
}

// Trims the source, sends its four corners through the matrix and blits the resulting quad. The
// destination rectangle is not read: size and place come from the matrix and (x, y).
void Graphics::DrawImageMatrix(PlumoImage* image, const Matrix3& matrix, const Rect& src,
                               const Rect&, float x, float y) {
  if (!image) return;
  KGraphic* picture = image->GetGraphic();
  if (!picture) return;
  PrepareDraw();
  Rect s = src;
  if (image->GetWrapMode() == kClampWrap) {
    // The sum is made in 64 bits so that a large x and width cannot overflow. In an image 64 wide,
    // a source at x 48 and 32 wide reaches 80 and is cut to 16. A source that starts past the edge
    // gets a negative width and is dropped below.
    if (std::int64_t{s.x} + s.width > image->GetWidth())
      s.width = TruncToInt(static_cast<double>(image->GetWidth()) - s.x);
    if (std::int64_t{s.y} + s.height > image->GetHeight())
      s.height = TruncToInt(static_cast<double>(image->GetHeight()) - s.y);
  }
  // Callers pass positions without the translation; adding it before the call would count it
  // twice.
  x += mTransX;
  y += mTransY;
  if (s.width <= 0 || s.height <= 0) return;
  SetPictureState(picture, image->GetNoFiltering());

  const float w = static_cast<float>(s.width);
  const float h = static_cast<float>(s.height);
  // Centred on the requested source, so that a part cut at the image edge stays in place.
  const float left = static_cast<float>(src.width) * -0.5f;
  const float top = static_cast<float>(src.height) * -0.5f;
  // Clockwise from the top left. The start comes from the requested size and the extent from the
  // trimmed one: 32 cut to 16 covers -16 to 0, not -8 to 8.
  const float corners[4][2] = {{left, top}, {left + w, top}, {left + w, top + h}, {left, top + h}};
  const auto& m = matrix.m;
  float d[4][2];
  // The matrix multiplies column vectors, with the translation in its third column. Its bottom row
  // is not read, so there is no perspective.
  for (int i = 0; i < 4; ++i) {
    d[i][0] = m[0][0] * corners[i][0] + m[0][1] * corners[i][1] + m[0][2] + x;
    d[i][1] = m[1][0] * corners[i][0] + m[1][1] * corners[i][1] + m[1][2] + y;
  }
  const float sx = static_cast<float>(s.x);
  const float sy = static_cast<float>(s.y);
  // Source corners go in the same order as the destination's. A mirrored or turned image therefore
  // differs only in its destination corners.
  picture->blitQuad(sx, sy, sx + w, sy, sx + w, sy + h, sx, sy + h, d[0][0], d[0][1], d[1][0],
                    d[1][1], d[2][0], d[2][1], d[3][0], d[3][1]);
}

void Graphics::DrawImageMatrix(PlumoImage* image, const Matrix3& matrix, const Rect& src, float x,
                               float y) {
  // The rectangle only completes the argument list of the virtual form above; the drawing uses the
  // unrounded x and y.
  DrawImageMatrix(image, matrix, src, Rect(TruncToInt(x), TruncToInt(y), src.width, src.height), x,
                  y);
}

void Graphics::DrawImageMatrix(PlumoImage* image, const Matrix3& matrix, float x, float y) {
  if (!image) return;
  DrawImageMatrix(image, matrix, wholeImage(image),
                  Rect(TruncToInt(x), TruncToInt(y), image->GetWidth(), image->GetHeight()), x, y);
}

void Graphics::DrawEdgeImages() {
  if (!mShowEdgeImages || !gApp) return;
  // An image 100 wide is drawn at -84, so its last 16 columns are inside the game area. DrawImage
  // adds the current translation to this.
  if (PlumoImage* left = gApp->mLeftEdgeImage) {
    DrawImage(left, kEdgeImageInset - left->GetWidth(), 0);
  }
  KWindow* window = gApp->GetWindow();
  // The right image needs the window for the game's width, while the left one is drawn without it:
  // at a width of 800 it starts at 784.
  if (PlumoImage* right = gApp->mRightEdgeImage; right && window) {
    DrawImage(right, window->getGameWidth() - kEdgeImageInset, 0);
  }
}

}  // namespace Plumo
