/*
 * Turns a comic's XML script into scenes and reads the caption box size from the shared settings.
 * The read loop passes each start tag through a table of name markers, and the chosen handler
 * reads attributes and appends a record to the newest scene, or to the newest object, layer or
 * action list in it. Tag order therefore decides ownership: a background opens a scene, an object
 * or layer follows it, and animations come after their owner. Malformed numbers become zero
 * instead of stopping the read, and skipped or unloadable content is reported with the file name
 * and line the loop keeps.
 */
#include "game/comics/ComicsScriptReader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "framework/util/StringUtils.h"
#include "framework/xml/XMLElement.h"
#include "framework/xml/XMLParser.h"
#include "game/data/DataLog.h"

namespace Plumo {
namespace {

// Both bounds are exclusive and exact in a double. -2147483648.5 lies inside them because it
// truncates to the int32 minimum, while 2147483648.0 is the first value too large.
constexpr double kInt32Low = -2147483649.0;
constexpr double kInt32High = 2147483648.0;
constexpr std::int32_t kMaxAlpha = 255;

// A missing attribute and an empty one look the same to the callers.
std::wstring attribute(const XMLElement& element, const wchar_t* name) {
  const auto found = element.attributes.find(name);
  return found == element.attributes.end() ? std::wstring() : found->second;
}

// The decimal reading; 0 for a malformed value.
double decimal(const XMLElement& element, const wchar_t* name) {
  double value = 0.0;
  if (!StringToDouble(attribute(element, name), value)) return 0.0;
  return value;
}

// A decimal that a float cannot hold reads as malformed.
float decimalFloat(const XMLElement& element, const wchar_t* name) {
  const double value = decimal(element, name);
  // The range is tested before the cast because converting a double beyond float's range is
  // undefined. 1e39 gives 0, and so does a NaN, which fails the comparison.
  return std::fabs(value) <= FLT_MAX ? static_cast<float>(value) : 0.0f;
}

// A decimal truncated toward zero; one beyond int32 reads as malformed.
std::int32_t decimalInt(const XMLElement& element, const wchar_t* name) {
  const double value = decimal(element, name);
  // 2.9 gives 2, -2.9 gives -2 and 3000000000 gives 0. The test must come before the cast, which
  // is undefined for a value that does not fit.
  return value > kInt32Low && value < kInt32High ? static_cast<std::int32_t>(value) : 0;
}

std::int32_t integer(const XMLElement& element, const wchar_t* name) {
  std::int32_t value = 0;
  if (!StringToInt(attribute(element, name), value)) return 0;
  return value;
}

// Only the value 1 sets such a flag; 2 or -1 leaves it off, unlike nonZero.
bool isOne(const XMLElement& element, const wchar_t* name) { return integer(element, name) == 1; }

// A fraction such as 0.5 counts as set, since the value is not truncated first.
bool nonZero(const XMLElement& element, const wchar_t* name) {
  return decimal(element, name) != 0.0;
}

bool isSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

std::vector<std::wstring> segments(const std::wstring& name) {
  // Starting with one empty segment keeps back() valid below and means that the result is never
  // empty.
  std::vector<std::wstring> parts(1);
  for (const wchar_t c : name) {
    if (isSeparator(c)) {
      // Leading, trailing and doubled separators leave empty segments: "a//b" gives "a", "" and
      // "b". IsSafeDataName depends on seeing them.
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// The start, end and layer start times every animation record carries.
template <class Record>
Record timed(const XMLElement& element, bool layer) {
  // For an object's animation, layerstrt is not read and mLayerStartTime stays as the record was
  // created.
  Record record;
  record.mStartTime = decimalFloat(element, L"start");
  record.mEndTime = decimalFloat(element, L"end");
  if (layer) record.mLayerStartTime = decimalFloat(element, L"layerstrt");
  return record;
}

// A layer's animation goes to its working list and to the saved copy; an object's to the first.
template <class Record>
void append(std::vector<Record>& working, std::vector<Record>& saved, const Record& record,
            bool layer) {
  // The saved copy keeps the script's own times; RestartAnimations refills the working lists from
  // it when a layer repeats.
  working.push_back(record);
  if (layer) saved.push_back(record);
}

}  // namespace

std::wstring ComicsScriptPath(std::int32_t number) {
  return StrFormat(L"data/properties/comics/comics_%d.xml", number);
}

bool IsSafeDataName(const std::wstring& name) {
  if (name.empty()) return false;
  for (const std::wstring& part : segments(name)) {
    // "a/../b" splits into "a", ".." and "b" and is refused, since ".." could climb out of the
    // data folder. The empty test also covers a leading separator, which would make the path
    // absolute.
    if (part.empty() || part == L"." || part == L"..") return false;
    // A colon is refused in any segment, not just the first.
    if (part.find(L':') != std::wstring::npos) return false;
  }
  return true;
}

bool IsSafeDataPath(const std::wstring& path) {
  if (!IsSafeDataName(path)) return false;
  const std::vector<std::wstring> parts = segments(path);
  // "Data\a.ogg" passes, but "data" alone does not, as nothing follows the folder.
  return parts.size() >= 2 && StringToLower(parts.front()) == L"data";
}

// The texts are matched anywhere in a tag's name, with case. None of them is contained in another,
// so "LayerMv_1" does not also match "Move_" or "Layer_". A new marker must keep to this, or one
// tag would run two handlers.
const ComicsScriptReader::Marker ComicsScriptReader::kMarkers[] = {
    {L"Object_", &ComicsScriptReader::AddObject},
    {L"Move_", &ComicsScriptReader::AddMove<false>},
    {L"Fade_", &ComicsScriptReader::AddFade<false>},
    {L"Walk_", &ComicsScriptReader::AddWalk<false>},
    {L"Scale_", &ComicsScriptReader::AddScale<false>},
    {L"Image_", &ComicsScriptReader::AddImageSwap<false>},
    {L"Action_", &ComicsScriptReader::AddActionList},
    {L"RemoveObj_", &ComicsScriptReader::AddRemoveObject},
    {L"PlaySnd_", &ComicsScriptReader::AddPlaySound},
    {L"StopSnd_", &ComicsScriptReader::AddStopSound},
    {L"RemoveLay_", &ComicsScriptReader::AddRemoveLayer},
    {L"Text_", &ComicsScriptReader::AddText},
    {L"Zoom_", &ComicsScriptReader::AddZoom},
    {L"Rotate_", &ComicsScriptReader::AddRotate<false>},
    {L"Sound_", &ComicsScriptReader::AddSound},
    {L"Layer_", &ComicsScriptReader::AddLayer},
    {L"LayerMv_", &ComicsScriptReader::AddMove<true>},
    {L"LayerFd_", &ComicsScriptReader::AddFade<true>},
    {L"LayerWlk_", &ComicsScriptReader::AddWalk<true>},
    {L"LayerScl_", &ComicsScriptReader::AddScale<true>},
    {L"LayerImg_", &ComicsScriptReader::AddImageSwap<true>},
    {L"LayerRtt_", &ComicsScriptReader::AddRotate<true>},
};

// The assets and the scene list are held by reference and must outlive the reader. Scenes already
// in the list count toward the scene number AddBackground expects, so a script starting at Scene_1
// needs an empty list.
ComicsScriptReader::ComicsScriptReader(std::int32_t number, ComicsAssets& assets,
                                       std::vector<ComicsScene>& scenes)
    : mNumber(number),
      mAssets(assets),
      mScenes(scenes),
      mComicsName(StrFormat(L"Comics_%d", number)) {}

// The result tells only whether the file opened. An XML error found later is reported by Read, the
// scenes added before it stay, and the result is still true.
bool ComicsScriptReader::ReadFile(const std::wstring& path) {
  XMLParser reader;
  if (!reader.OpenFile(path) || reader.HasFailed()) return false;
  Read(reader);
  return true;
}

bool ComicsScriptReader::ReadData(const std::uint8_t* bytes, std::size_t size,
                                  const std::wstring& name) {
  XMLParser reader;
  if (!reader.OpenData(bytes, size, name) || reader.HasFailed()) return false;
  Read(reader);
  return true;
}

void ComicsScriptReader::Read(XMLParser& reader) {
  mFileName = reader.GetFileName();
  XMLElement element;
  while (reader.NextElement(&element)) {
    // Stored before the handler runs, so a Report made from any depth below it names this
    // element's line.
    mLine = reader.GetCurrentLineNum();
    if (element.type == XMLElement::TYPE_START) OnStartTag(element);
  }
  // The loop ends in the same way at the end of the data and at an error; only this test tells
  // them apart.
  if (reader.HasFailed()) {
    ReportDataProblem(StrFormat("%s: line %d: %s", mFileName.c_str(), reader.GetCurrentLineNum(),
                                WStringToUtf8(reader.GetErrorText()).c_str()));
  }
}

void ComicsScriptReader::OnStartTag(const XMLElement& element) {
  const std::wstring& name = element.value;
  if (element.section == L"Comicses" && name == mComicsName) return;
  if (name == L"Background") AddBackground(element);
  for (const Marker& marker : kMarkers) {
    // There is no break after a match: a tag named "Move_Fade_1" would add both a move and a fade.
    if (name.find(marker.text) != std::wstring::npos) (this->*marker.handler)(element);
  }
}

void ComicsScriptReader::Report(const XMLElement& element, const std::string& what) {
  ReportDataProblem(StrFormat("%s: line %d: %s: %s", mFileName.c_str(), mLine,
                              WStringToUtf8(element.value).c_str(), what.c_str()));
}

// A picture is optional: without a name the result is empty and nothing is reported. A refused
// name or a failed load is reported, yet the caller still adds its record, so users of the picture
// must test Get().
ComicsPicture ComicsScriptReader::ReadPicture(const XMLElement& element) {
  const std::wstring name = attribute(element, L"image");
  if (name.empty()) return {};
  if (!IsSafeDataName(name)) {
    Report(element, "picture name refused: " + WStringToUtf8(name));
    return {};
  }
  // The folder is put in front only after the check, so scripts name pictures relative to it:
  // "comics/a.png" loads "data/comics/a.png".
  ComicsPicture picture = mAssets.GetImage(L"data/" + name);
  if (!picture.Get()) Report(element, "picture not loaded: data/" + WStringToUtf8(name));
  return picture;
}

// The pointer goes into the scene vector and may dangle once another scene is added, so handlers
// use it within a single call only.
ComicsScene* ComicsScriptReader::LastScene(const XMLElement& element) {
  if (mScenes.empty()) {
    Report(element, "skipped: no scene before it");
    return nullptr;
  }
  return &mScenes.back();
}

ComicsObject* ComicsScriptReader::LastOwner(const XMLElement& element, bool layer) {
  ComicsScene* scene = LastScene(element);
  // LastScene has already reported the missing scene, so a second report is not made here.
  if (!scene) return nullptr;
  std::vector<ComicsObject>& owners = layer ? scene->mLayers : scene->mObjects;
  if (owners.empty()) {
    Report(element, layer ? "skipped: no layer before it" : "skipped: no object before it");
    return nullptr;
  }
  return &owners.back();
}

ComicsActionList* ComicsScriptReader::LastActionList(const XMLElement& element) {
  ComicsScene* scene = LastScene(element);
  if (!scene) return nullptr;
  if (scene->mActionLists.empty()) {
    Report(element, "skipped: no action list before it");
    return nullptr;
  }
  return &scene->mActionLists.back();
}

void ComicsScriptReader::AddBackground(const XMLElement& element) {
  // With two scenes already read for comic 3, the next background must sit in
  // "Comicses/Comics_3/Scene_3".
  const std::wstring section =
      StrFormat(L"Comicses/%s/Scene_%d", mComicsName.c_str(), static_cast<int>(mScenes.size()) + 1);
  // A background in another section is passed over without a report. Scenes must be numbered from
  // 1 without gaps: after Scene_1 only Scene_2 is accepted, and a Scene_3 placed there adds
  // nothing.
  if (element.section != section) return;
  ComicsScene scene;
  scene.mBackground = ReadPicture(element);
  scene.mEndTime = decimalFloat(element, L"end");
  // The timeline takes its update count modulo this value, so it must not be zero.
  scene.mFadeSpeed = std::max(decimalInt(element, L"fadespeed"), 1);
  scene.mDontDrawLayer = nonZero(element, L"dontdrawlayer");
  // The scales only shrink: a picture 2048 wide on a screen 1024 wide gets 0.5, and a smaller one
  // keeps the default. Each axis is fitted by itself, so the proportions may change.
  if (PlumoImage* picture = scene.mBackground.Get()) {
    const std::int32_t width = mAssets.GetScreenWidth();
    const std::int32_t height = mAssets.GetScreenHeight();
    if (picture->GetWidth() > width) scene.mFitScaleX = float(width) / float(picture->GetWidth());
    if (picture->GetHeight() > height) {
      scene.mFitScaleY = float(height) / float(picture->GetHeight());
    }
  }
  // The scene is added even when its picture is missing, which keeps the numbering right for the
  // scenes after it.
  mScenes.push_back(scene);
}

void ComicsScriptReader::AddObject(const XMLElement& element) { AddOwner(element, false); }

void ComicsScriptReader::AddLayer(const XMLElement& element) { AddOwner(element, true); }

void ComicsScriptReader::AddOwner(const XMLElement& element, bool layer) {
  ComicsScene* scene = LastScene(element);
  if (!scene) return;
  ComicsObject object;
  object.mImage = ReadPicture(element);
  object.mX = decimalFloat(element, L"x");
  object.mY = decimalFloat(element, L"y");
  object.mStartTime = decimalFloat(element, L"start");
  // onStart and onEnd hold positions of action lists within the scene, counted from 1; 0 means
  // none. They are not ids.
  object.mOnStart = decimalInt(element, L"onStart");
  object.mOnEnd = decimalInt(element, L"onEnd");
  // The remove actions find their object or layer by this id.
  object.mId = decimalInt(element, L"id");
  if (layer) {
    object.mLayerStartTime = decimalFloat(element, L"layerstrt");
    object.mRepeat = isOne(element, L"repeat");
  }
  (layer ? scene->mLayers : scene->mObjects).push_back(object);
}

// One body serves the object and the layer tag. kLayer picks the owner list, decides whether
// layerstrt is read and whether a saved copy is kept; the other animation handlers follow the same
// pattern.
template <bool kLayer>
void ComicsScriptReader::AddMove(const XMLElement& element) {
  ComicsObject* owner = LastOwner(element, kLayer);
  if (!owner) return;
  auto move = timed<ComicsMove>(element, kLayer);
  move.mTargetX = integer(element, L"x");
  move.mTargetY = integer(element, L"y");
  move.mSpeed = decimalFloat(element, L"speed");
  append(owner->mMoves, owner->mMovesSaved, move, kLayer);
}

template <bool kLayer>
void ComicsScriptReader::AddFade(const XMLElement& element) {
  ComicsObject* owner = LastOwner(element, kLayer);
  if (!owner) return;
  auto fade = timed<ComicsFade>(element, kLayer);
  fade.mSpeed = decimalFloat(element, L"speed");
  // Clamped to 0..255: 300 becomes 255 and -5 becomes 0.
  fade.mTargetAlpha = std::clamp(integer(element, L"alpha"), 0, kMaxAlpha);
  append(owner->mFades, owner->mFadesSaved, fade, kLayer);
}

template <bool kLayer>
void ComicsScriptReader::AddWalk(const XMLElement& element) {
  ComicsObject* owner = LastOwner(element, kLayer);
  if (!owner) return;
  auto walk = timed<ComicsWalk>(element, kLayer);
  walk.mAmplitude = decimalFloat(element, L"amp");
  walk.mWaveLength = decimalFloat(element, L"dur");
  // Read as a whole number, unlike the speeds of the other animations.
  walk.mSpeed = integer(element, L"speed");
  append(owner->mWalks, owner->mWalksSaved, walk, kLayer);
}

template <bool kLayer>
void ComicsScriptReader::AddScale(const XMLElement& element) {
  ComicsObject* owner = LastOwner(element, kLayer);
  if (!owner) return;
  auto scale = timed<ComicsScale>(element, kLayer);
  scale.mTargetScale = decimalFloat(element, L"scale");
  scale.mSpeed = decimalFloat(element, L"speed");
  append(owner->mScales, owner->mScalesSaved, scale, kLayer);
}

template <bool kLayer>
void ComicsScriptReader::AddImageSwap(const XMLElement& element) {
  ComicsObject* owner = LastOwner(element, kLayer);
  // Leaving before ReadPicture means that no picture is loaded for a swap that has no owner.
  if (!owner) return;
  auto swap = timed<ComicsImageSwap>(element, kLayer);
  swap.mX = integer(element, L"x");
  swap.mY = integer(element, L"y");
  swap.mImage = ReadPicture(element);
  swap.mDontChangeCoords = isOne(element, L"dontChangeCoords");
  append(owner->mImageSwaps, owner->mImageSwapsSaved, swap, kLayer);
}

template <bool kLayer>
void ComicsScriptReader::AddRotate(const XMLElement& element) {
  ComicsObject* owner = LastOwner(element, kLayer);
  if (!owner) return;
  auto rotate = timed<ComicsRotate>(element, kLayer);
  rotate.mSpeed = decimalFloat(element, L"speed");
  // A missing, malformed or zero dest means increasing, and so does 0.5, which truncates to 0.
  rotate.mIncreasing = decimalInt(element, L"dest") == 0;
  append(owner->mRotates, owner->mRotatesSaved, rotate, kLayer);
}

void ComicsScriptReader::AddText(const XMLElement& element) {
  ComicsScene* scene = LastScene(element);
  if (!scene) return;
  ComicsText text;
  // Texts and zooms spell this attribute "start_time", while objects and animations use "start".
  text.mStartTime = decimalFloat(element, L"start_time");
  text.mSpeed = decimalFloat(element, L"speed");
  // The script carries only a number: textid 12 asks the assets for IDS_COMICS_TEXT_12.
  text.mText = mAssets.GetText(StrFormat(L"IDS_COMICS_TEXT_%d", decimalInt(element, L"textid")));
  text.mOnStart = decimalInt(element, L"onStart");
  text.mOnEnd = decimalInt(element, L"onEnd");
  text.mAvatar = integer(element, L"avatar");
  text.mDontStopScene = isOne(element, L"dontstopscene");
  scene->mTexts.push_back(text);
}

void ComicsScriptReader::AddZoom(const XMLElement& element) {
  ComicsScene* scene = LastScene(element);
  if (!scene) return;
  ComicsZoom zoom;
  zoom.mX = static_cast<float>(integer(element, L"x"));
  zoom.mY = static_cast<float>(integer(element, L"y"));
  zoom.mStartTime = decimalFloat(element, L"start_time");
  zoom.mZoom = decimalFloat(element, L"zoom");
  zoom.mSpeed = decimalFloat(element, L"speed");
  zoom.mEndTime = decimalFloat(element, L"end_time");
  zoom.mZoomOutSpeed = decimalFloat(element, L"zoomoutspeed");
  scene->mZooms.push_back(zoom);
}

void ComicsScriptReader::AddSound(const XMLElement& element) {
  ComicsScene* scene = LastScene(element);
  if (!scene) return;
  ComicsSound sound;
  sound.mId = decimalInt(element, L"id");
  sound.mPath = attribute(element, L"path");
  // Sound paths are written with the data folder included, while ReadPicture adds it to picture
  // names.
  if (!IsSafeDataPath(sound.mPath)) {
    Report(element, "sound path refused: " + WStringToUtf8(sound.mPath));
  } else {
    sound.mSampleId = mAssets.GetFreeSampleId();
    // The slot number is tested first, so nothing is loaded into a negative slot, and KeepSample
    // runs only after a successful load.
    if (sound.mSampleId >= 0 &&
        mAssets.LoadSample(sound.mSampleId, sound.mPath, kComicsSoundVolume)) {
      mAssets.KeepSample(sound.mSampleId);
    } else {
      // A slot left empty must not stand for this sound: the next sound gets it.
      sound.mSampleId = -1;
      Report(element, "sound not loaded: " + WStringToUtf8(sound.mPath));
    }
  }
  // Added even when it cannot play, so an action with its id still finds an entry; the timeline
  // plays it only when mSampleId is 0 or more.
  scene->mSounds.push_back(sound);
}

void ComicsScriptReader::AddActionList(const XMLElement& element) {
  ComicsScene* scene = LastScene(element);
  // The list starts empty and takes the action tags that follow until the next list opens. Its
  // place in this vector is the number that onStart and onEnd refer to.
  if (scene) scene->mActionLists.emplace_back();
}

void ComicsScriptReader::AddPlaySound(const XMLElement& element) {
  AddAction(element, L"playSound");
}
void ComicsScriptReader::AddStopSound(const XMLElement& element) {
  AddAction(element, L"stopSound");
}
void ComicsScriptReader::AddRemoveObject(const XMLElement& element) {
  AddAction(element, L"removeObject");
}
void ComicsScriptReader::AddRemoveLayer(const XMLElement& element) {
  AddAction(element, L"removeLayer");
}

void ComicsScriptReader::AddAction(const XMLElement& element, const wchar_t* word) {
  ComicsActionList* list = LastActionList(element);
  // value1 is a sound's id for the play and stop words, and an object's or layer's id for the
  // remove words.
  if (list) list->mActions.push_back(comicsActionKind(word, decimalInt(element, L"value1")));
}

ComicsAction comicsActionKind(const std::wstring& word, std::int32_t value) {
  static const wchar_t* const kWords[] = {L"playSound", L"stopSound", L"removeObject",
                                          L"removeLayer"};
  ComicsAction action;
  action.mValue = value;
  for (std::int32_t i = 0; i < 4; ++i) {
    // The type is the word's place counted from 1, so "removeObject" gives 3. RunAction casts it
    // to ComicsActionType, so the order of the words must agree with that enum. An unknown word
    // leaves the type at its default.
    if (word == kWords[i]) action.mType = i + 1;
  }
  return action;
}

std::int32_t ReadComicsTextArea(XMLParser& reader, std::int32_t size) {
  XMLElement element;
  while (reader.NextElement(&element)) {
    if (element.type != XMLElement::TYPE_START) continue;
    if (element.section != L"Settings/Options" || element.value != L"TextArea") continue;
    // There is no break, so the last matching element wins. A malformed size counts as 0 and does
    // not fall back to the size passed in.
    size = std::clamp(integer(element, L"size"), 0, kMaxTextAreaSize);
  }
  return size;
}

std::int32_t LoadComicsTextArea(const std::wstring& path) {
  XMLParser reader;
  if (!reader.OpenFile(path) || reader.HasFailed()) return kDefaultTextAreaSize;
  return ReadComicsTextArea(reader, kDefaultTextAreaSize);
}

std::int32_t LoadComicsTextAreaData(const std::uint8_t* bytes, std::size_t size) {
  XMLParser reader;
  if (!reader.OpenData(bytes, size, L"comics_settings.xml") || reader.HasFailed()) {
    return kDefaultTextAreaSize;
  }
  return ReadComicsTextArea(reader, kDefaultTextAreaSize);
}

}  // namespace Plumo
