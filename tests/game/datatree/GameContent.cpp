/*
 * Loads the game's tables by taking on the program's surroundings: its working folder, its module
 * name and the data path refreshed from them. The tables are built once and kept for the whole
 * run, together with what was reported or thrown on the way, so tests can judge a bad load instead
 * of dying in it. The orders reader parses one file per call. Both collect their problems from the
 * same shared log, so whatever is left there by one piece of code turns up in the next one's list.
 */
#include "tests/game/datatree/GameContent.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/KMiscTools.h"
#include "game/data/DataLog.h"
#include "game/data/JsonDocument.h"
#include "game/data/Levels_Manager.h"
#include "game/data/levelsSystem.h"
#include "platform/seams/Seams.h"
#include "tests/game/datatree/DataTreeFiles.h"

namespace datatree {

const ShippedTables& shippedTables() {
  // The lambda runs on the first call only, so the singletons are reset once and later callers
  // share the same tables. References into them stay good until the process ends.
  static const ShippedTables kTables = [] {
    ShippedTables t;
    // As the program runs: from its own folder, which is also its data folder.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(programFolder());
    // The name has to be set before the data path is refreshed; the restore below keeps the same
    // order.
    platform::setModuleFileName(programFolder() + "/vantorel");
    KMiscTools::refreshDataPath();
    gameSystem::levelsSystem::ResetForTests();
    Plumo::Levels_Manager::ResetForTests();
    // The result is dropped on purpose: problems reported before this load must not count against
    // the shipped tables.
    Plumo::TakeDataProblems();
    try {
      // The pointer is set before the comics load. If the constructor throws, params stays null;
      // if only the comics loader throws, params is set and error says why.
      t.params = std::make_unique<Plumo::TXML_params>();
      t.params->LoadComicsSettings();
    } catch (const std::exception& e) {
      t.error = e.what();
    }
    t.problems = Plumo::TakeDataProblems();
    platform::setModuleFileName("");
    KMiscTools::refreshDataPath();
    std::filesystem::current_path(previous);
    return t;
  }();
  return kTables;
}

std::string treeFileText(const std::string& treePath) {
  std::ifstream in(onDisk(treePath), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::vector<std::vector<Order>> readOrders(const std::string& treePath,
                                           std::vector<std::string>& problems) {
  const std::string text = treeFileText(treePath);
  Plumo::JsonDocument document(treePath);
  std::vector<std::vector<Order>> levels;
  if (document.Parse(text.data(), text.size())) {
    const Plumo::JsonDocument::Node all = document.Root()["Orders"];
    if (!all.IsObject()) Plumo::ReportDataProblem(treePath + ": no \"Orders\" object");
    const std::uint32_t count = all.MemberCount();
    // Levels are looked up by number, not in file order. With members "0" and "2" the count is 2,
    // so "1" is reported missing and "2" is not read.
    for (std::uint32_t n = 0; n < count; ++n) {
      const Plumo::JsonDocument::Node level = all[std::to_string(n)];
      if (!level.IsObject()) Plumo::ReportDataProblem(level.Path() + ": missing level");
      std::vector<Order> orders;
      const std::uint32_t orderCount = level.MemberCount();
      for (std::uint32_t i = 0; i < orderCount; ++i) {
        const Plumo::JsonDocument::Node order = level[std::to_string(i)];
        if (!order.IsArray()) Plumo::ReportDataProblem(order.Path() + ": missing order");
        Order items;
        for (std::uint32_t j = 0; j < order.ArraySize(); ++j) {
          items.push_back(order.At(j).Text(""));
        }
        orders.push_back(items);
      }
      levels.push_back(orders);
    }
  }
  // Runs after a failed parse too, so the caller gets the reasons along with an empty result.
  // Earlier entries in the caller's list are kept.
  for (const std::string& p : Plumo::TakeDataProblems()) problems.push_back(p);
  return levels;
}

}  // namespace datatree
