// Reading the resource manifest into records; nothing is loaded here.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/core/KMiscTools.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceValues.h"
#include "framework/util/Buffer.h"
#include "framework/util/PathUtils.h"
#include "framework/util/StringUtils.h"
#include "framework/xml/XMLParser.h"

namespace Plumo {

namespace {

// A path that begins with '!' skips the default path; this one also marks the record as made by
// the program.
constexpr wchar_t kProgramPath[] = L"!program";
constexpr wchar_t kTrueTypeExtension[] = L".ttf";
constexpr std::int32_t kColorizeEntries = 4;
constexpr std::int32_t kColorMax = 255;

// The attribute names each element allows, in ascending order.
constexpr std::wstring_view kSetDefaultsAttributes[] = {L"idprefix", L"path"};
// CheckResourceAttributes finds names here by binary search, so a name put out of order would be
// missed. The static_assert below stops the build in that case.
constexpr std::wstring_view kImageAttributes[] = {
    L"alias",         L"alphagrid", L"alphaimage", L"anim",     L"begindelay", L"colorize",
    L"cols",          L"enddelay",  L"framedelay", L"framemap", L"hue",        L"id",
    L"mirrorx",       L"mirrory",   L"noalpha",    L"noblend",  L"nopurge",    L"path",
    L"perframedelay", L"rotation",  L"rows",       L"scalex",   L"scaley",     L"total",
    L"variant",       L"wrapmode"};
constexpr std::wstring_view kSoundAttributes[] = {L"alias", L"id", L"path", L"volume"};
constexpr std::wstring_view kMusicAttributes[] = {L"alias", L"forceload", L"id", L"path",
                                                  L"volume"};
constexpr std::wstring_view kFontAttributes[] = {L"alias", L"id", L"path", L"size", L"variant"};
constexpr std::wstring_view kMovieAttributes[] = {L"alias", L"id", L"path", L"preload"};

// One element's rule: its tag, the word its error text uses, and the half-open range of names it
// allows.
struct AllowedSet {
  std::wstring_view element;
  const wchar_t* kind;
  const std::wstring_view* begin;
  const std::wstring_view* end;
};

// Taking the array by reference lets N be deduced, so the end pointer follows the table when a
// name is added.
template <std::size_t N>
constexpr AllowedSet allowed(std::wstring_view element, const wchar_t* kind,
                             const std::wstring_view (&names)[N]) {
  return {element, kind, names, names + N};
}

// A new element needs a row here as well as a branch in ParseResources; without a row its
// attributes go unchecked.
constexpr AllowedSet kAllowedSets[] = {
    allowed(L"SetDefaults", L"SetDefaults", kSetDefaultsAttributes),
    allowed(L"Image", L"image", kImageAttributes),
    allowed(L"Font", L"font", kFontAttributes),
    allowed(L"Sound", L"sound", kSoundAttributes),
    allowed(L"Music", L"music", kMusicAttributes),
    allowed(L"Movie", L"movie", kMovieAttributes),
};

constexpr bool sorted(const AllowedSet& set) {
  // Neighbours are compared with a strict less-than, so a name listed twice fails just as one out
  // of order does. Testing name + 1 keeps name[1] inside the table.
  for (const std::wstring_view* name = set.begin; name + 1 < set.end; ++name)
    if (!(name[0] < name[1])) return false;
  return true;
}
static_assert(std::all_of(std::begin(kAllowedSets), std::end(kAllowedSets), sorted));

// The attribute's value, or none. Elements carry few attributes: a walk of the ordered map
// costs less than making a key.
const std::wstring* find(const XMLElement* element, std::wstring_view name) {
  for (const auto& [key, text] : element->attributes) {
    if (key == name) return &text;
    // The map is ordered, so a key past the wanted name ends the search: looking for "cols" stops
    // at "hue".
    if (std::wstring_view(key) > name) break;
  }
  return nullptr;
}

// Presence alone counts for flag attributes: nopurge="false" sets the flag just as nopurge="true"
// does.
bool has(const XMLElement* element, std::wstring_view name) { return find(element, name); }

// The value, or an empty text when the attribute is absent.
std::wstring value(const XMLElement* element, std::wstring_view name) {
  const std::wstring* found = find(element, name);
  return found ? *found : std::wstring();
}

// The volume attribute when present; false when it is outside 0..100.
bool readVolume(const XMLElement* element, std::int32_t& volume) {
  // Without the attribute the caller's value stays, which for a new record is the default of 100.
  if (const std::wstring* text = find(element, L"volume")) volume = ReadResourceInt(*text);
  return volume >= ResourceManager::kMinVolume && volume <= ResourceManager::kMaxVolume;
}

std::wstring withoutTrailingSeparator(std::wstring text) {
  // Takes off one separator at most: "images/" becomes "images", while "images//" becomes
  // "images/".
  if (!text.empty() && (text.back() == L'/' || text.back() == L'\\')) text.pop_back();
  return text;
}

// From the last '.' to the end, ASCII letters in lower case; empty without a '.'.
std::wstring fontExtension(const std::wstring& path) {
  const std::size_t dot = path.rfind(L'.');
  return dot == std::wstring::npos ? std::wstring() : StringToLower(path.substr(dot));
}

}  // namespace

// Returns false so that a parse method can record its error and give up in one statement. Later
// errors are dropped, because they tend to follow from the first.
bool ResourceManager::Fail(const std::wstring& text) {
  if (mHasFailed) return false;
  mHasFailed = true;
  mError = text;
  // The line and file name are added only while the reader exists, so callers must report an error
  // before they reset mXMLParser.
  if (mXMLParser) {
    const std::int32_t line = mXMLParser->GetCurrentLineNum();
    if (line > 0) mError += StrFormat(L" On Line %d", line);
    if (!mManifestName.empty()) mError += L" in File '" + mManifestName + L"'.";
  }
  if (mError.find(L"ResourceManager") != std::wstring::npos)
    engineLog("%s", WStringToUtf8(mError).c_str());
  return false;
}

bool ResourceManager::ParseResourcesFile(const std::wstring& path) {
  Buffer bytes;
  const bool found = ReadBufferFromFile(path, bytes);
  if (!found || bytes.GetDataLen() == 0) {
    // The guard is taken here only to record the error. On the normal path ParseResourcesData
    // takes its own before it touches the manager.
    UseGuard use(*this, "ParseResourcesFile");
    if (use.Refused()) return false;
    Fail(std::wstring(L"Plumo::ResourceManager::ParseResourcesFile : ERROR : ") +
         (found ? L"Resource file is empty: " : L"Resource file not found: ") + path);
    return false;
  }
  // The local buffer owns the bytes and outlives the whole parse, which ends before this call
  // returns.
  return ParseResourcesData(bytes.GetDataPtr(), static_cast<std::size_t>(bytes.GetDataLen()), path);
}

bool ResourceManager::ParseResourcesData(const std::uint8_t* bytes, std::size_t size,
                                         const std::wstring& name) {
  UseGuard use(*this, "ParseResourcesData");
  if (use.Refused()) return false;
  // Each manifest gets a fresh reader, but records, groups, defaults and the error state carry
  // over. Several manifests therefore add up, and an error in one makes the next return false too.
  mXMLParser = std::make_unique<XMLParser>();
  // The error text below already ends with the name, so the stored one is cleared to keep Fail
  // from adding a second.
  mManifestName.clear();
  if (!mXMLParser->OpenData(bytes, size, name)) {
    Fail(L"Plumo::ResourceManager::ParseResourcesFile : ERROR : Resource file not found: " + name);
    mXMLParser.reset();
    return false;
  }
  mManifestName = name;
  return ParseOpenedManifest();
}

// Skips whatever comes before the first start tag, which must be the root, and leaves the content
// to DoParseResources. Needs an open reader and leaves none behind.
bool ResourceManager::ParseOpenedManifest() {
  XMLElement element;
  bool result = false;
  for (;;) {
    if (!mXMLParser->NextElement(&element)) {
      // A clean end of the file leaves the reader without a text of its own.
      const std::wstring reason = mXMLParser->HasFailed()
                                      ? mXMLParser->GetErrorText()
                                      : L"Unexpected End of File: no ResourceManifest tag.";
      Fail(L"Plumo::ResourceManager::ParseResourcesFile : ERROR : " + reason);
      break;
    }
    if (element.type != XMLElement::TYPE_START) continue;
    if (element.value == L"ResourceManifest")
      result = DoParseResources();
    else
      Fail(L"Plumo::ResourceManager::ParseResourceFile : ERROR : Expecting ResourceManifest tag.");
    break;
  }
  // DoParseResources has already dropped the reader on its path; the error paths reach this point
  // with it still open. Resetting twice does no harm.
  mXMLParser.reset();
  mManifestName.clear();
  return result;
}

// Reads the sections under the root one by one, each start tag selecting the group that
// ParseResources then fills. The result is false if the manager holds any error, including one
// from before this call.
bool ResourceManager::DoParseResources() {
  XMLElement element;
  // Groups read their own end tags: an end tag here is the root's.
  bool rootClosed = false;
  while (mXMLParser && mXMLParser->NextElement(&element)) {
    if (element.type == XMLElement::TYPE_START) {
      if (element.value != L"Resources") {
        Fail(L"Plumo::ResourceManager::DoParseResources : ERROR : Invalid Section '" +
             element.value + L"'.");
        break;
      }
      mCurResGroup = value(&element, L"id");
      // Indexing makes the group or finds the existing one, so two sections with the same id fill
      // one list. Map nodes stay put, so the pointer survives the adding of further groups.
      mCurResGroupList = &mResGroupMap[mCurResGroup];
      if (mCurResGroup.empty()) {
        Fail(L"Plumo::ResourceManager::DoParseResources : ERROR : No id specified.");
        break;
      }
      // False may come without a recorded error when the reader ran out; the checks after the loop
      // then supply the text.
      if (!ParseResources()) break;
    } else if (element.type == XMLElement::TYPE_TEXT) {
      Fail(L"Plumo::ResourceManager::DoParseResources : ERROR : Element Not Expected '" +
           element.value + L"'.");
      break;
    } else if (element.type == XMLElement::TYPE_END) {
      rootClosed = true;
    }
  }
  // The reader's own reason goes before the general one about a cut file. If something was already
  // recorded above, Fail ignores both.
  if (mXMLParser && mXMLParser->HasFailed()) {
    Fail(L"Plumo::ResourceManager::DoParseResources : ERROR : " + mXMLParser->GetErrorText());
  } else if (!rootClosed) {
    // A cut file: what it lost cannot be told.
    Fail(
        L"Plumo::ResourceManager::DoParseResources : ERROR : Unexpected End of File: "
        L"ResourceManifest is not closed.");
  }
  mXMLParser.reset();
  return !mHasFailed;
}

// Reads one section up to its end tag. Each pass consumes a resource's start and end tag together,
// so an end tag seen at the top of the loop belongs to the section.
bool ResourceManager::ParseResources() {
  XMLElement element;
  for (;;) {
    // No error is recorded here: DoParseResources knows whether the reader failed or the file
    // simply stopped.
    if (!mXMLParser->NextElement(&element)) return false;
    if (element.type == XMLElement::TYPE_END) return true;
    if (element.type == XMLElement::TYPE_TEXT)
      return Fail(L"Plumo::ResourceManager::ParseResources : ERROR : Element Not Expected '" +
                  element.value + L"'.");
    if (element.type != XMLElement::TYPE_START) continue;

    // Runs before the record is made, so a misspelt attribute leaves no record behind.
    if (!CheckResourceAttributes(&element)) return false;
    // Refers into element, which the next NextElement call overwrites; it must not be used after
    // that.
    const std::wstring& name = element.value;
    bool ok = false;
    if (name == L"Image") {
      ok = ParseImageResource(&element);
    } else if (name == L"Sound") {
      ok = ParseSoundResource(&element);
    } else if (name == L"Font") {
      ok = ParseFontResource(&element);
    } else if (name == L"SetDefaults") {
      ParseSetDefaults(&element);
      ok = true;
    } else if (name == L"Music") {
      ok = ParseMusicResource(&element);
    } else if (name == L"Movie") {
      ok = ParseMovieResource(&element);
    } else {
      return Fail(L"Plumo::ResourceManager::ParseResources : ERROR : Invalid Section '" + name +
                  L"'.");
    }
    if (!ok) return false;

    // A resource holds nothing but attributes, so its end tag has to follow at once; text or a
    // nested element is refused.
    if (!mXMLParser->NextElement(&element)) return false;
    if (element.type != XMLElement::TYPE_END)
      return Fail(L"Plumo::ResourceManager::ParseResources : ERROR : Unexpected element found '" +
                  element.value + L"'.");
  }
}

bool ResourceManager::CheckResourceAttributes(XMLElement* element) {
  const auto set = std::find_if(std::begin(kAllowedSets), std::end(kAllowedSets),
                                [&](const AllowedSet& s) { return s.element == element->value; });
  // An unlisted element passes here and is refused by name in ParseResources, which gives the
  // clearer error.
  if (set == std::end(kAllowedSets)) return true;
  // The attribute map is ordered by name, so the first unknown name is the first in that order.
  for (const auto& [name, text] : element->attributes) {
    if (!std::binary_search(set->begin, set->end, std::wstring_view(name)))
      return Fail(std::wstring(L"Plumo::ResourceManager::CheckResourceAttributes : ERROR : "
                               L"Unknown ") +
                  set->kind + L" modifier: '" + name + L"'.");
  }
  return true;
}

// Changes apply to the resources read after this element and last until another SetDefaults
// replaces them, even across sections. An attribute left out keeps its earlier value.
void ResourceManager::ParseSetDefaults(XMLElement* element) {
  if (has(element, L"path")) {
    // An empty value clears the default path rather than pointing it at the root folder.
    mDefaultPath = withoutTrailingSeparator(value(element, L"path"));
    if (!mDefaultPath.empty()) mDefaultPath += L'/';
  }
  // Unlike the path, the prefix gets no separator back: "ui/" with the id "logo" gives "uilogo".
  if (has(element, L"idprefix"))
    mDefaultIdPrefix = withoutTrailingSeparator(value(element, L"idprefix"));
}

void ResourceManager::ReadIntVector(const std::wstring& text, std::vector<std::int32_t>& list) {
  list.clear();
  std::size_t position = 0;
  // The integer reading stops at the first comma, so passing the whole text yields the first
  // entry. An empty text gives a list with a single 0.
  list.push_back(ReadResourceInt(text));
  while ((position = text.find(L',', position)) != std::wstring::npos) {
    // Steps past the comma just found; otherwise the search would find it again for ever. "5,"
    // gives 5 and 0.
    ++position;
    list.push_back(ReadResourceInt(text.substr(position)));
  }
}

// Fills the fields shared by all kinds and enters the record in its group. Every check comes
// before the push, so after a failure no group points at the record and the caller can drop it.
bool ResourceManager::ParseCommonResource(XMLElement* element, BaseRes* res, ResMap& map) {
  const std::wstring path = value(element, L"path");
  if (path.empty())
    return Fail(L"Plumo::ResourceManager::ParseCommonResource : ERROR : No path specified.");
  res->mFromProgram = path == kProgramPath;
  // The empty path was refused above, so path[0] exists. With the default "images/", "logo"
  // becomes "images/logo", while "!program" stays as it is.
  res->mPath = path[0] == L'!' ? path : mDefaultPath + path;
  // The prefix goes before a given id and before one taken from the file name alike, so the
  // duplicate check below sees the full id.
  if (has(element, L"id"))
    res->mId = mDefaultIdPrefix + value(element, L"id");
  else
    res->mId = mDefaultIdPrefix + GetPathFileName(res->mPath, true);
  res->mResGroup = mCurResGroup;
  res->mXMLAttributes = element->attributes;
  // Each kind has its own map, so a sound and an image may share an id, but two images may not,
  // even in different groups.
  if (map.count(res->mId))
    return Fail(L"Plumo::ResourceManager::ParseCommonResource : ERROR : Resource already defined.");
  if (!mCurResGroupList) mCurResGroupList = &mResGroupMap[mCurResGroup];
  // The list keeps manifest order and does not own its records; the map does. A record must leave
  // the group before the map frees it.
  mCurResGroupList->push_back(res);
  return true;
}

template <class Res>
Res* ResourceManager::NewRecord(XMLElement* element, ResMap& map) {
  auto owned = std::make_unique<Res>();
  Res* res = owned.get();
  if (!ParseCommonResource(element, res, map)) return nullptr;
  // Moving the owner does not move the record, so res and the group's pointer stay valid. The id
  // is known to be new; a refused insertion would destroy a record the group already lists.
  map.emplace(res->mId, std::move(owned));
  return res;
}

// The record is registered before its own attributes are read, so an error further down leaves it
// in the map and group, partly filled, while the parse stops.
bool ResourceManager::ParseImageResource(XMLElement* element) {
  ImageRes* res = NewRecord<ImageRes>(element, mImageMap);
  if (!res) return false;

  const auto fail = [this](const std::wstring& what) {
    return Fail(L"Plumo::ResourceManager::ParseImageResource : ERROR : " + what);
  };
  res->mPurgeBits = !has(element, L"nopurge");
  res->mAutoFindAlpha = !has(element, L"noalpha");
  if (has(element, L"wrapmode")) {
    const std::wstring mode = value(element, L"wrapmode");
    const std::wstring folded = StringToLower(mode);
    if (folded == L"mirror")
      res->mWrapMode = 2;
    else if (folded == L"repeat")
      res->mWrapMode = 1;
    else
      return fail(L"Invalid wrap mode: '" + mode + L"'");
  }
  res->mVariant = value(element, L"variant");
  if (has(element, L"alphaimage")) {
    res->mAlphaImage = value(element, L"alphaimage");
    // Naming an alpha picture, here or through alphagrid, turns off the automatic search for one.
    res->mAutoFindAlpha = false;
  }
  if (has(element, L"alphagrid")) {
    res->mAlphaGridImage = value(element, L"alphagrid");
    res->mAutoFindAlpha = false;
  }
  if (has(element, L"rows")) res->mRows = ReadResourceInt(value(element, L"rows"));
  if (has(element, L"cols")) res->mCols = ReadResourceInt(value(element, L"cols"));
  // Multiplied in 64 bits, since 65536 rows by 65536 columns would overflow 32.
  const std::int64_t cells = static_cast<std::int64_t>(res->mRows) * res->mCols;
  // Without "total" the count is the grid's product, so 3 rows by 4 columns give 12. The clamp
  // makes an oversized grid fit 32 bits yet still fail below: 300 by 300 is 90000 and becomes
  // 65537.
  res->mNumCels =
      has(element, L"total")
          ? ReadResourceInt(value(element, L"total"))
          : static_cast<std::int32_t>(std::clamp<std::int64_t>(cells, 0, kMaxCells + 1));
  // Rows and columns are tested one by one because two negative values would give a positive
  // product.
  if (res->mRows < 1 || res->mCols < 1 || res->mNumCels < 1 || cells > kMaxCells ||
      res->mNumCels > kMaxCells)
    return fail(L"Invalid rows/cols value.");

  if (has(element, L"anim")) {
    const std::wstring anim = value(element, L"anim");
    const std::wstring folded = StringToLower(anim);
    if (folded == L"none")
      res->mAnimInfo.mKind = ImageAnimation::kNone;
    else if (folded == L"once")
      res->mAnimInfo.mKind = ImageAnimation::kOnce;
    else if (folded == L"pingpong")
      res->mAnimInfo.mKind = ImageAnimation::kPingPong;
    else if (folded == L"loop")
      res->mAnimInfo.mKind = ImageAnimation::kLoop;
    else
      return fail(L"Invalid animation type: '" + anim + L"'");
  }
  res->mAnimInfo.mCelCount = res->mNumCels;
  // Without an animation kind the delay and map attributes are accepted but not read.
  if (res->mAnimInfo.mKind != ImageAnimation::kNone) {
    std::int32_t beginDelay = 0;
    std::int32_t endDelay = 0;
    if (has(element, L"framedelay"))
      res->mAnimInfo.mFrameDelay = ReadResourceInt(value(element, L"framedelay"));
    if (has(element, L"begindelay")) beginDelay = ReadResourceInt(value(element, L"begindelay"));
    if (has(element, L"enddelay")) endDelay = ReadResourceInt(value(element, L"enddelay"));
    if (has(element, L"perframedelay"))
      ReadIntVector(value(element, L"perframedelay"), res->mAnimInfo.mFrameDelays);
    if (has(element, L"framemap"))
      ReadIntVector(value(element, L"framemap"), res->mAnimInfo.mFrameMap);
    // Comes last, once the frame delays and the frame map are in place.
    res->mAnimInfo.Compute(res->mNumCels, beginDelay, endDelay);
  }

  if (has(element, L"colorize")) {
    std::vector<std::int32_t> parts;
    ReadIntVector(value(element, L"colorize"), parts);
    const bool inRange = std::all_of(parts.begin(), parts.end(),
                                     [](std::int32_t c) { return c >= 0 && c <= kColorMax; });
    // Exactly four entries are needed: "255,128,0,255" passes, "255,128,0" fails on the count and
    // "256,0,0,255" on the range.
    if (parts.size() != kColorizeEntries || !inRange) return fail(L"Colorize color out of range.");
    res->mColorize = Color(parts[0], parts[1], parts[2], parts[3]);
  }
  if (has(element, L"rotation")) {
    res->mRotation = ReadResourceInt(value(element, L"rotation"));
    // Zero is refused as well; an unrotated picture leaves the attribute out.
    if (res->mRotation != 90 && res->mRotation != 180 && res->mRotation != 270)
      return fail(L"Invalid rotation value.");
  }
  res->mMirrorX = has(element, L"mirrorx");
  res->mMirrorY = has(element, L"mirrory");
  if (has(element, L"hue")) res->mHue = ReadResourceInt(value(element, L"hue"));
  // Kept as text, because a "px" scale can be turned into a factor only with the picture's size at
  // hand.
  res->mScaleX = value(element, L"scalex");
  res->mScaleY = value(element, L"scaley");
  return true;
}

bool ResourceManager::ParseSoundResource(XMLElement* element) {
  SoundRes* res = NewRecord<SoundRes>(element, mSoundMap);
  if (!res) return false;
  // Both ends are allowed, so 0 and 100 pass while 101 and -1 stop the parse.
  if (!readVolume(element, res->mVolume))
    return Fail(L"Plumo::ResourceManager::ParseSoundResource : ERROR : Failed to load sound: " +
                res->mPath + L", modifier volume must be in range [MIN_VOLUME..MAX_VOLUME].");
  return true;
}

bool ResourceManager::ParseMusicResource(XMLElement* element) {
  MusicRes* res = NewRecord<MusicRes>(element, mMusicMap);
  if (!res) return false;
  if (!readVolume(element, res->mVolume))
    return Fail(L"Plumo::ResourceManager::ParseMusicResource : ERROR : Failed to load stream: " +
                res->mPath + L", modifier volume must be in range [MIN_VOLUME..MAX_VOLUME]");
  // Only the presence of the attribute matters, not its text.
  res->mForceLoad = has(element, L"forceload");
  return true;
}

bool ResourceManager::ParseFontResource(XMLElement* element) {
  FontRes* res = NewRecord<FontRes>(element, mFontMap);
  if (!res) return false;
  res->mVariant = value(element, L"variant");
  // Only TrueType fonts need a size; for other files the attribute is allowed but not read, and
  // mSize stays 0. The extension is compared in lower case, so "Title.TTF" counts.
  if (fontExtension(res->mPath) == kTrueTypeExtension) {
    if (!has(element, L"size"))
      return Fail(
          L"Plumo::ResourceManager::ParseFontResource : ERROR : FreeType Font needs modifier "
          L"'size'.");
    const std::int32_t size = ReadResourceInt(value(element, L"size"));
    // A text without leading digits reads as 0 and is refused here, while "12pt" reads as 12.
    if (size < 1)
      return Fail(
          L"Plumo::ResourceManager::ParseFontResource : ERROR : Free Type Font modifier 'size' "
          L"out of range.");
    res->mTrueType = true;
    res->mSize = size;
  }
  return true;
}

bool ResourceManager::ParseMovieResource(XMLElement* element) {
  MovieRes* res = NewRecord<MovieRes>(element, mMovieMap);
  if (!res) return false;
  // As with forceload, preload="0" still turns the flag on.
  res->mPreload = has(element, L"preload");
  return true;
}

}  // namespace Plumo
