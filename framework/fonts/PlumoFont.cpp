#include "framework/fonts/PlumoFont.h"

#include "engine/text/KTextFace.h"

namespace Plumo {

std::int32_t PlumoFont::GetHeight() {
  KTextFace* face = Prepare();
  if (face && face->getHeight() > mHeight) return face->getHeight();
  return mHeight;
}

std::int32_t PlumoFont::StringWidth(const std::wstring& text) {
  KTextFace* face = Prepare();
  if (!face) return -1;
  return static_cast<std::int32_t>(face->getStringWidth(text.c_str(), 0.0f, 1.0f, K_TEXT_UTF16));
}

}  // namespace Plumo
