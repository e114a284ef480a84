// The resource manager with its manifest. Placeholder: only what the application object calls,
// until the real manager replaces this file.
#pragma once

namespace Plumo {

class ResourceManager {
 public:
  ResourceManager() = default;
  virtual ~ResourceManager() = default;
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;
};

}  // namespace Plumo
