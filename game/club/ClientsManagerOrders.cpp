// The orders of a level, read from the orders file of the current game mode.
#include "engine/core/KMiscTools.h"
#include "framework/util/Buffer.h"
#include "game/club/ClientsManager.h"
#include "game/data/DataLog.h"
#include "game/data/JsonDocument.h"
#include "game/data/Levels_Manager.h"

namespace Plumo {

namespace {

// Keeps every hand-object mark and the first four device items; true when some were dropped.
bool ReadOrder(const JsonDocument::Node& list, const std::string& fileName, Order& out) {
  std::size_t devices = 0;
  bool dropped = false;
  const std::uint32_t size = list.ArraySize();
  for (std::uint32_t j = 0; j < size; ++j) {
    const JsonDocument::Node element = list.At(j);
    const std::optional<std::string> name = element.OptText();
    if (!name) {
      // OptText reports every present value that is no text; a null one is reported here.
      if (!element.Exists()) ReportDataProblem(fileName + ": " + element.Path() + ": not a text");
      continue;
    }
    OrderItem item = OrderItem::FromName(*name);
    if (item.deviceType != OrderItem::kNoDevice) {
      if (devices == OrderItem::kMaxItems) {
        dropped = true;
        continue;
      }
      ++devices;
    }
    out.push_back(std::move(item));
  }
  return dropped;
}

}  // namespace

const wchar_t* ClientsManager::OrdersFile(std::int32_t mode) {
  if (mode < 0 || mode >= static_cast<std::int32_t>(kOrdersFiles.size())) mode = 0;
  return kOrdersFiles[static_cast<std::size_t>(mode)];
}

void ClientsManager::loadOrdersJson(std::int32_t level) {
  const std::wstring path = std::wstring(KMiscTools::getWideDataPath()) +
                            OrdersFile(Levels_Manager::Instance().GetMode());
  const std::wstring wideName = path.substr(path.find_last_of(L"\\/") + 1);
  const std::string fileName(wideName.begin(), wideName.end());
  Buffer buffer;
  std::string text;
  if (ReadBufferFromFile(path, buffer) && buffer.GetDataPtr() != nullptr) {
    text.assign(reinterpret_cast<const char*>(buffer.GetDataPtr()),
                static_cast<std::size_t>(buffer.GetDataLen()));
  }
  LoadOrdersText(text, level, fileName);
}

void ClientsManager::LoadOrdersText(const std::string& text, std::int32_t level,
                                    const std::string& fileName) {
  orders.clear();
  JsonDocument document(fileName);
  // A missing or broken file is an empty document: no orders.
  if (!text.empty()) document.Parse(text.data(), text.size());
  const JsonDocument::Node levelOrders = document.Root()["Orders"][std::to_string(level - 1)];
  if (!levelOrders.Exists()) return;
  const std::uint32_t count = levelOrders.MemberCount();
  bool dropped = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    Order order;
    // A gap in the numbering reads as an empty order.
    const JsonDocument::Node list = levelOrders[std::to_string(i)];
    if (list.Exists() && ReadOrder(list, fileName, order)) dropped = true;
    orders.push_back(std::move(order));
  }
  if (dropped) {
    ReportDataProblem(fileName + ": " + levelOrders.Path() +
                      ": orders of more than four items keep the first four");
  }
}

}  // namespace Plumo
