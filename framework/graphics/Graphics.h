// The drawing context handed to every widget's Draw: a drawing state with its stack, and the
// drawing of lines, rectangles, polygons, images and text onto the screen or into an image that
// is a render target.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "framework/graphics/GraphicsState.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/TriVertex.h"
#include "framework/widgets/Point.h"
#include "framework/widgets/Rect.h"

class KBatch;
class KGraphic;
class KTextFace;

namespace Plumo {

class PlumoTeskuTransform;
class Transform;

// Text justification within a width: left, centred, right.
enum Justification : std::int32_t {
  JUSTIFY_LEFT = -1,
  JUSTIFY_CENTER = 0,
  JUSTIFY_RIGHT = 1,
};

class Graphics : public GraphicsState {
 public:
  // Draws into the image when it has an engine picture, else onto the screen.
  explicit Graphics(PlumoImage* destination = nullptr);
  // Same state and destination, an empty state stack and a batch of its own.
  Graphics(const Graphics& source);
  Graphics& operator=(const Graphics&) = delete;
  virtual ~Graphics();

  virtual void PushState();
  virtual void PopState();
  virtual void SetFont(PlumoFont* font);
  virtual PlumoFont* GetFont();
  virtual void SetColor(const Color& color);
  virtual Color& GetColor();
  virtual std::int32_t SetDrawMode(std::int32_t mode);
  virtual std::int32_t GetDrawMode();
  virtual bool SetColorizeImages(bool colorize);
  virtual bool GetColorizeImages();
  virtual bool SetColorCodes(bool colorCodes);
  virtual bool GetColorCodes();
  virtual bool SetLinearFilter(bool linear);
  virtual bool GetLinearFilter();
  virtual void SetTransform(PlumoTeskuTransform& transform);
  virtual void ClearTransforms();
  virtual void PushTransform(PlumoTeskuTransform& transform);
  virtual void PopTransform();
  virtual void Translate(std::int32_t dx, std::int32_t dy);
  virtual void TranslateF(float dx, float dy);
  virtual void DrawEdgeImages();
  virtual void ClearClipRect();
  virtual void SetClipRect(const Rect& rect);
  virtual void SetClipRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  virtual void ClipRect(const Rect& rect);
  virtual void ClipRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

  virtual void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  virtual void DrawRect(const Rect& rect);
  virtual void DrawRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  virtual void FillRect(const Rect& rect);
  virtual void FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  virtual void ClearRect(const Rect& rect);
  virtual void ClearRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  // Even-odd fill of the closed polygon.
  virtual void PolyFill(const Point* vertices, std::int32_t count);

  virtual void DrawStringPlain(const std::wstring& text, std::int32_t x, std::int32_t y);
  // Returns the width of the text without its colour codes.
  virtual std::int32_t WriteColoredString(const std::wstring& text, std::int32_t x, std::int32_t y,
                                          std::int32_t oldColor = -1);
  virtual void DrawStringClipped(const std::wstring& text, std::int32_t x, std::int32_t y);
  // Colour codes: ^RRGGBB^, ^oldclr^ and ^^ for a caret. oldColor -1 is the colour at the call.
  virtual std::int32_t WriteString(const std::wstring& text, std::int32_t x, std::int32_t y,
                                   std::int32_t width = -1,
                                   std::int32_t justification = JUSTIFY_LEFT, bool draw = true,
                                   std::int32_t start = 0, std::int32_t length = -1,
                                   std::int32_t oldColor = -1);
  // Returns the height of the wrapped block; lineSpacing -1 is the font's ascent.
  virtual std::int32_t WriteWordWrapped(const std::wstring& text, std::int32_t x, std::int32_t y,
                                        std::int32_t width, std::int32_t lineSpacing = -1,
                                        std::int32_t justification = JUSTIFY_LEFT,
                                        bool draw = true);
  // Drops trailing words until the block fits the rectangle's height.
  virtual std::int32_t WriteWordWrappedFit(const Rect& rect, const std::wstring& text,
                                           std::int32_t lineSpacing = -1,
                                           std::int32_t justification = JUSTIFY_LEFT,
                                           bool draw = true);
  virtual std::int32_t GetWordWrappedHeight(const std::wstring& text, std::int32_t width,
                                            std::int32_t lineSpacing = -1,
                                            std::int32_t justification = JUSTIFY_LEFT);
  virtual std::int32_t GetWordWrappedHeight(const std::wstring& text, const Rect& rect,
                                            std::int32_t lineSpacing = -1,
                                            std::int32_t justification = JUSTIFY_LEFT);

  virtual void DrawImage(PlumoImage* image, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height);
  virtual void DrawImage(PlumoImage* image, const Rect& dest, const Rect& src);
  virtual void DrawImage(PlumoImage* image, std::int32_t x, std::int32_t y, const Rect& src);
  virtual void DrawImage(PlumoImage* image, std::int32_t x, std::int32_t y);
  virtual void DrawImageStretched(PlumoImage* image, const Rect& dest, const Rect& src);
  virtual void DrawImageF(PlumoImage* image, float x, float y, const Rect& src);
  virtual void DrawImageF(PlumoImage* image, float x, float y);
  // Nine parts: corners at source size, edges and middle stretched.
  virtual void DrawImageBox(const Rect& src, const Rect& dest, PlumoImage* image);
  virtual void DrawImageBox(const Rect& dest, PlumoImage* image);
  virtual void DrawImageCel(PlumoImage* image, std::int32_t x, std::int32_t y, std::int32_t cel);
  virtual void DrawImageCel(PlumoImage* image, const Rect& dest, std::int32_t column,
                            std::int32_t row);
  virtual void DrawImageCel(PlumoImage* image, std::int32_t x, std::int32_t y, std::int32_t column,
                            std::int32_t row);
  virtual void DrawImageAnim(PlumoImage* image, std::int32_t x, std::int32_t y, std::int32_t time);
  virtual void DrawImageMirror(PlumoImage* image, const Rect& dest, const Rect& src, bool mirror);
  virtual void DrawImageMirror(PlumoImage* image, std::int32_t x, std::int32_t y, const Rect& src,
                               bool mirror);
  virtual void DrawImageMirror(PlumoImage* image, std::int32_t x, std::int32_t y, bool mirror);
  // Degrees; (centerX, centerY) is the turning point within the source rectangle.
  virtual void DrawImageRotated(PlumoImage* image, std::int32_t x, std::int32_t y, float angle,
                                std::int32_t centerX, std::int32_t centerY, const Rect* src);
  virtual void DrawImageRotated(PlumoImage* image, std::int32_t x, std::int32_t y, float angle,
                                const Rect* src = nullptr);
  virtual void DrawImageRotatedF(PlumoImage* image, float x, float y, float angle, float centerX,
                                 float centerY, const Rect* src);
  virtual void DrawImageRotatedF(PlumoImage* image, float x, float y, float angle,
                                 const Rect* src = nullptr);
  virtual void DrawImageTransform(PlumoImage* image, Transform& transform, const Rect& src, float x,
                                  float y);
  virtual void DrawImageTransform(PlumoImage* image, Transform& transform, float x, float y);
  // Vertex positions are destination pixels: the translation is not added.
  virtual void DrawTriangleTex(PlumoImage* image, const TriVertex* a, const TriVertex* b,
                               const TriVertex* c);
  virtual void DrawTrianglesTex(PlumoImage* image, const TriVertex* triangles, std::int32_t count);
  // The source's corners, centred on the origin, go through the matrix and then to (x, y).
  virtual void DrawImageMatrix(PlumoImage* image, const Matrix3& matrix, const Rect& src,
                               const Rect& dest, float x, float y);
  virtual void DrawImageMatrix(PlumoImage* image, const Matrix3& matrix, const Rect& src, float x,
                               float y);
  virtual void DrawImageMatrix(PlumoImage* image, const Matrix3& matrix, float x, float y);

  // Makes this context's destination the engine's render target and hands the window the world
  // matrix and the clip.
  virtual void PrepareDraw();

  void SetShowEdgeImages(bool show) { mShowEdgeImages = show; }
  // Ends the image render target, if one is current.
  static void EndRenderTarget();
  // The image that is the engine's render target; none means the screen.
  static PlumoImage* GetCurrentTargetImage();
  // Called by an image's destructor: a dying render target is ended first.
  static void ImageDestroyed(PlumoImage* image);

 protected:
  // The destination's bounds: its picture's size, else the game size.
  Rect DestinationBounds();
  // The clip's rectangle with the translation truncated toward zero.
  Rect TranslatedRect(std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height) const;
  // The engine picture state of image drawing: tint, blending and filtering.
  void SetPictureState(KGraphic* picture, bool noFiltering);
  KGraphic* DrawPicture();
  // Scales the source to the destination's size after what the transform holds, centres it and
  // draws it at the destination.
  void DrawImageInto(PlumoImage* image, Transform& transform, const Rect& dest, const Rect& src);
  // Steps of a line in destination pixels: clip against the clip rectangle, then draw in the
  // current colour.
  void DrawClippedLine(KGraphic* picture, float x1, float y1, float x2, float y2);
  // The face gets the font's red, green and blue with the context's alpha, and the draw mode's
  // blending; the context colour takes that colour too.
  void ApplyFontColor(KTextFace* face);
  // Text passes in style order, each with its offset: shadow, bold, plain. The context colour
  // is restored afterwards.
  void DrawStyled(KTextFace* face, const std::function<void(float dx, float dy)>& draw);
  // Toward zero, saturating at the ends of the 32-bit range (not a number gives 0).
  static std::int32_t TruncToInt(double value);

  std::list<GraphicsState> mStateStack;
  std::unique_ptr<KBatch> mBatch;
  // The screen context's empty image, shared with copies: the last one frees it.
  std::shared_ptr<PlumoImage> mPrivateImage;
  bool mShowEdgeImages = false;
};

}  // namespace Plumo
