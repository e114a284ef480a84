// The files and folders the code names, gathered from the code's own constants. Each list that
// a later piece of code will hold is marked where it stands until then: that code's constant
// replaces the entry here, in this one place.
#pragma once

#include <string>
#include <vector>

namespace datatree {

enum class Kind { Picture, Sound, Music, Xml, Icon, Folder, Particles, Json };

struct NamedFile {
  std::string path;  // as the code names it, without the loaders' fallback extensions
  Kind kind;
};

std::vector<NamedFile> codeNamedFiles();

// The game's tables, as the loaders name them.
struct GameTableFiles {
  std::string levels, relaxLevels, survivalLevels;
  std::string ui, personnel, clients, comics;
  // By game mode: classic, survival, relax.
  std::string orders[3];
};
const GameTableFiles& gameTableFiles();

// The sound keys the sound table reads and the advisor's event keys, in their code order.
const std::vector<std::string>& soundKeys();
const std::vector<std::string>& advisorEventKeys();

// The manifest ids the game binds after loading a group, with that group.
struct BoundId {
  std::string id;
  std::string group;
};
const std::vector<BoundId>& boundResourceIds();

// The start-up folders whose pictures the loading thread decodes.
const std::vector<std::string>& startupFolders();

// Names of the Windows fonts folder the code opens, each with the file standing for it.
struct SystemFont {
  std::string name;
  std::string file;
};
std::vector<SystemFont> systemFonts();

}  // namespace datatree
