// The resource manager's cost over a group of 300 records (280 pictures of 64 x 64, 10
// description fonts with pages, 10 TrueType fonts): reading the manifest against a bare walk of
// the XML reader over the same file, and loading the group against loading the same files
// directly.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/d3d9/KGraphicD3D9.h"
#include "engine/images/KImage.h"
#include "engine/window/KRendererFactory.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/fonts/SharedFontCache.h"
#include "framework/images/ImageManager.h"
#include "framework/images/PlumoImage.h"
#include "framework/images/SharedImageCache.h"
#include "framework/resources/ResourceManager.h"
#include "framework/util/StringUtils.h"
#include "framework/xml/XMLParser.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 280;
constexpr int kPictureSide = 64;
constexpr int kTrueTypeFonts = 10;
// Each name becomes both the file fonts/NAME.xml and the id D_NAME, so an entry needs a matching
// description in the copied fonts folder.
constexpr const char* kDescriptionFonts[] = {
    "title",      "main",          "tutorial",      "big_gold", "silver",
    "arial_nums", "credits_black", "credits_white", "gold_num", "arial_gold_nums_small"};

// Decodes without making textures, so that no window is needed.
class DecodingPicture : public KGraphicD3D9 {
 public:
  // The picture is decoded in full on any step but 2, and then only its size is kept. Step 2
  // decodes nothing and reports whether an earlier call left a width, so a picture loaded in
  // stages is not decoded twice. A failed decode leaves the former size as it was.
  bool loadPictureFromMemory(const char* name, const unsigned char* bytes, std::int32_t count, bool,
                             bool, std::int32_t, std::int32_t step, const spliceRecord*) override {
    // Held through the whole decode, so a step 2 call from another thread waits and sees the
    // finished size.
    std::lock_guard<std::mutex> hold(mMutex);
    if (step == 2) return mWidth > 0;
    KImage image;
    if (!image.decode(KImage::getKindFromName(name), bytes, static_cast<std::uint32_t>(count)))
      return false;
    mWidth = image.getWidth();
    mHeight = image.getHeight();
    return true;
  }
  // The pixels are ignored: recording the size is enough for code that asks for the picture's
  // measures.
  bool makePictureFromPixels(const std::uint32_t*, std::int32_t width, std::int32_t height, bool,
                             bool, std::int32_t, const spliceRecord*) override {
    std::lock_guard<std::mutex> hold(mMutex);
    mWidth = width;
    mHeight = height;
    return true;
  }
  // With no texture held there is nothing to restore, so this succeeds at once.
  bool reloadPicture() override { return true; }
  float getWidth() override { return static_cast<float>(mWidth); }
  float getHeight() override { return static_cast<float>(mHeight); }
  void setTextureFiltering(bool) override {}
  void setTextureWrap(KTextureWrap) override {}

 private:
  std::mutex mMutex;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
};

// A plain function, since the factory override takes a function pointer. The caller owns the new
// object.
KGraphic* makeDecodingPicture() { return new DecodingPicture; }

std::string encodePng(std::uint32_t seed) {
  KImage picture;
  const std::size_t count = static_cast<std::size_t>(kPictureSide) * kPictureSide;
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(count * sizeof(std::uint32_t)));
  // The multiplication wraps at 32 bits and spreads the seeds, so the files differ from each
  // other; the top byte is forced to FF. Seed 0 starts FF000000, FF000061; seed 1 starts FF3779B1.
  for (std::size_t i = 0; i < count; ++i) pixels[i] = 0xFF000000u | (seed * 2654435761u + i * 97);
  picture.setPixels(kPictureSide, kPictureSide, true, pixels);
  unsigned char* bytes = nullptr;
  std::uint32_t size = 0;
  picture.encode(K_IMAGE_PNG, &bytes, &size);
  // The size is passed because PNG data contains zero bytes, and the copy must be made before the
  // buffer is freed.
  std::string out(reinterpret_cast<const char*>(bytes), size);
  std::free(bytes);
  return out;
}

// The files and the manifest, made once per process in a temporary folder.
struct Fixture {
  fs::path folder;
  std::wstring manifest;
  // Full paths without the .png ending, as the manifest also writes them.
  std::vector<std::wstring> pictures;
  std::vector<std::wstring> descriptionFonts;
  std::wstring trueTypeFont;
  // Stays false when the fonts folder is absent; each benchmark checks it before its loop and
  // skips.
  bool ok = false;

  Fixture() {
    // The process id keeps two runs at the same time out of each other's files.
    folder = fs::temp_directory_path() / ("vantorel_bench_resources_" + std::to_string(getpid()));
    fs::create_directories(folder / "images");
    const fs::path data = std::string(VANTOREL_DATA_TREE) + "/fonts";
    if (!fs::is_directory(data)) return;
    // The whole folder is copied, so the descriptions keep their neighbouring files and arial.ttf
    // comes along.
    fs::copy(data, folder / "fonts", fs::copy_options::recursive);
    // The default path is the temporary folder, which lets the records below use relative paths.
    std::string xml = "<ResourceManifest>\n<Resources id=\"Bench\">\n<SetDefaults path=\"" +
                      folder.string() + "\"/>\n";
    for (int i = 0; i < kPictures; ++i) {
      const std::string name = "images/p" + std::to_string(i);
      // The unnamed stream closes at the end of the statement, so the file is complete before
      // anything reads it.
      std::ofstream(folder / (name + ".png"), std::ios::binary) << encodePng(i);
      pictures.push_back(Plumo::StringToWString((folder / name).string()));
      xml += "<Image id=\"P" + std::to_string(i) + "\" path=\"" + name + "\"/>\n";
    }
    for (const char* font : kDescriptionFonts) {
      descriptionFonts.push_back(
          Plumo::StringToWString((folder / "fonts" / (std::string(font) + ".xml")).string()));
      xml += "<Font id=\"D_" + std::string(font) + "\" path=\"fonts/" + font + ".xml\"/>\n";
    }
    trueTypeFont = Plumo::StringToWString((folder / "fonts" / "arial.ttf").string());
    // Ten records share one file and differ in size and variant: i = 3 gives T3 at size 13.
    // BM_LoadDirectly must set the same sizes, or the two loads no longer compare.
    for (int i = 0; i < kTrueTypeFonts; ++i)
      xml += "<Font id=\"T" + std::to_string(i) + "\" path=\"fonts/arial.ttf\" size=\"" +
             std::to_string(10 + i) + "\" variant=\"" + std::to_string(10 + i) + "\"/>\n";
    xml += "</Resources>\n</ResourceManifest>\n";
    std::ofstream(folder / "resources.xml", std::ios::binary) << xml;
    manifest = Plumo::StringToWString((folder / "resources.xml").string());
    ok = true;
  }
  ~Fixture() { fs::remove_all(folder); }
};

// Built on the first call, which is the check ahead of a benchmark's loop, so making the files is
// never timed.
Fixture& fixture() {
  static Fixture files;
  return files;
}

// An application object holding only the caches the loads use.
struct App {
  // The override must be in place before the first picture is created, or the loads would ask for
  // real textures.
  App() {
    setRendererFactoryOverride(&makeDecodingPicture, nullptr);
    app.mSharedImageCache = std::make_unique<Plumo::SharedImageCache>();
    app.mSharedFontCache = std::make_unique<Plumo::SharedFontCache>();
  }
  // This body runs before the app member is destroyed, so the caches go after the override is
  // lifted.
  ~App() { setRendererFactoryOverride(nullptr, nullptr); }
  // Empties both caches so that the next iteration reads the files again. Callers first drop their
  // own images and fonts, or the manager holding them.
  void purge() {
    app.mSharedFontCache->PurgeSharedFonts(true);
    app.mSharedImageCache->PurgeSharedImages(true);
  }
  Plumo::PlumoAppBase app;
};

void BM_ParseResourcesFile(benchmark::State& state) {
  if (!fixture().ok) return state.SkipWithError("build the data target first");
  for (auto _ : state) {
    // A new manager each time, so no pass meets the records of the one before; its construction
    // and deletion are timed too.
    Plumo::ResourceManager manager;
    benchmark::DoNotOptimize(manager.ParseResourcesFile(fixture().manifest));
  }
}
BENCHMARK(BM_ParseResourcesFile)->Unit(benchmark::kMicrosecond);

void BM_XmlWalk(benchmark::State& state) {
  if (!fixture().ok) return state.SkipWithError("build the data target first");
  for (auto _ : state) {
    // The baseline only counts elements and builds no records, so the difference from
    // BM_ParseResourcesFile is the manager's own work.
    Plumo::XMLParser parser;
    parser.OpenFile(fixture().manifest);
    Plumo::XMLElement element;
    int count = 0;
    while (parser.NextElement(&element)) ++count;
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_XmlWalk)->Unit(benchmark::kMicrosecond);

void BM_LoadResources(benchmark::State& state) {
  if (!fixture().ok) return state.SkipWithError("build the data target first");
  App app;
  for (auto _ : state) {
    // Parsing has its own benchmark, so only the group's loading is left on the clock.
    state.PauseTiming();
    auto manager = std::make_unique<Plumo::ResourceManager>();
    manager->ParseResourcesFile(fixture().manifest);
    state.ResumeTiming();
    if (!manager->LoadResources(L"Bench")) state.SkipWithError("the group did not load");
    state.PauseTiming();
    // The manager goes before the purge, while the caches still exist, so that it no longer holds
    // what they are to drop.
    manager.reset();
    app.purge();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadResources)->Unit(benchmark::kMillisecond);

void BM_LoadDirectly(benchmark::State& state) {
  if (!fixture().ok) return state.SkipWithError("build the data target first");
  App app;
  for (auto _ : state) {
    // Declared inside the loop so that each pass starts with empty lists; their growth is part of
    // the timed work.
    std::vector<std::unique_ptr<Plumo::PlumoImage>> images;
    std::vector<std::unique_ptr<Plumo::PlumoFont>> fonts;
    for (const std::wstring& path : fixture().pictures)
      images.emplace_back(Plumo::ImageManager::LoadImageFile(path, true));
    for (const std::wstring& path : fixture().descriptionFonts) {
      fonts.push_back(std::make_unique<Plumo::PlumoFont>());
      fonts.back()->Load(path);
    }
    for (int i = 0; i < kTrueTypeFonts; ++i) {
      fonts.push_back(std::make_unique<Plumo::PlumoFont>());
      // The same file is loaded for each of the ten fonts, as the manifest lists it ten times.
      fonts.back()->Load(fixture().trueTypeFont);
      fonts.back()->SetPointSize(10 + i);
    }
    // Release and purge stay off the clock, as in BM_LoadResources, so both figures cover loading
    // alone.
    state.PauseTiming();
    images.clear();
    fonts.clear();
    app.purge();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadDirectly)->Unit(benchmark::kMillisecond);

}  // namespace
