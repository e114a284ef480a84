// The readers of a comic's script (comics_N.xml) and of the shared comics settings: the script
// becomes scenes of the comics model, with every picture and sound it names loaded through the
// assets. Content the script places before its owner, and picture or sound names that leave the
// data folder, are skipped and reported as data problems.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/comics/ComicsAssets.h"
#include "game/comics/ComicsModel.h"

namespace Plumo {

class XMLParser;
struct XMLElement;

constexpr const wchar_t* kComicsSettingsPath = L"data/properties/comics/comics_settings.xml";
// The caption box height, in percent of the screen, when the settings give none.
constexpr std::int32_t kDefaultTextAreaSize = 25;
constexpr std::int32_t kMaxTextAreaSize = 100;
// The load volume of the script's sounds.
constexpr std::int32_t kComicsSoundVolume = 100;

// "data/properties/comics/comics_<number>.xml".
std::wstring ComicsScriptPath(std::int32_t number);

// True for a relative name of non-empty segments with no "." or "..", no drive letter and no
// leading separator; '/' and '\' both separate.
bool IsSafeDataName(const std::wstring& name);
// A safe name whose first segment is "data" (any case), with more after it.
bool IsSafeDataPath(const std::wstring& path);

class ComicsScriptReader {
 public:
  // Appends the scenes of comic `number` to `scenes`.
  ComicsScriptReader(std::int32_t number, ComicsAssets& assets, std::vector<ComicsScene>& scenes);

  // False, with nothing read, when the file cannot be opened.
  bool ReadFile(const std::wstring& path);
  bool ReadData(const std::uint8_t* bytes, std::size_t size, const std::wstring& name);
  // Reads an opened reader to its end or its first error.
  void Read(XMLParser& reader);

 private:
  using Handler = void (ComicsScriptReader::*)(const XMLElement&);
  struct Marker {
    const wchar_t* text;
    Handler handler;
  };
  static const Marker kMarkers[];

  void OnStartTag(const XMLElement& element);
  void Report(const XMLElement& element, const std::string& what);

  ComicsPicture ReadPicture(const XMLElement& element);
  ComicsScene* LastScene(const XMLElement& element);
  ComicsObject* LastOwner(const XMLElement& element, bool layer);
  ComicsActionList* LastActionList(const XMLElement& element);

  void AddBackground(const XMLElement& element);
  void AddObject(const XMLElement& element);
  void AddLayer(const XMLElement& element);
  void AddOwner(const XMLElement& element, bool layer);
  template <bool kLayer>
  void AddMove(const XMLElement& element);
  template <bool kLayer>
  void AddFade(const XMLElement& element);
  template <bool kLayer>
  void AddWalk(const XMLElement& element);
  template <bool kLayer>
  void AddScale(const XMLElement& element);
  template <bool kLayer>
  void AddImageSwap(const XMLElement& element);
  template <bool kLayer>
  void AddRotate(const XMLElement& element);
  void AddText(const XMLElement& element);
  void AddZoom(const XMLElement& element);
  void AddSound(const XMLElement& element);
  void AddActionList(const XMLElement& element);
  void AddPlaySound(const XMLElement& element);
  void AddStopSound(const XMLElement& element);
  void AddRemoveObject(const XMLElement& element);
  void AddRemoveLayer(const XMLElement& element);
  void AddAction(const XMLElement& element, const wchar_t* word);

  std::int32_t mNumber;
  ComicsAssets& mAssets;
  std::vector<ComicsScene>& mScenes;
  std::wstring mComicsName;  // "Comics_<number>"
  std::string mFileName;
  std::int32_t mLine = 0;
};

// The last "TextArea" size of the settings in section Settings/Options, clamped to 0..100;
// `size` when there is none.
std::int32_t ReadComicsTextArea(XMLParser& reader, std::int32_t size);
// The settings file's size; kDefaultTextAreaSize when the file or the element is missing.
std::int32_t LoadComicsTextArea(const std::wstring& path);
std::int32_t LoadComicsTextAreaData(const std::uint8_t* bytes, std::size_t size);

}  // namespace Plumo
