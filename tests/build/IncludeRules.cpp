#include "tests/build/IncludeRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>

namespace includecheck {
namespace {

constexpr std::array<std::string_view, 4> kLayers = {"platform", "engine", "framework", "game"};
constexpr std::array<std::string_view, 7> kTopFolders = {"platform", "engine", "framework", "game",
                                                         "tests",    "bench",  "tools"};
constexpr std::array<std::string_view, 6> kSourceExtensions = {".h",   ".hpp", ".inl",
                                                               ".cpp", ".cc",  ".c"};

// A folder whose files may include a library's headers; some only in sources, never headers.
struct Place {
  std::string_view folder;
  bool sourcesOnly = false;
};

struct Library {
  std::string_view name;
  std::vector<std::string_view> headers;  // include-path prefixes
  std::vector<Place> places;
  // Its include folder reaches only the targets of its places, so a project header that
  // includes it is private to them as well.
  bool sealed = false;
};

// The data tree's check decodes every shipped sound and reads the baked fonts' faces with the
// libraries themselves, as the tools that made them do.
constexpr Place kDataTreeCheck = {"tests/game/datatree/", true};
// The sound tests' fixtures encode the Ogg Vorbis files they play.
constexpr Place kSoundFixtures = {"tests/support/sound/", true};

const std::vector<Library>& libraries() {
  static const std::vector<Library> table = {
      {"SDL", {"SDL"}, {{"platform/"}, {"tests/support/", true}}, true},
      {"OpenGL",
       {"GL/", "GLES", "EGL/", "KHR/"},
       {{"platform/wgl/"}, {"platform/d3d/"}, {"engine/gl/"}, {"tests/support/", true}}},
      {"libpng", {"png.h", "pngconf.h", "pnglibconf.h", "libpng"}, {{"engine/images/"}}},
      {"libjpeg",
       {"jpeglib.h", "jerror.h", "jconfig.h", "jmorecfg.h", "turbojpeg.h"},
       {{"engine/images/"}}},
      {"zlib", {"zlib.h", "zconf.h"}, {{"engine/images/"}}},
      {"Ogg", {"ogg/"}, {{"engine/sound/"}, {"engine/video/"}, kDataTreeCheck, kSoundFixtures}},
      {"Vorbis",
       {"vorbis/"},
       {{"engine/sound/"}, {"engine/video/"}, kDataTreeCheck, kSoundFixtures}},
      {"Theora", {"theora/"}, {{"engine/video/"}}},
      {"FreeType", {"ft2build.h", "freetype/", "FT_"}, {{"engine/text/"}, kDataTreeCheck}, true},
      {"mpg123", {"mpg123.h", "fmt123.h"}, {{"platform/mci/"}, kDataTreeCheck}},
      {"jsoncpp", {"json/"}, {{"game/", true}}},
  };
  return table;
}

// Inside game/, the folders held to a list of the other game folders they include, so that those
// includes run one way: the tables and the profile store include none, the tutorial and the
// screens only what they stand on.
struct GameFolder {
  std::string_view name;
  std::vector<std::string_view> reaches;
};

const std::vector<GameFolder>& gameFolders() {
  static const std::vector<GameFolder> table = {
      {"data", {}},
      // The drawer hands the pointer to the level it teaches.
      {"tutorial", {"data", "shell", "club"}},
      {"comics", {"data", "shell"}},
      // The result screen reads the level it ends, the relax dialogs build on the menus' dialogs.
      {"results", {"data", "shell", "club", "menus", "tutorial"}},
      {"map", {"data", "shell", "club", "devices", "tutorial", "results"}},
  };
  return table;
}

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::vector<std::string_view> split(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

int layerIndex(std::string_view name) {
  const auto it = std::find(kLayers.begin(), kLayers.end(), name);
  return it == kLayers.end() ? -1 : static_cast<int>(it - kLayers.begin());
}

bool isSource(std::string_view file) {
  return endsWith(file, ".cpp") || endsWith(file, ".cc") || endsWith(file, ".c");
}

const Library* libraryOf(std::string_view include) {
  for (const Library& library : libraries()) {
    for (std::string_view prefix : library.headers) {
      if (startsWith(include, prefix)) return &library;
    }
  }
  return nullptr;
}

const Library* libraryNamed(std::string_view name) {
  for (const Library& library : libraries()) {
    if (library.name == name) return &library;
  }
  return nullptr;
}

// Benchmarks and tools measure against and build with the libraries themselves; tests stand
// where the folder they test stands, unless a place names test folders itself.
bool mayUse(std::string_view file, const Library& library) {
  if (startsWith(file, "bench/") || startsWith(file, "tools/")) return true;
  std::string_view tested = file;
  if (startsWith(file, "tests/")) tested.remove_prefix(6);
  return std::any_of(library.places.begin(), library.places.end(), [&](const Place& p) {
    const bool inPlace =
        startsWith(p.folder, "tests/") ? startsWith(file, p.folder) : startsWith(tested, p.folder);
    return inPlace && (!p.sourcesOnly || isSource(file));
  });
}

std::string placesOf(const Library& library) {
  std::string text;
  for (const Place& p : library.places) {
    if (!text.empty()) text += ", ";
    text += p.folder;
    if (p.sourcesOnly) text += " (sources only)";
  }
  return text;
}

// Why a game source may not include a header of another game folder; empty when it may.
std::string gameFolderVerdict(const std::vector<std::string_view>& from,
                              const std::vector<std::string_view>& target) {
  if (from.size() < 3 || target.size() < 3 || from[1] == target[1]) return {};
  for (const GameFolder& folder : gameFolders()) {
    if (folder.name != from[1]) continue;
    if (std::find(folder.reaches.begin(), folder.reaches.end(), target[1]) != folder.reaches.end())
      return {};
    std::string allowed;
    for (std::string_view name : folder.reaches) allowed += " game/" + std::string(name) + "/";
    return "game/" + std::string(from[1]) + "/ reaches only its own headers of game's folders" +
           (allowed.empty() ? std::string() : " and" + allowed) +
           ": includes between them run one way";
  }
  return {};
}

// The Direct3D renderers stand on the Direct3D runtimes alone: no OpenGL renderer or WGL header,
// and of the runtimes only their public headers. The runtimes' insides stay theirs and their
// tests'.
std::string direct3dVerdict(std::string_view file, std::string_view include) {
  const bool renderer = startsWith(file, "engine/d3d/") || startsWith(file, "engine/d3d9/") ||
                        startsWith(file, "engine/d3d8/");
  if (renderer && (startsWith(include, "platform/wgl/") || startsWith(include, "engine/gl/")))
    return "the Direct3D renderers reach no OpenGL renderer or WGL header";
  if (!startsWith(include, "platform/d3d/")) return {};
  const bool inside =
      include.find('/', std::string_view("platform/d3d/").size()) != std::string_view::npos;
  if (!inside || startsWith(file, "platform/d3d/") || startsWith(file, "tests/platform/d3d/") ||
      startsWith(file, "bench/"))
    return {};
  return "platform/d3d/ offers only its top-level headers; its folders are its own";
}

// Why a project header may not be included from `file`; empty when it may.
std::string projectVerdict(std::string_view file, std::string_view include) {
  const auto target = split(include);
  if (std::find(target.begin(), target.end(), "..") != target.end() ||
      std::find(target.begin(), target.end(), ".") != target.end()) {
    return "spell project includes from the source root, without . or ..";
  }
  if (target.size() < 2 ||
      std::find(kTopFolders.begin(), kTopFolders.end(), target[0]) == kTopFolders.end()) {
    return "spell project includes from the source root (\"engine/core/KMiscTools.h\")";
  }
  if (std::string reason = direct3dVerdict(file, include); !reason.empty()) return reason;
  const auto from = split(file);
  const int targetLayer = layerIndex(target[0]);
  const int fromLayer = layerIndex(from[0]);
  if (fromLayer >= 0) {
    if (targetLayer < 0)
      return std::string(from[0]) + "/ includes no " + std::string(target[0]) + "/ header";
    if (targetLayer > fromLayer) {
      return std::string(target[0]) + "/ is above " + std::string(from[0]) +
             "/: dependencies point downwards only";
    }
    if (from[0] == "game" && target[0] == "game") return gameFolderVerdict(from, target);
    return {};
  }
  if (from[0] != "tests" || from.size() < 3) return {};  // bench/ and tools/ sit on top
  const std::string_view kind = from[1];
  const int testedLayer = layerIndex(kind);
  if (targetLayer >= 0) {
    if (testedLayer >= 0 && targetLayer > testedLayer) {
      return "tests of " + std::string(kind) + "/ reach no " + std::string(target[0]) + "/ header";
    }
    return {};
  }
  if (target[0] != "tests") return "tests include no " + std::string(target[0]) + "/ header";
  if (startsWith(include, "tests/support/")) return {};
  // A test area's helpers belong to that area (tests/<layer>/<area>/); other test folders
  // (support, fuzz, build) keep to themselves.
  const std::string own = testedLayer >= 0 && from.size() >= 4
                              ? "tests/" + std::string(kind) + "/" + std::string(from[2]) + "/"
                              : "tests/" + std::string(kind) + "/";
  if (startsWith(include, own)) return {};
  return "a test includes only tests/support/ and its own " + own + " helpers";
}

struct Include {
  int line = 0;
  std::string path;
  bool quoted = false;
};

std::vector<Include> includesOf(const std::filesystem::path& file) {
  std::vector<Include> result;
  std::ifstream in(file);
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    std::string_view s = text;
    auto skipSpace = [&] {
      while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    };
    skipSpace();
    if (s.empty() || s.front() != '#') continue;
    s.remove_prefix(1);
    skipSpace();
    if (!startsWith(s, "include")) continue;
    s.remove_prefix(7);
    skipSpace();
    if (s.empty()) continue;
    if (s.front() == '"' || s.front() == '<') {
      const char close = s.front() == '"' ? '"' : '>';
      const std::size_t end = s.find(close, 1);
      if (end == std::string_view::npos) continue;
      result.push_back({number, std::string(s.substr(1, end - 1)), close == '"'});
    } else {
      // An include through a macro (FreeType's FT_FREETYPE_H).
      std::size_t end = 0;
      while (end < s.size() &&
             (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '_')) {
        ++end;
      }
      if (end > 0) result.push_back({number, std::string(s.substr(0, end)), false});
    }
  }
  return result;
}

}  // namespace

std::string IncludeRules::verdict(std::string_view file, std::string_view include, bool quoted,
                                  const std::vector<std::string>& headerUses) {
  if (quoted) {
    std::string reason = projectVerdict(file, include);
    if (!reason.empty()) return reason;
    for (const std::string& name : headerUses) {
      const Library* library = libraryNamed(name);
      if (library != nullptr && library->sealed && !mayUse(file, *library)) {
        return "it includes " + name + " headers, which only " + placesOf(*library) + " reach";
      }
    }
    return {};
  }
  const Library* library = libraryOf(include);
  if (library == nullptr || mayUse(file, *library)) return {};
  return std::string(library->name) + " headers belong only in " + placesOf(*library);
}

std::vector<Violation> IncludeRules::scanTree(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::vector<Include>> files;
  for (std::string_view top : kTopFolders) {
    const fs::path folder = root / top;
    if (!fs::is_directory(folder)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string relative = fs::relative(entry.path(), root).generic_string();
      if (startsWith(relative, "tests/fixtures/")) continue;
      const std::string extension = entry.path().extension().string();
      if (std::find(kSourceExtensions.begin(), kSourceExtensions.end(), extension) ==
          kSourceExtensions.end()) {
        continue;
      }
      files[relative] = includesOf(entry.path());
    }
  }

  // The libraries each project header includes itself.
  std::map<std::string, std::vector<std::string>> uses;
  for (const auto& [file, includes] : files) {
    for (const Include& include : includes) {
      if (include.quoted) continue;
      if (const Library* library = libraryOf(include.path)) {
        auto& names = uses[file];
        if (std::find(names.begin(), names.end(), library->name) == names.end()) {
          names.emplace_back(library->name);
        }
      }
    }
  }

  std::vector<Violation> violations;
  static const std::vector<std::string> kNone;
  for (const auto& [file, includes] : files) {
    for (const Include& include : includes) {
      const auto it = include.quoted ? uses.find(include.path) : uses.end();
      std::string reason =
          verdict(file, include.path, include.quoted, it == uses.end() ? kNone : it->second);
      if (!reason.empty()) {
        violations.push_back({file, include.line, include.path, std::move(reason)});
      }
    }
  }
  return violations;
}

}  // namespace includecheck
