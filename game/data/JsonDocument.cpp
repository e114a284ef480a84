/*
 * Wraps a JsonCpp value tree and hands out nodes that are read with checks. Parsing fills the tree
 * held by the document; Root() starts a walk in which each step returns a node carrying a pointer
 * into that tree and the key path so far. Readers turn a node into a plain value, and a value of
 * the wrong kind is reported through the data log under that path. Nodes own nothing in the tree,
 * so they must not outlive the document or be used across another parse.
 */
#include "game/data/JsonDocument.h"

#include <json/json.h>

#include <cmath>
#include <limits>

#include "framework/util/Buffer.h"
#include "game/data/DataLog.h"

namespace Plumo {

namespace {

const Json::Value* AsValue(const void* value) { return static_cast<const Json::Value*>(value); }

// A JSON null counts as absent, so writing null in a file has the same effect as leaving the key
// out.
bool Present(const Json::Value* value) { return value != nullptr && !value->isNull(); }

}  // namespace

// Kept behind a pointer so that the header needs no JsonCpp types; nodes hold their value as a
// void pointer for the same reason.
struct JsonDocument::Impl {
  Json::Value root;
};

JsonDocument::JsonDocument(std::string fileName)
    : mFileName(std::move(fileName)), mImpl(std::make_unique<Impl>()) {}

JsonDocument::~JsonDocument() = default;

bool JsonDocument::Parse(const char* text, std::size_t size) {
  mImpl->root = Json::Value();
  Json::CharReaderBuilder builder;
  builder["allowComments"] = true;
  builder["collectComments"] = false;
  std::string errors;
  bool ok = false;
  // JsonCpp can throw as well as return false, for instance on nesting beyond its stack limit;
  // both count as a failed parse.
  try {
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    ok = reader->parse(text, text + size, &mImpl->root, &errors);
  } catch (const std::exception& error) {
    errors = error.what();
  }
  mErrorText.clear();
  if (!ok) {
    // Drops whatever the parser had filled in before the error, so no half-read values are seen.
    mImpl->root = Json::Value();
    // "* Line 1, Column 2\n  Syntax error ..." on one line.
    for (const char c : errors) {
      if (c == '\n' || c == '*') {
        if (!mErrorText.empty() && mErrorText.back() != ' ') mErrorText += ' ';
      } else if (c != ' ' || (!mErrorText.empty() && mErrorText.back() != ' ')) {
        mErrorText += c;
      }
    }
    while (!mErrorText.empty() && (mErrorText.back() == ' ' || mErrorText.back() == '.'))
      mErrorText.pop_back();
    std::string first = errors.substr(0, errors.find('\n'));
    ReportDataProblem(mFileName + ": not JSON: " + first);
  }
  return ok;
}

bool JsonDocument::ParseFile(const std::wstring& path) {
  Buffer buffer;
  if (!ReadBufferFromFile(path, buffer)) {
    // Values of an earlier parse must not stay readable after a failed load.
    mImpl->root = Json::Value();
    ReportDataProblem(mFileName + ": missing or unreadable");
    return false;
  }
  const char* text = reinterpret_cast<const char*>(buffer.GetDataPtr());
  // Parse does arithmetic on the pointer, so a null one is replaced by an empty text.
  return Parse(text ? text : "", static_cast<std::size_t>(buffer.GetDataLen()));
}

JsonDocument::Node JsonDocument::Root() const { return Node(this, &mImpl->root, ""); }

void JsonDocument::Node::Problem(const std::string& what) const {
  ReportDataProblem(mDocument->FileName() + ": " + (mPath.empty() ? "/" : mPath) + ": " + what);
}

bool JsonDocument::Node::Exists() const { return Present(AsValue(mValue)); }

bool JsonDocument::Node::IsArray() const { return Exists() && AsValue(mValue)->isArray(); }

bool JsonDocument::Node::IsObject() const { return Exists() && AsValue(mValue)->isObject(); }

bool JsonDocument::Node::IsBool() const { return Exists() && AsValue(mValue)->isBool(); }

// The path grows even when the value is absent, so lookups can be chained: with "a" missing,
// root["a"]["b"] is an absent node at "/a/b" and nothing is reported. A wrong kind is reported
// once, at the step that meets it, as later steps see only an absent node.
JsonDocument::Node JsonDocument::Node::operator[](const std::string& key) const {
  const std::string path = mPath + "/" + key;
  if (!Exists()) return Node(mDocument, nullptr, path);
  if (!IsObject()) {
    Problem("not an object");
    return Node(mDocument, nullptr, path);
  }
  // find gives null for a missing key and adds no member.
  return Node(mDocument, AsValue(mValue)->find(key.data(), key.data() + key.size()), path);
}

JsonDocument::Node JsonDocument::Node::At(std::uint32_t index) const {
  const std::string path = mPath + "[" + std::to_string(index) + "]";
  if (!Exists()) return Node(mDocument, nullptr, path);
  if (!IsArray()) {
    Problem("not an array");
    return Node(mDocument, nullptr, path);
  }
  const Json::Value& array = *AsValue(mValue);
  // An index past the end is quietly absent, like a missing key.
  if (index >= array.size()) return Node(mDocument, nullptr, path);
  return Node(mDocument, &array[static_cast<Json::ArrayIndex>(index)], path);
}

std::uint32_t JsonDocument::Node::ArraySize() const {
  if (!Exists()) return 0;
  if (!IsArray()) {
    Problem("not an array");
    return 0;
  }
  return AsValue(mValue)->size();
}

std::uint32_t JsonDocument::Node::MemberCount() const {
  if (!Exists()) return 0;
  if (!IsObject()) {
    Problem("not an object");
    return 0;
  }
  return AsValue(mValue)->size();
}

// Unlike MemberCount, a value of another kind gives an empty list without a problem.
std::vector<std::string> JsonDocument::Node::MemberNames() const {
  if (!IsObject()) return {};
  return AsValue(mValue)->getMemberNames();
}

std::int32_t JsonDocument::Node::Int(std::int32_t fallback) const {
  return OptInt().value_or(fallback);
}

std::optional<std::int32_t> JsonDocument::Node::OptInt() const {
  if (!Exists()) return std::nullopt;
  const Json::Value& value = *AsValue(mValue);
  if (value.isBool()) return value.asBool() ? 1 : 0;
  if (value.isInt()) return value.asInt();
  if (value.isDouble()) {
    // Truncation comes before the range test, so 2147483647.5 still fits as 2147483647, while
    // 3000000000 falls through to the report. JsonCpp's isDouble also accepts integers, which is
    // how large ones get here.
    const double whole = std::trunc(value.asDouble());
    if (whole >= std::numeric_limits<std::int32_t>::min() &&
        whole <= std::numeric_limits<std::int32_t>::max()) {
      return static_cast<std::int32_t>(whole);
    }
  }
  Problem(value.isNumeric() ? "number out of range" : "not a number");
  return std::nullopt;
}

double JsonDocument::Node::Real(double fallback) const {
  if (!Exists()) return fallback;
  const Json::Value& value = *AsValue(mValue);
  if (value.isBool()) return value.asBool() ? 1.0 : 0.0;
  if (value.isNumeric()) return value.asDouble();
  Problem("not a number");
  return fallback;
}

bool JsonDocument::Node::Bool(bool fallback) const {
  if (!Exists()) return fallback;
  const Json::Value& value = *AsValue(mValue);
  if (value.isBool()) return value.asBool();
  Problem("not a boolean");
  return fallback;
}

std::string JsonDocument::Node::Text(const std::string& fallback) const {
  return OptText().value_or(fallback);
}

std::optional<std::string> JsonDocument::Node::OptText() const {
  if (!Exists()) return std::nullopt;
  const Json::Value& value = *AsValue(mValue);
  if (value.isString()) return value.asString();
  Problem("not a text");
  return std::nullopt;
}

std::string SafeDataName(const JsonDocument::Node& node) {
  std::string name = node.Text("");
  const bool absolute =
      !name.empty() && (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'));
  // The dots are matched anywhere, so even "a..b.png" is refused.
  if (absolute || name.find("..") != std::string::npos) {
    node.Problem("picture name leaves the data folder");
    name.clear();
  }
  return name;
}

}  // namespace Plumo
