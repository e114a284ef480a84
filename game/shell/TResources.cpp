/*
 * Keeps references to shared images so that whole screens stay loaded, and drops them by group.
 * LoadDir walks a folder tree through a callback, LoadFile turns each picture file into an id, and
 * AddEntry claims the id, fetches the picture and stores the entry; LoadImage joins that path at
 * AddEntry. LoadLevel combines these calls for one level. The lock guards the lists but not
 * mCurrentDir, so only one walk may run at a time.
 */
#include "game/shell/TResources.h"

#include <array>
#include <utility>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/images/SharedImageCache.h"
#include "framework/util/StringUtils.h"
#include "game/club/Client.h"
#include "game/data/DataLog.h"
#include "game/data/DeviceTypes.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/data/levelsSystem.h"

namespace Plumo {

namespace {

using Patterns = std::vector<const wchar_t*>;

// Patterns are tested as substrings, so a trailing underscore matters: an id under data/clients
// lacks "data/client_" and survives a level unload, while the map group's "data/client" takes both
// it and the numbered client folders. An unknown kind gets the empty list, which matches nothing.
const Patterns& PatternsOf(std::int32_t kind) {
  static const Patterns mainMenu = {L"mainmenu_passers", L"mainmenu", L"mainmenu_bttns",
                                    L"accounts", L"upgrade"};
  static const Patterns level = {L"data/client_", L"data/devices", L"data/stage_"};
  static const Patterns map = {
      L"data/client", L"data/devices",       L"data/gfx",   L"data/ingame",
      L"data/stage",  L"data/objects",       L"data/ui",    L"data/statistic",
      L"data/passer", L"data/game_tutorial", L"data/staff", L"data/hero",
      L"data/tasks",  L"data/game_bonuses",  L"data/chars"};
  static const Patterns none;
  switch (kind) {
    case TResources::kGroupMainMenu:
      return mainMenu;
    case TResources::kGroupLevel:
      return level;
    case TResources::kGroupMap:
      return map;
    default:
      return none;
  }
}

bool Matches(const std::wstring& id, const Patterns& patterns) {
  for (const wchar_t* pattern : patterns)
    if (id.find(pattern) != std::wstring::npos) return true;
  return false;
}

// A name qualifies when it holds one of these anywhere (lower-cased).
constexpr std::array<const wchar_t*, 2> kPictureMarks = {L".png", L".jpg"};
// The part of a file name an id leaves off.
constexpr std::size_t kExtensionLength = 4;

constexpr std::int32_t kClientCount = 14;
constexpr std::array<const wchar_t*, 8> kClientPoses = {
    L"anger", L"b_stand", L"b_walk", L"r_walk", L"sit", L"t_walk", L"think", L"think_end"};

// Each entry goes through StrFormat with the stage number, which only data/stage_%d uses: stage 3
// gives data/stage_3. The others come out unchanged.
constexpr std::array<const wchar_t*, 17> kLevelFolders = {
    L"data/gfx",           L"data/tasks",    L"data/ingame",       L"data/stage_%d",
    L"data/objects",       L"data/clients",  L"data/ui",           L"data/statistic",
    L"data/game_tutorial", L"data/tutorial", L"data/passer_1",     L"data/passer_2",
    L"data/passer_3",      L"data/passers",  L"data/game_bonuses", L"data/chars",
    L"data/pausemenu"};

}  // namespace

TResources& TResources::Instance() {
  static TResources instance;
  return instance;
}

TResources::~TResources() { UnloadAll(); }

bool TResources::RunLoopEnded() { return gApp != nullptr && gApp->HasRunLoopEnded(); }

SharedItemRef<PlumoImage> TResources::Fetch(const std::wstring& id) const {
  if (mSource) return mSource(id);
  SharedImageCache* cache = gApp ? gApp->GetSharedImageCache() : nullptr;
  if (!cache) return {};
  return cache->GetSharedImage(id, std::wstring(), true);
}

void TResources::LoadDir(const std::wstring& folder) {
  if (RunLoopEnded()) return;
  GameLog("TResources::LoadDir(" + WStringToUtf8(folder) + ")");
  mCurrentDir = folder;
  Walk();
}

void TResources::Walk() {
  // The converted path is a temporary that lives until this call returns, so nested walks may
  // change mCurrentDir meanwhile.
  KMiscTools::enumerateFolder(WStringToUtf8(mCurrentDir).c_str(), &TResources::OnFolderEntry, this);
}

bool TResources::OnFolderEntry(const char* name, bool isFolder, void* self) {
  auto* resources = static_cast<TResources*>(self);
  if (name == nullptr || name[0] == '\0') return true;
  const std::wstring wide = Utf8ToWString(name);
  if (isFolder) {
    // Skipping dot folders also leaves out "." and "..", which would send the walk round in
    // circles.
    if (wide[0] == L'.') return true;
    const std::wstring parent = resources->mCurrentDir;
    resources->mCurrentDir = parent + L"/" + wide;
    resources->Walk();
    // Put back for the entries that follow in the parent folder; otherwise their ids would carry
    // the subfolder's path.
    resources->mCurrentDir = parent;
    return true;
  }
  resources->LoadFile(wide);
  return true;
}

void TResources::LoadFile(const std::wstring& name) {
  if (name[0] == L'.' || name[0] == L'_') return;
  const std::wstring lower = StringToLower(name);
  bool picture = false;
  for (const wchar_t* mark : kPictureMarks) picture = picture || lower.find(mark) != lower.npos;
  if (!picture) return;
  // The id is the lower-cased path without its last four characters: "Walk01.PNG" in data/Hero
  // becomes data/hero/walk01. Lower case matters because the unload patterns are searched
  // case-sensitively.
  AddEntry(StringToLower(mCurrentDir) + L"/" + lower.substr(0, lower.size() - kExtensionLength));
}

void TResources::LoadImage(const std::wstring& id) {
  if (RunLoopEnded()) return;
  AddEntry(id);
}

// The id is claimed under the lock before the fetch, so a second request for it returns at once,
// and the lock is free while the picture is fetched. Between the two locked parts the id is listed
// without an entry; an UnloadAll in that gap would forget the id and still leave the entry to be
// added afterwards.
void TResources::AddEntry(const std::wstring& id) {
  {
    std::lock_guard<std::mutex> hold(mLock);
    if (!mLoadedIdSet.insert(id).second) return;
    mLoadedIds.push_back(id);
  }
  auto entry = std::make_unique<Entry>();
  entry->id = id;
  entry->reference = Fetch(id);
  std::lock_guard<std::mutex> hold(mLock);
  mImages.push_back(std::move(entry));
}

void TResources::UnloadGroup(std::int32_t kind) {
  const Patterns& patterns = PatternsOf(kind);
  std::vector<std::unique_ptr<Entry>> unloadList;
  {
    std::lock_guard<std::mutex> hold(mLock);
    // Kept entries move forward in loading order. With five entries of which the second and fourth
    // match, the third moves to slot 1 and the fifth to slot 2, kept ends at 3 and the resize cuts
    // off the emptied rest.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < mImages.size(); ++k) {
      if (Matches(mImages[k]->id, patterns)) {
        unloadList.push_back(std::move(mImages[k]));
      } else {
        if (kept != k) mImages[kept] = std::move(mImages[k]);
        ++kept;
      }
    }
    mImages.resize(kept);
    if (!unloadList.empty()) {
      // The set is cut first, because the list is then filtered by what the set still holds.
      for (const auto& entry : unloadList) mLoadedIdSet.erase(entry->id);
      std::erase_if(mLoadedIds,
                    [this](const std::wstring& id) { return mLoadedIdSet.count(id) == 0; });
    }
  }
  // The references go outside the lock.
  unloadList.clear();
}

void TResources::UnloadAll() {
  // Declared outside the locked block, so the references are let go of after the lock is released.
  std::vector<std::unique_ptr<Entry>> all;
  {
    std::lock_guard<std::mutex> hold(mLock);
    all.swap(mImages);
    mLoadedIds.clear();
    mLoadedIdSet.clear();
  }
}

std::vector<std::wstring> TResources::GetEntryIds() const {
  std::lock_guard<std::mutex> hold(mLock);
  std::vector<std::wstring> ids;
  ids.reserve(mImages.size());
  for (const auto& entry : mImages) ids.push_back(entry->id);
  return ids;
}

std::vector<std::wstring> TResources::GetLoadedIds() const {
  std::lock_guard<std::mutex> hold(mLock);
  return mLoadedIds;
}

std::vector<std::int32_t> TResources::LevelDeviceTypes() {
  const std::int32_t level = Levels_Manager::Instance().GetCurrentLevel();
  return gameSystem::levelsSystem::Instance().GetLevelDeviceTypes(level - 1);
}

// Relax mode goes before survival in choosing the key prefix: slot 2 is read from
// relax_bonus_slot_2, survival_bonus_slot_2 or plain bonus_slot_2, and an unset slot yields -1.
// LoadLevel skips empty folder names, and repeated folders add nothing because AddEntry ignores
// known ids.
std::vector<std::string> TResources::GetLevelDeviceFolders() {
  const Levels_Manager& levels = Levels_Manager::Instance();
  const std::wstring prefix = levels.IsRelax()      ? L"relax_"
                              : levels.IsSurvival() ? L"survival_"
                                                    : L"";
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  std::array<std::int32_t, 3> uids{};
  for (std::size_t k = 0; k < uids.size(); ++k)
    uids[k] = profile.GetInteger(prefix + L"bonus_slot_" + std::to_wstring(k + 1), -1);

  gameSystem::bonusSystem& bonuses = gameSystem::bonusSystem::Instance();
  bonuses.RefreshOwned();
  std::vector<std::string> folders;
  for (std::int32_t uid : uids) folders.push_back(bonuses.GetDeviceImageFolder(uid));
  for (std::int32_t type : LevelDeviceTypes()) folders.push_back(GetDeviceImageFolder(type));
  return folders;
}

void TResources::LoadLevelClients() {
  const std::vector<std::int32_t> types = LevelDeviceTypes();
  for (std::int32_t n = 1; n <= kClientCount; ++n) {
    // Ids are built directly, without a folder walk: the sitting pose of client 3 is
    // data/client_3_e/sit.
    const std::wstring folder = StrFormat(L"data/client_%d_%c/", n, L'e');
    for (std::int32_t type : types) {
      const std::string anim = Client::GetDeviceAnimFolder(type);
      if (!anim.empty()) LoadImage(folder + Utf8ToWString(anim));
    }
    for (const wchar_t* pose : kClientPoses) LoadImage(folder + pose);
  }
}

void TResources::LoadLevelStaff() {
  // The staff draw the pictures of the club's current look.
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  // The width of 2 gives the keys Bonus_13 and Bonus_14. The second test runs last, so look 3 wins
  // when both are set.
  std::int32_t look = 1;
  if (profile.GetLevelValue(StrFormat(L"Bonus_%0*d", 2, 13), false) == 1) look = 2;
  if (profile.GetLevelValue(StrFormat(L"Bonus_%0*d", 2, 14), false) == 1) look = 3;
  LoadDir(StrFormat(L"data/staff_blonde_%d", look));
  LoadDir(StrFormat(L"data/staff_man_%d", look));
  LoadDir(L"data/hero");
}

// LoadDir and LoadImage return at once after the run loop has ended, so the remaining calls of a
// level load then pass without fetching.
void TResources::LoadLevel() {
  const std::int32_t stage = Levels_Manager::Instance().GetStageOfLevel(-1);
  LoadLevelClients();
  LoadLevelStaff();
  for (const std::string& folder : GetLevelDeviceFolders())
    if (!folder.empty()) LoadDir(Utf8ToWString(folder));
  for (const wchar_t* folder : kLevelFolders) LoadDir(StrFormat(folder, stage));
}

}  // namespace Plumo
