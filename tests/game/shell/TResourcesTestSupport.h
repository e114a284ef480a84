// The picture-group tests' fixture: a temporary working folder to write picture trees into, a
// headless application with a shared-image cache whose pictures are recording fakes, and the
// object under test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/images/SharedImageCache.h"
#include "game/shell/TResources.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TempDataHome.h"

namespace restest {

class TResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    mOldDir = std::filesystem::current_path();
    std::filesystem::current_path(mFolder.path());
    mApp = std::make_unique<Plumo::PlumoAppBase>();
    mApp->mSharedImageCache = std::make_unique<Plumo::SharedImageCache>();
    mResources = std::make_unique<Plumo::TResources>();
  }
  void TearDown() override {
    mResources.reset();
    mApp.reset();
    std::filesystem::current_path(mOldDir);
    KMiscTools::clearDrawingThread();
  }

  // A picture file below the working folder (any bytes load under the recording renderer).
  void picture(const std::string& relative) { mFolder.write(relative, "picture"); }
  // Records the ids asked for instead of loading them.
  void recordRequests() {
    mResources->SetImageSource([this](const std::wstring& id) {
      mRequests.push_back(id);
      return Plumo::SharedItemRef<Plumo::PlumoImage>();
    });
  }
  std::vector<std::wstring> sortedIds() const {
    std::vector<std::wstring> ids = mResources->GetEntryIds();
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // The cached picture of the id, when the cache holds one (asking adds no entry then).
  Plumo::PlumoImage* cached(const std::wstring& id) {
    bool wasNew = false;
    Plumo::SharedItemRef<Plumo::PlumoImage> ref =
        mApp->GetSharedImageCache()->GetSharedImage(id, L"", true, &wasNew);
    return wasNew ? nullptr : ref.Get();
  }

  testsupport::RecordingRendererScope mRenderer;
  testsupport::TempFolder mFolder;
  std::filesystem::path mOldDir;
  std::unique_ptr<Plumo::PlumoAppBase> mApp;
  std::unique_ptr<Plumo::TResources> mResources;
  std::vector<std::wstring> mRequests;
};

}  // namespace restest
