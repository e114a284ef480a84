// The font description file: a "TeskuFont" element with the metrics, "ImagePlanes" with the
// glyph pages and "FontTable" with one "Char" per character.
#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/fonts/FontNumbers.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/images/SharedImageCache.h"
#include "framework/util/PathUtils.h"
#include "framework/util/StringUtils.h"
#include "framework/xml/XMLParser.h"

namespace Plumo {

namespace {

// Null means the attribute is absent, which callers can tell from an empty value. The pointer
// leads into the element, so it must not be used after the next element is read.
const std::wstring* findAttribute(const XMLElement& element, const wchar_t* name) {
  auto found = element.attributes.find(name);
  return found == element.attributes.end() ? nullptr : &found->second;
}

// A missing attribute, or one without digits, leaves the field as it was, so a value set
// beforehand stands.
void readInt(const XMLElement& element, const wchar_t* name, std::int32_t& field) {
  if (const std::wstring* value = findAttribute(element, name)) ReadFontInt(*value, field);
}

float readFloat(const XMLElement& element, const wchar_t* name) {
  float value = 0.0f;
  if (const std::wstring* text = findAttribute(element, name)) ReadFontFloat(*text, value);
  return value;
}

}  // namespace

bool PlumoFont::ParseXMLFile(const std::wstring& path) {
  XMLParser parser;
  if (!parser.OpenFile(path)) return false;
  return ParseXML(parser, path);
}

bool PlumoFont::ParseXMLData(const std::uint8_t* bytes, std::size_t size,
                             const std::wstring& name) {
  XMLParser parser;
  if (!parser.OpenData(bytes, size, name)) return false;
  return ParseXML(parser, name);
}

// Walks the elements in file order with a flag for each enclosing section, so a Plane outside
// ImagePlanes or a Char outside FontTable is ignored. A glyph page that fails to load is the one
// cause of false here, and Load then creates no text object.
bool PlumoFont::ParseXML(XMLParser& parser, const std::wstring& path) {
  ScopedLock hold(mLock);
  const std::wstring folder = GetPathFolder(path, true);
  bool inPlanes = false;
  bool inTable = false;
  XMLElement element;
  // The end of the file or the first damage ends the reading; what came before stays.
  while (parser.NextElement(&element)) {
    if (element.type == XMLElement::TYPE_END) {
      if (element.value == L"ImagePlanes") inPlanes = false;
      if (element.value == L"FontTable") inTable = false;
      continue;
    }
    if (element.type != XMLElement::TYPE_START) continue;
    if (element.value == L"TeskuFont") {
      ReadFontElement(element);
    } else if (element.value == L"ImagePlanes") {
      inPlanes = true;
    } else if (element.value == L"FontTable") {
      inTable = true;
    } else if (element.value == L"Plane" && inPlanes) {
      if (!ReadPlaneElement(element, folder)) return false;
    } else if (element.value == L"Char" && inTable) {
      ReadCharElement(element);
    }
  }
  return true;
}

void PlumoFont::ReadFontElement(const XMLElement& element) {
  if (const std::wstring* ascent = findAttribute(element, L"ascent")) {
    ReadFontInt(*ascent, mAscent);
    mAscent = SaturatingAdd(mAscent, 2);
  }
  readInt(element, L"descent", mDescent);
  readInt(element, L"kerning", mKerning);
  readInt(element, L"size", mSize);
  if (const std::wstring* style = findAttribute(element, L"style")) mStyle = *style;
  if (const std::wstring* name = findAttribute(element, L"name")) mName = *name;
  readInt(element, L"height", mHeight);
  // Comes after the fields it uses, with 2 already added to the ascent: ascent 20, descent 6 and
  // height 32 give mAscent 22 and a gap of 4. The 64-bit sum cannot overflow before it is
  // saturated.
  mTopGap = Saturate32(static_cast<std::int64_t>(mHeight) - mDescent - mAscent);
}

// True also covers a plane that is skipped for lack of a usable id, a path or an image cache;
// false is kept for an image that was requested and did not load, and it ends the whole parse.
bool PlumoFont::ReadPlaneElement(const XMLElement& element, const std::wstring& folder) {
  const std::wstring* idText = findAttribute(element, L"id");
  if (!idText) return true;
  std::int32_t id = 0;
  ReadFontInt(*idText, id);
  // The unsigned comparison rejects negative ids too: -1 becomes 4294967295, far above the last
  // page, 7. An id without digits stays 0 and so names the first page.
  if (static_cast<std::uint32_t>(id) >= static_cast<std::uint32_t>(kPageCount)) return true;
  const std::wstring* path = findAttribute(element, L"path");
  if (!path) return true;
  SharedImageCache* cache = gApp ? gApp->GetSharedImageCache() : nullptr;
  if (!cache) return true;
  mPages[id].Release();
  mPages[id] = cache->GetSharedImage(folder + *path, L"", true);
  if (mPages[id].Get()) return true;
  engineLog("Plumo::PlumoFont::ParseXMLFile :XML Font Loading Error: Could not load Glyph Page: %s",
            WStringToUtf8(*path).c_str());
  return false;
}

void PlumoFont::ReadCharElement(const XMLElement& element) {
  KTextGlyphRecord record{};
  if (const std::wstring* code = findAttribute(element, L"code")) {
    // Only the first character counts, cut to 16 bits as CharWidth does with the character it
    // looks up.
    if (!code->empty()) record.codePoint = static_cast<std::uint16_t>((*code)[0]);
  }
  readInt(element, L"graphic_id", record.page);
  // Left and top edges round down, right and bottom edges up, so a fractional cell widens to whole
  // pixels: sx1 10.6 and sx2 20.2 become 10 and 21.
  record.x1 = FloorTo16(readFloat(element, L"sx1"));
  record.y1 = FloorTo16(readFloat(element, L"sy1"));
  record.x2 = CeilTo16(readFloat(element, L"sx2"));
  record.y2 = CeilTo16(readFloat(element, L"sy2"));
  record.advance = CeilTo16(readFloat(element, L"advance"));
  record.xOffset = CeilTo16(readFloat(element, L"x_offset"));
  record.yOffset = CeilTo16(readFloat(element, L"y_offset"));
  mChars.push_back(record);
}

}  // namespace Plumo
