/*
 * Turns the manifest's XML elements into a flat list of records in a single pass. The group,
 * default path and id prefix are running state: an element sets them and the resources after it
 * use them, so the order of the elements matters. An XML error ends the read with ok still false
 * and the message copied.
 */
#include "tests/game/datatree/Manifest.h"

#include "tests/game/datatree/DataTreeFiles.h"

namespace datatree {
namespace {

std::string withoutTrailingSlash(std::string s) {
  if (!s.empty() && (s.back() == '/' || s.back() == '\\')) s.pop_back();
  return s;
}

// The file name of a path without its extension.
std::string fileStem(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// The first record wins when an id occurs twice. The pointer leads into records and lasts until
// that vector changes.
const ManifestRecord* Manifest::find(const std::string& id) const {
  for (const ManifestRecord& r : records) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

Manifest readManifest(const std::string& codePath) {
  Manifest m;
  const Xml xml = readXml(codePath);
  if (!xml.ok) {
    m.error = xml.error;
    return m;
  }
  std::string group, defaultPath, prefix;
  for (const Plumo::XMLElement& e : xml.elements) {
    const std::string name = narrow(e.value);
    std::map<std::string, std::string> attrs;
    for (const auto& [k, v] : e.attributes) attrs[narrow(k)] = narrow(v);
    if (name == "Resources") {
      group = attrs["id"];
    } else if (name == "SetDefaults") {
      // Each default changes only when its attribute is present. One trailing slash is cut before
      // another is added, so "a/b" and "a/b/" both give "a/b/".
      if (attrs.count("path")) defaultPath = withoutTrailingSlash(attrs["path"]) + "/";
      if (attrs.count("idprefix")) prefix = withoutTrailingSlash(attrs["idprefix"]);
    } else if (name == "Image" || name == "Sound" || name == "Music" || name == "Font" ||
               name == "Movie") {
      ManifestRecord r;
      r.kind = name;
      r.group = group;
      const std::string path = attrs["path"];
      r.path = !path.empty() && path[0] == '!' ? path : defaultPath + path;
      // The prefix also goes before an id that is written out.
      r.id = prefix + (attrs.count("id") ? attrs["id"] : fileStem(r.path));
      r.attributes = attrs;
      m.records.push_back(r);
    }
  }
  m.ok = true;
  return m;
}

}  // namespace datatree
