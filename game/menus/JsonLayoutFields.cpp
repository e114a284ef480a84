/*
 * Fills integer fields from a JSON object in two passes. The first checks the entries of the field
 * list and gathers the results in a side list; the second writes them through the stored pointers,
 * so a failure part-way changes nothing. The Add helpers build the list, and the Load variant
 * reads a file into a buffer and hands it to the Read variant.
 */
#include "game/menus/JsonLayoutFields.h"

#include <exception>
#include <limits>
#include <optional>

#include "framework/util/Buffer.h"
#include "game/data/DataLog.h"
#include "game/data/JsonDocument.h"

namespace Plumo {

// The list keeps pointers into point, so point must stay where it is until the read is done.
void AddLayoutPoint(std::vector<JsonLayoutField>& fields, const char* group, const char* x,
                    const char* y, LayoutPoint& point, std::int32_t adjustY) {
  fields.push_back({group, x, &point.x});
  fields.push_back({group, y, &point.y, adjustY});
}

void AddLayoutBox(std::vector<JsonLayoutField>& fields, const char* group, const char* x,
                  const char* y, const char* width, const char* height, LayoutBox& box) {
  fields.push_back({group, x, &box.x});
  fields.push_back({group, y, &box.y});
  fields.push_back({group, width, &box.width});
  fields.push_back({group, height, &box.height});
}

bool ReadJsonLayoutFields(const std::string& fileName, const char* text, std::size_t size,
                          const char* top, const std::vector<JsonLayoutField>& fields) {
  try {
    JsonDocument document(fileName);
    // A null text is parsed as an empty one, whatever size says.
    if (!document.Parse(text != nullptr ? text : "", text != nullptr ? size : 0)) return false;
    const JsonDocument::Node root = document.Root()[top];
    if (!root.IsObject()) {
      ReportDataProblem(fileName + ": /" + top + ": missing or not an object");
      return false;
    }
    std::vector<std::optional<std::int64_t>> values;
    values.reserve(fields.size());
    for (const JsonLayoutField& f : fields) {
      const JsonDocument::Node group = root[f.group];
      if (group.Exists() && !group.IsObject()) {
        ReportDataProblem(fileName + ": " + group.Path() + ": not an object");
        return false;
      }
      const JsonDocument::Node node = group[f.key];
      const std::optional<std::int32_t> value = node.OptInt();
      if (!value && node.Exists()) return false;
      // With the key missing but its group present, adjust still moves the field's current value:
      // 10 with an adjust of -4 becomes 6. With the group missing too it stays 10.
      if (group.Exists() && (value || f.adjust != 0)) {
        const std::int64_t sum = std::int64_t{value.value_or(*f.field)} + f.adjust;
        if (sum < std::numeric_limits<std::int32_t>::min()) {
          ReportDataProblem(fileName + ": " + node.Path() + ": number out of range");
          return false;
        }
        values.emplace_back(sum);
      } else {
        // The empty slot keeps values and fields in step by index, and marks a field to be left
        // alone.
        values.emplace_back();
      }
    }
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (values[i]) *fields[i].field = static_cast<std::int32_t>(*values[i]);
    return true;
  } catch (const std::exception& error) {
    ReportDataProblem(fileName + ": " + error.what());
    return false;
  }
}

bool LoadJsonLayoutFields(const std::string& fileName, const wchar_t* path, const char* top,
                          const std::vector<JsonLayoutField>& fields) {
  Buffer buffer;
  if (!ReadBufferFromFile(path, buffer)) {
    ReportDataProblem(fileName + ": missing or unreadable");
    return false;
  }
  return ReadJsonLayoutFields(fileName, reinterpret_cast<const char*>(buffer.GetDataPtr()),
                              static_cast<std::size_t>(buffer.GetDataLen()), top, fields);
}

}  // namespace Plumo
