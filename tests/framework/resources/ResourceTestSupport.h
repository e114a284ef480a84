// What the resource manager tests share: an application object with a shared-image cache (no
// window), a manager, and manifests and pictures written into a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "framework/resources/ResourceManager.h"
#include "tests/framework/images/ImageTestSupport.h"

namespace restest {

using Plumo::ResourceManager;

// Pixels given one by one (row by row), encoded as the kind the file name says.
std::string encodePixels(const std::string& fileName, std::int32_t width, std::int32_t height,
                         const std::vector<std::uint32_t>& pixels);

// UTF-8 text of the Basic Multilingual Plane as wide text.
std::wstring widen(const std::string& utf8);

class ResourceTest : public imagetest::ImageTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the manifest (the root element around the given groups) and reads it.
  bool parseGroups(const std::string& groups, const std::string& name = "res.xml");
  // Writes the text as it stands and reads it.
  bool parseText(const std::string& text, const std::string& name = "res.xml");
  std::wstring wpath(const std::string& relative) const;
  std::string error() const;

  ResourceManager::ImageRes* image(const std::wstring& id);
  ResourceManager::BaseRes* record(const ResourceManager::ResMap& map, const std::wstring& id);

  std::unique_ptr<Plumo::PlumoAppBase> mApp;
  std::unique_ptr<ResourceManager> mManager;
};

}  // namespace restest
