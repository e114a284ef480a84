// A running level over a data tree of its own: placeholder pictures of the room, the upgrade
// window and the survival counter in a temporary folder, a shared picture cache over the recording
// renderer and eight door points in the settings tables.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/images/SharedImageCache.h"
#include "framework/util/StringUtils.h"
#include "game/menus/interior/interierManager.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/game/LevelTestSupport.h"

namespace interiortest {

class InteriorFixture : public leveltest::LevelFixture {
 protected:
  InteriorFixture() {
    mApp.mSharedImageCache = std::make_unique<Plumo::SharedImageCache>();
    for (int stage = 1; stage <= 8; ++stage) {
      for (int look = 1; look <= 3; ++look) {
        Picture(Plumo::StrFormat("data/stage_%d/floor_%d", stage, look), 1024, 768);
        Picture(Plumo::StrFormat("data/stage_%d/walls_%d", stage, look), 1026, 200);
      }
      Picture(Plumo::StrFormat("data/stage_%d/outside_street", stage), 1024, 200);
      Picture(Plumo::StrFormat("data/stage_%d/door_anim", stage), 400, 100);
      mParams.interierDoorsCoords.emplace_back(500 + stage, 8 + stage);
    }
    Picture("data/ui/survival", 150, 40);
    Picture("data/ui/smile_down", 32, 30);
    Picture("data/upgrade/interior_info", 294, 140);
    Picture("data/upgrade/tab_floor", 140, 56);
    Picture("data/upgrade/tab_walls", 150, 56);
    Picture("data/upgrade/b_upgrade_small", 36, 36);
    Picture("data/upgrade/arrow", 128, 64);
    if (getcwd(mOldDir, sizeof mOldDir) == nullptr) mOldDir[0] = '\0';
    if (chdir(mTree.path().c_str()) != 0) ADD_FAILURE() << "no data tree";
  }
  ~InteriorFixture() override {
    Finish();
    mApp.mSharedImageCache.reset();
    if (mOldDir[0] != '\0' && chdir(mOldDir) != 0) ADD_FAILURE() << "cannot go back";
  }

  // A picture file whose header gives the recording renderer its size.
  void Picture(const std::string& name, std::uint32_t width, std::uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (const std::uint32_t side : {width, height})
      for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((side >> shift) & 0xFF);
    bytes += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    mTree.write(name + ".png", bytes);
  }
  // The pending value of the level being played under that key; -99 when none.
  std::int32_t Pending(const std::wstring& key) {
    return Profile().GetPendingValue(
        key + L"_" + std::to_wstring(Profile().GetInteger(L"Level", 1)), -99);
  }
  void Store(const wchar_t* key, std::int32_t value) { Profile().SetInteger(key, value); }
  // The file a picture reference was loaded from, without the tree's folder.
  std::string FileOf(Plumo::PlumoImage* image) {
    if (image == nullptr) return "none";
    const std::string path = Plumo::WStringToUtf8(image->GetFilePath());
    const std::string::size_type at = path.find("data/");
    return at == std::string::npos ? path : path.substr(at);
  }

  testsupport::RecordingRendererScope mRenderer;
  testsupport::TempFolder mTree;
  char mOldDir[4096] = {};
};

}  // namespace interiortest
