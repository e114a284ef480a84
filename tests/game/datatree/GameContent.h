// The shipped game tables, loaded once the way the program loads them, for the content checks.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/data/TXML_params.h"

namespace datatree {

// The game's stages, and the most tasks a level sets.
inline constexpr int kStages = 8;
inline constexpr std::size_t kMostTasks = 5;

struct ShippedTables {
  std::unique_ptr<Plumo::TXML_params> params;  // registered as the registry's Params
  std::vector<std::string> problems;           // reported while loading, comics included
  std::string error;                           // what a loader threw, empty when none
};
// Loaded on first use from the assembled tree.
const ShippedTables& shippedTables();

using Order = std::vector<std::string>;
// The orders of one mode's orders file, by level member ("0" = level 1); problems appended.
std::vector<std::vector<Order>> readOrders(const std::string& treePath,
                                           std::vector<std::string>& problems);
// The raw text of a tree file.
std::string treeFileText(const std::string& treePath);

}  // namespace datatree
