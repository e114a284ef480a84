// Reading the assembled data tree the way the program does: paths relative to the program's
// folder, the loaders' fallback extensions, and the engine's and libraries' decoders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/xml/XMLElement.h"

namespace datatree {

// The program's folder (build/bin), whose data/ is the assembled tree.
std::string programFolder();
// A path as the code names it ("data\\x" or "data/x") as a file name below the program folder.
std::string onDisk(const std::string& codePath);
bool exists(const std::string& codePath);
bool isFolder(const std::string& codePath);

// The first of the path and the path with each extension appended that exists, or empty.
std::string resolve(const std::string& codePath, const std::vector<std::string>& extensions);
const std::vector<std::string>& pictureExtensions();  // "", .png, .jpg, .gif, .tga, .bmp
const std::vector<std::string>& soundExtensions();    // "", .ogg, .wav

struct Picture {
  bool ok = false;
  int width = 0, height = 0;
  bool alpha = false;
  std::vector<std::uint32_t> pixels;  // red, green, blue, alpha bytes in memory order
  std::uint8_t alphaAt(int x, int y) const;
};
// Decodes with the engine's decoder chosen by the extension.
Picture decodePicture(const std::string& codePath);
// The picture the code names, found with the loaders' fallback extensions; not ok when none is.
Picture findPicture(const std::string& codePath);

// Seconds of sound, or a negative value when the file does not decode.
double decodeOgg(const std::string& codePath);
double decodeWav(const std::string& codePath);  // PCM only
double decodeMp3(const std::string& codePath);
double decodeSound(const std::string& codePath);  // by extension

struct Xml {
  bool ok = false;
  bool hasBom = false;
  bool nonAscii = false;
  std::string error;
  std::vector<Plumo::XMLElement> elements;  // start tags only
};
// Reads a whole XML file with the framework's reader.
Xml readXml(const std::string& codePath);

std::string narrow(const std::wstring& text);
std::wstring wide(const std::string& text);

// Every file below the tree, relative to the program folder ("data/...").
std::vector<std::string> allFiles();

}  // namespace datatree
