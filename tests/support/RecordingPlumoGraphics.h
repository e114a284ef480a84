// A framework drawing context that lists what it is asked to draw instead of drawing: every
// picture, fill and text call is kept with its arguments and the colour, tint and draw mode in
// force. The state calls keep their real effect, so colours can be checked after a draw.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/Color.h"
#include "framework/util/SharedItem.h"
#include "framework/widgets/Rect.h"
#include "tests/support/RecordingRenderer.h"

namespace testsupport {

// The context's own batch is a recording fake: set up before the context's constructor runs.
struct RecordingRendererBase {
  RecordingRendererScope mRendererScope;
};

class RecordingPlumoGraphics : private RecordingRendererBase, public Plumo::Graphics {
 public:
  struct Call {
    std::string name;  // "Cel", "Image", "ImageSrc", "ImageRect", "Transform", "Fill", "Text", ...
    Plumo::PlumoImage* image = nullptr;
    std::vector<std::int32_t> args;
    std::wstring text;
    float x = 0.0f, y = 0.0f;  // float positions (transform draws)
    Plumo::Matrix3 matrix;     // transform draws
    Plumo::Color color;        // the context colour at the call
    Plumo::Color fontColor;    // the font's own colour at the call (text)
    bool tint = false;
    std::int32_t mode = 0;
  };

  void PushState() override {
    Note("Push");
    Graphics::PushState();
  }
  void PopState() override {
    Note("Pop");
    Graphics::PopState();
  }
  void SetColor(const Plumo::Color& color) override {
    Graphics::SetColor(color);
    Note("Color", {color.GetRed(), color.GetGreen(), color.GetBlue(), color.GetAlpha()});
  }
  bool SetColorizeImages(bool on) override {
    const bool result = Graphics::SetColorizeImages(on);
    Note("Tint", {on ? 1 : 0});
    return result;
  }
  std::int32_t SetDrawMode(std::int32_t mode) override {
    const std::int32_t result = Graphics::SetDrawMode(mode);
    Note("Mode", {mode});
    return result;
  }

  using Graphics::FillRect;
  void FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
    Note("Fill", {x, y, w, h});
  }
  void DrawImage(Plumo::PlumoImage* image, std::int32_t x, std::int32_t y) override {
    Note("Image", {x, y}, image);
  }
  void DrawImage(Plumo::PlumoImage* image, std::int32_t x, std::int32_t y,
                 const Plumo::Rect& src) override {
    Note("ImageSrc", {x, y, src.x, src.y, src.width, src.height}, image);
  }
  void DrawImage(Plumo::PlumoImage* image, std::int32_t x, std::int32_t y, std::int32_t w,
                 std::int32_t h) override {
    Note("ImageRect", {x, y, w, h}, image);
  }
  void DrawImage(Plumo::PlumoImage* image, const Plumo::Rect& dest,
                 const Plumo::Rect& src) override {
    Note("ImageStretch",
         {dest.x, dest.y, dest.width, dest.height, src.x, src.y, src.width, src.height}, image);
  }
  void DrawImageF(Plumo::PlumoImage* image, float x, float y) override {
    Note("ImageF", {}, image).x = x;
    mCalls.back().y = y;
  }
  using Graphics::DrawImageCel;
  void DrawImageCel(Plumo::PlumoImage* image, std::int32_t x, std::int32_t y,
                    std::int32_t cel) override {
    Note("Cel", {x, y, cel}, image);
  }
  void DrawImageTransform(Plumo::PlumoImage* image, Plumo::Transform& t, const Plumo::Rect& src,
                          float x, float y) override {
    Call& c = Note("Transform", {src.x, src.y, src.width, src.height}, image);
    c.matrix = t.GetMatrix();
    c.x = x;
    c.y = y;
  }
  void DrawImageTransform(Plumo::PlumoImage* image, Plumo::Transform& t, float x,
                          float y) override {
    Call& c = Note("Transform", {}, image);
    c.matrix = t.GetMatrix();
    c.x = x;
    c.y = y;
  }
  std::int32_t WriteString(const std::wstring& text, std::int32_t x, std::int32_t y,
                           std::int32_t width, std::int32_t justification, bool, std::int32_t,
                           std::int32_t, std::int32_t) override {
    Note("Text", {x, y, width, justification}).text = text;
    return 0;
  }
  std::int32_t WriteWordWrapped(const std::wstring& text, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t, std::int32_t justification,
                                bool) override {
    Note("Text", {x, y, width, justification}).text = text;
    return 0;
  }

  // The names of the calls, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Call& c : mCalls) names.push_back(c.name);
    return names;
  }
  // The calls of that name, in order.
  std::vector<Call> Only(const std::string& name) const {
    std::vector<Call> found;
    for (const Call& c : mCalls)
      if (c.name == name) found.push_back(c);
    return found;
  }

  std::vector<Call> mCalls;

 private:
  Call& Note(const std::string& name, std::vector<std::int32_t> args = {},
             Plumo::PlumoImage* image = nullptr) {
    Call c;
    c.name = name;
    c.image = image;
    c.args = std::move(args);
    c.color = mColor;
    if (mFont != nullptr) c.fontColor = mFont->mColor;
    c.tint = mColorizeImages;
    c.mode = mDrawMode;
    mCalls.push_back(std::move(c));
    return mCalls.back();
  }
};

// Points a picture reference at a picture the test owns (assignment would drop a plain item).
inline void PointAt(Plumo::SharedItemRef<Plumo::PlumoImage>& ref, Plumo::PlumoImage* image) {
  ref.~SharedItemRef();
  new (&ref) Plumo::SharedItemRef<Plumo::PlumoImage>(image, false);
}

}  // namespace testsupport
