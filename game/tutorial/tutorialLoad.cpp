// Reading the tutorial's steps from tutorial.json through the checked JSON reader: wrong kinds
// and missing numbers take their defaults, each problem reported with the step's uid.
#include <algorithm>
#include <string>

#include "engine/core/KMiscTools.h"
#include "framework/images/ImageManager.h"
#include "framework/util/Buffer.h"
#include "game/data/DataLog.h"
#include "game/data/JsonDocument.h"
#include "game/tutorial/tutorial.h"

namespace gameSystem {

namespace {

using Node = Plumo::JsonDocument::Node;

// Flags are numbers in the file: any value but 0 is true, and a missing one takes the fallback.
bool Flag(const Node& node, bool fallback) { return node.Int(fallback ? 1 : 0) != 0; }

float Coordinate(const Node& node) { return static_cast<float>(node.Int(0)); }

// Reads one step. It keeps references to the file name and the node, so both must outlive it;
// LoadFromText uses it as a temporary within one statement.
class StepReader {
 public:
  StepReader(const std::string& fileName, const Node& node) : mFileName(fileName), mNode(node) {}

  std::unique_ptr<tutorial::Step> Read() {
    auto step = std::make_unique<tutorial::Step>();
    step->uid = mNode["uid"].Int(-1);
    // Set before the other members are read, because Problem names the step by it. A step without
    // a uid is reported as -1.
    mUid = step->uid;
    step->group = mNode["group"].Text("");
    step->group_first = mNode["group_first"].Int(-1);
    step->group_last = mNode["group_last"].Int(-1);
    step->name = mNode["name"].Text("");
    // The flag decides: images listed under a step whose haveImage is 0 are not read. The
    // rectangle and the right-click hint work the same way.
    step->haveImage = Flag(mNode["haveImage"], false);
    if (step->haveImage) ReadImages(*step);
    step->haveRect = Flag(mNode["haveRect"], false);
    if (step->haveRect) {
      step->OnClickMessage = mNode["OnClickMessage"].Text("");
      step->OnMouseMoveMessage = mNode["OnMouseMoveMessage"].Text("");
      step->OnMouseOutMessage = mNode["OnMouseOutMessage"].Text("");
      step->haveMouseMoveOrOut = Flag(mNode["haveMouseMoveOrOut"], false);
      const Node rect = Numbers(mNode["clickingRect"], "clickingRect", 4);
      // A short array is reported but still used: [10, 20, 300] gives a rectangle of height 0.
      step->clickingRect = {rect.At(0).Int(0), rect.At(1).Int(0), rect.At(2).Int(0),
                            rect.At(3).Int(0)};
    } else {
      // Has no effect on the drawer's hover messages, as MouseMove asks for haveRect first.
      step->haveMouseMoveOrOut = true;
    }
    step->haveRightClick = Flag(mNode["haveRightClick"], false);
    if (step->haveRightClick) {
      const Node coords = Numbers(mNode["rightClickCoords"], "rightClickCoords", 2);
      step->rightClickX = coords.At(0).Int(0);
      step->rightClickY = coords.At(1).Int(0);
    }
    const Node window = mNode["Window"];
    // A step without this member keeps a null window, which the drawer checks for before using it.
    if (window.Exists()) step->window = ReadWindow(window);
    return step;
  }

 private:
  void Problem(const std::string& what) const {
    // Only reports; reading goes on with the defaults.
    Plumo::ReportDataProblem(mFileName + ": step " + std::to_string(mUid) + ": " + what);
  }

  // The array, with a problem when it holds fewer numbers than read.
  Node Numbers(const Node& array, const char* key, std::uint32_t count) const {
    // An array left out altogether is not a problem and reads as zeros; one of the wrong kind or
    // too short is reported.
    if (array.Exists() && (!array.IsArray() || array.ArraySize() < count))
      Problem(std::string(key) + " has fewer than " + std::to_string(count) + " numbers");
    return array;
  }

  void ReadImages(tutorial::Step& step) const {
    const Node images = mNode["images"];
    if (!images.Exists()) return;
    // The images are members named "0", "1" and so on, and the names must run without a gap. With
    // "0" and "2" the count is 2, so "0" and "1" are looked up: "1" is reported missing and "2" is
    // not reached.
    const std::uint32_t count = images.MemberCount();
    const std::vector<std::string> names = images.MemberNames();
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::string key = std::to_string(i);
      const Node image = images[key];
      if (image.Exists()) {
        step.images.push_back(ReadImage(image));
        continue;
      }
      // A name that is listed but whose node does not exist is passed over without a report.
      if (std::find(names.begin(), names.end(), key) == names.end())
        Problem("image \"" + key + "\" is missing");
    }
  }

  tutorial::StepImage ReadImage(const Node& node) const {
    tutorial::StepImage image;
    const Node coords = Numbers(node["imageCoords"], "imageCoords", 2);
    image.x = coords.At(0).Int(0);
    image.y = coords.At(1).Int(0);
    image.image = node["image"].Text("");
    image.blinkTime = node["imageBlinkTime"].Int(0);
    image.alpha = node["imageAlpha"].Int(0);
    image.haveAdditive = Flag(node["haveAdditive"], false);
    image.dontDraw = Flag(node["dontDraw"], false);
    // Checked before the file is touched, since the path comes from the data. A refused picture
    // still yields an entry, with its coordinates and flags but no image. An empty path passes the
    // check and simply loads nothing.
    if (!IsSafePicturePath(image.image)) {
      Problem("picture \"" + image.image + "\" refused");
    } else if (!image.image.empty()) {
      image.picture.reset(Plumo::ImageManager::LoadImageFile(image.image, true));
    }
    return image;
  }

  // Relative to the program's folder and never above it.
  static bool IsSafePicturePath(const std::string& path) {
    // A leading slash of either kind would make the path absolute.
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return false;
    // Refuses drive letters, also in forms without a slash such as "C:x".
    if (path.find(':') != std::string::npos) return false;
    std::size_t start = 0;
    // Goes through the parts between slashes of either kind. Only a whole part ".." refuses the
    // path: "a/../b" fails at its second part, while "a..b/c" passes. After the last part, start
    // is size + 1 and the loop ends.
    while (start <= path.size()) {
      const std::size_t end = path.find_first_of("/\\", start);
      const std::size_t stop = end == std::string::npos ? path.size() : end;
      if (path.compare(start, stop - start, "..") == 0) return false;
      start = stop + 1;
    }
    return true;
  }

  static std::unique_ptr<tutorial::StepWindow> ReadWindow(const Node& node) {
    // The skip, button and arrow values are read only when their flag is set; otherwise they keep
    // the defaults of StepWindow.
    auto window = std::make_unique<tutorial::StepWindow>();
    window->haveSkip = Flag(node["haveSkip"], false);
    window->haveArrow = Flag(node["haveArrow"], false);
    window->haveButton = Flag(node["haveButton"], false);
    window->posX = Coordinate(node["windowPosX"]);
    window->posY = Coordinate(node["windowPosY"]);
    // Not checked here; the drawer treats a type it does not know as the small window.
    window->windowType = node["windowType"].Text("");
    window->dontAnimate = Flag(node["dontAnimate"], false);
    if (window->haveSkip) {
      window->skipX = Coordinate(node["skipX"]);
      window->skipY = Coordinate(node["skipY"]);
    }
    if (window->haveButton) {
      window->buttonX = Coordinate(node["buttonX"]);
      window->buttonY = Coordinate(node["buttonY"]);
      window->buttonMessage = node["buttonMessage"].Text("");
    }
    if (window->haveArrow) {
      window->arrowX = Coordinate(node["arrowX"]);
      window->arrowY = Coordinate(node["arrowY"]);
      // The target is a point on the screen, while arrowX and arrowY are relative to the window,
      // so the arrow turns as the window moves.
      window->arrowDestX = Coordinate(node["arrowDestX"]);
      window->arrowDestY = Coordinate(node["arrowDestY"]);
    }
    return window;
  }

  const std::string& mFileName;
  const Node& mNode;
  std::int32_t mUid = -1;
};

}  // namespace

void tutorial::LoadFile() {
  Plumo::Buffer buffer;
  const std::wstring path = std::wstring(KMiscTools::getWideDataPath()) + kFile;
  std::string text;
  // A failed read leaves the text empty, which LoadFromText turns into cantLoadFile, so a missing
  // file and a broken one reach the caller the same way.
  if (Plumo::ReadBufferFromFile(path, buffer) && buffer.GetDataPtr() != nullptr)
    text.assign(reinterpret_cast<const char*>(buffer.GetDataPtr()),
                static_cast<std::size_t>(buffer.GetDataLen()));
  LoadFromText(text);
}

void tutorial::LoadFromText(const std::string& text, const std::string& fileName) {
  Plumo::JsonDocument document(fileName);
  // Thrown before any member changes, so the steps already loaded stay in use when the new text is
  // empty or does not parse.
  if (text.empty() || !document.Parse(text.data(), text.size())) throw cantLoadFile();
  std::vector<std::unique_ptr<Step>> read;
  const Node list = document.Root()["Tutorial"];
  for (const std::string& member : list.MemberNames()) {
    const Node node = list[member];
    if (!node.Exists()) continue;
    // One bad entry costs only itself: it is reported and the rest still load.
    if (!node.IsObject()) {
      Plumo::ReportDataProblem(fileName + ": step \"" + member + "\" is not an object");
      continue;
    }
    read.push_back(StepReader(fileName, node).Read());
  }
  // The uid sets the order, not the place in the file, and steps without one (-1) come before
  // those numbered from 0. Being stable, the sort keeps steps with equal uids in the order they
  // were read.
  std::stable_sort(read.begin(), read.end(),
                   [](const auto& a, const auto& b) { return a->uid < b->uid; });
  // Destroys the earlier steps, so a raw Step pointer taken before a reload must not be used after
  // it.
  steps = std::move(read);
  // Starts again at the step with the lowest uid, with any earlier skip forgotten.
  currentStep = 0;
  isSkipped = false;
}

}  // namespace gameSystem
