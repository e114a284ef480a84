// What the font tests share: an application with a shared image cache (no window), pictures
// from the recording renderer, description files and glyph pages written into a temporary
// folder, and the TrueType files the fonts folder resolves to.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/images/SharedImageCache.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TempDataHome.h"

namespace fonttest {

inline constexpr const char* kSans =
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
inline constexpr const char* kComic = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf";

std::wstring wide(const std::string& text);
std::string readFile(const std::string& path);
// A PNG of that size, all one pixel.
std::string pngBytes(std::int32_t width, std::int32_t height, std::uint32_t pixel);

class FontTest : public testing::Test {
 protected:
  FontTest();
  ~FontTest() override;

  // Writes a description file (the text after an XML declaration) and returns its wide path.
  std::wstring writeFont(const std::string& name, const std::string& body) const;
  void writePage(const std::string& name) const;
  std::wstring path(const std::string& relative) const;

  testsupport::RecordingRendererScope recording;
  testsupport::TempFolder folder;
  Plumo::PlumoAppBase app;
};

}  // namespace fonttest
