/*
 * Reads the ten coordinates of the leave-level confirmation from JSON and hands them over only
 * when the whole set is usable. The path variant loads the file's bytes and passes them to the
 * text variant, which parses them and lets readSure fill a layout of its own. That layout replaces
 * the caller's in one assignment at the end. A standard exception thrown while parsing or reading
 * becomes a line in the data log and a false result.
 */
#include "game/menus/PauseMenuSureLayout.h"

#include <exception>
#include <optional>
#include <string>

#include "framework/util/Buffer.h"
#include "game/data/DataLog.h"
#include "game/data/JsonDocument.h"
#include "game/menus/notices/DialogLayout.h"

namespace Plumo {

namespace {

constexpr char kPauseMenuSureFileName[] = "pausemenusure.json";

bool readSure(const JsonDocument& document, GameScreens::DialogLayout& layout) {
  const JsonDocument::Node sure = document.Root()["PauseMenuSure"]["Sure"];
  if (!sure.IsObject()) {
    ReportDataProblem(std::string(kPauseMenuSureFileName) +
                      ": /PauseMenuSure/Sure: missing or not an object");
    return false;
  }
  // Values collect in a fresh layout, so a bad one met late, say at text_y, cannot leave the
  // caller's layout half changed.
  GameScreens::DialogLayout read;
  bool good = true;
  // A key that is present but gives no int32 spoils the whole read, while an absent one keeps the
  // fresh layout's value. With x 40 and y "abc", 40 lands in the local copy, but the result is
  // false.
  const auto take = [&](const char* key, std::int32_t& field) {
    const JsonDocument::Node node = sure[key];
    const std::optional<std::int32_t> value = node.OptInt();
    if (value) {
      field = *value;
    } else if (node.Exists()) {
      good = false;
    }
  };
  take("x", read.x);
  take("y", read.y);
  take("title_x", read.titleX);
  take("title_y", read.titleY);
  take("text_x", read.textX);
  take("text_y", read.textY);
  take("but_ok_x", read.okX);
  take("but_ok_y", read.okY);
  take("but_cancel_x", read.cancelX);
  take("but_cancel_y", read.cancelY);
  if (good) layout = read;
  return good;
}

}  // namespace

bool ReadPauseMenuSureLayout(const char* text, std::size_t size,
                             GameScreens::DialogLayout& layout) {
  try {
    JsonDocument document(kPauseMenuSureFileName);
    // A null text is parsed as an empty one of size 0, so a size passed along with null is not
    // used.
    return document.Parse(text != nullptr ? text : "", text != nullptr ? size : 0) &&
           readSure(document, layout);
  } catch (const std::exception& error) {
    ReportDataProblem(std::string(kPauseMenuSureFileName) + ": " + error.what());
    return false;
  }
}

bool LoadPauseMenuSureLayout(const wchar_t* path, GameScreens::DialogLayout& layout) {
  Buffer buffer;
  if (!ReadBufferFromFile(path, buffer)) {
    ReportDataProblem(std::string(kPauseMenuSureFileName) + ": missing or unreadable");
    return false;
  }
  return ReadPauseMenuSureLayout(reinterpret_cast<const char*>(buffer.GetDataPtr()),
                                 static_cast<std::size_t>(buffer.GetDataLen()), layout);
}

}  // namespace Plumo
