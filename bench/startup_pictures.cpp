// The start-up loading cost of the data tree: decoding every picture the start-up screens and
// the loading thread read (logos, title art, fonts' pages, pointers, buttons and the pictures
// below the folders walked at start-up), with the engine's decoders.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/images/KImage.h"

namespace {

struct FileBytes {
  std::string path;
  std::vector<unsigned char> bytes;
};

std::vector<FileBytes> startupPictures() {
  std::vector<FileBytes> files;
  const std::filesystem::path root = std::string(VANTOREL_DATA_TREE);
  for (const char* folder :
       {"intro", "loading", "fonts", "cursors", "gui", "accounts", "images", "mainmenu",
        "mainmenu_passers", "mainmenu_bttns", "map", "bonuses", "upgrade"}) {
    if (!std::filesystem::is_directory(root / folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string path = entry.path().string();
      if (!entry.is_regular_file() || KImage::getKindFromName(path.c_str()) == K_IMAGE_NONE) {
        continue;
      }
      std::ifstream in(path, std::ios::binary);
      files.push_back({path, std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), {})});
    }
  }
  return files;
}

void BM_DecodeStartupPictures(benchmark::State& state) {
  const std::vector<FileBytes> files = startupPictures();
  if (files.empty()) {
    state.SkipWithError("build the data target first");
    return;
  }
  std::int64_t pixels = 0;
  for (auto _ : state) {
    pixels = 0;
    for (const FileBytes& f : files) {
      KImage image;
      image.decode(KImage::getKindFromName(f.path.c_str()), f.bytes.data(),
                   static_cast<std::uint32_t>(f.bytes.size()));
      pixels += static_cast<std::int64_t>(image.getWidth()) * image.getHeight();
    }
  }
  state.counters["pictures"] = static_cast<double>(files.size());
  state.counters["decoded_MB"] = static_cast<double>(pixels) * 4 / (1024 * 1024);
}
BENCHMARK(BM_DecodeStartupPictures)->Unit(benchmark::kMillisecond);

}  // namespace
