// The resource manifest read into records the way the resource manager reads it: default path
// and id prefix, ids from the file name, "!" paths kept as written.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace datatree {

struct ManifestRecord {
  std::string kind;  // Image, Sound, Music, Font, Movie
  std::string id;
  std::string group;
  std::string path;
  std::map<std::string, std::string> attributes;
};

struct Manifest {
  bool ok = false;
  std::string error;
  std::vector<ManifestRecord> records;
  const ManifestRecord* find(const std::string& id) const;
};

Manifest readManifest(const std::string& codePath);

}  // namespace datatree
