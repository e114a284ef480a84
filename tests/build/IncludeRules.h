// The include rules of the source tree: a layer includes only its own headers and those of the
// layers below it; inside game/, the tables and the screens reach only the game folders listed for
// them; a test only those, its own area's helpers and tests/support; the headers of SDL, OpenGL,
// the codecs, FreeType, mpg123 and jsoncpp only in the folders that use them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace includecheck {

struct Violation {
  std::string file;  // relative to the source root
  int line = 0;
  std::string include;
  std::string reason;
};

class IncludeRules {
 public:
  // Why `file` (relative to the source root, '/' separators) may not include `include`
  // (quoted: "..." else <...>); empty when it may. `headerUses` lists the library headers the
  // included project header itself includes, when known.
  static std::string verdict(std::string_view file, std::string_view include, bool quoted,
                             const std::vector<std::string>& headerUses = {});

  // Every breach in the sources below `root`.
  static std::vector<Violation> scanTree(const std::filesystem::path& root);
};

}  // namespace includecheck
