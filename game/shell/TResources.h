// The pictures of whole screens, held in the shared-image cache while those screens are in use:
// folder trees loaded a picture at a time, the picture set of the current level, and groups let
// go of by folder-name patterns. Loading runs on the loading thread and unloading on the main
// thread while none runs; one lock guards the lists entry by entry.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

namespace Plumo {

class TResources {
 public:
  // One held picture: the cache reference and the id it was asked for.
  struct Entry {
    SharedItemRef<PlumoImage> reference;
    std::wstring id;
  };

  // Where pictures come from; unset, the application's shared-image cache.
  using ImageSource = std::function<SharedItemRef<PlumoImage>(const std::wstring& id)>;

  // The unload groups the game passes.
  static constexpr std::int32_t kGroupMainMenu = 3;
  static constexpr std::int32_t kGroupLevel = 6;
  static constexpr std::int32_t kGroupMap = 7;

  static TResources& Instance();

  TResources() = default;
  virtual ~TResources();
  TResources(const TResources&) = delete;
  TResources& operator=(const TResources&) = delete;

  // Loads every picture below the folder not loaded since it was last let go of.
  void LoadDir(const std::wstring& folder);
  // Loads one picture by id (as given), unless it is held.
  void LoadImage(const std::wstring& id);
  // Lets go of the entries whose id contains a pattern of the group.
  void UnloadGroup(std::int32_t kind);
  void UnloadAll();

  // The picture set of the current level, and its three steps.
  void LoadLevel();
  void LoadLevelClients();
  void LoadLevelStaff();
  std::vector<std::string> GetLevelDeviceFolders();

  void SetImageSource(ImageSource source) { mSource = std::move(source); }
  // The ids of the held entries and the loaded ids, in loading order.
  std::vector<std::wstring> GetEntryIds() const;
  std::vector<std::wstring> GetLoadedIds() const;

 private:
  static bool OnFolderEntry(const char* name, bool isFolder, void* self);
  static bool RunLoopEnded();
  static std::vector<std::int32_t> LevelDeviceTypes();

  void Walk();
  void LoadFile(const std::wstring& name);
  void AddEntry(const std::wstring& id);
  SharedItemRef<PlumoImage> Fetch(const std::wstring& id) const;

  mutable std::mutex mLock;
  std::vector<std::unique_ptr<Entry>> mImages;
  // Ordered as loaded; the set beside it answers the id test.
  std::vector<std::wstring> mLoadedIds;
  std::unordered_set<std::wstring> mLoadedIdSet;
  // The folder being walked, on the walking thread only.
  std::wstring mCurrentDir;
  ImageSource mSource;
};

}  // namespace Plumo
