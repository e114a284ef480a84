// A parsed JSON settings or level file whose values are read with checks: a value of the wrong
// kind or out of range gives the caller's default and a reported problem naming the key path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Plumo {

class JsonDocument {
 public:
  // One value of the document, or an absent one. Reading an absent or null value gives the
  // default quietly.
  class Node {
   public:
    // Present and not null.
    bool Exists() const;
    bool IsArray() const;
    bool IsObject() const;
    bool IsBool() const;
    // A member; absent (with a problem when this is present but no object) otherwise.
    Node operator[](const std::string& key) const;
    // An element; absent (with a problem when this is present but no array) otherwise.
    Node At(std::uint32_t index) const;
    // Elements of an array; 0, with a problem, for a present value of another kind.
    std::uint32_t ArraySize() const;
    // Members of an object; 0, with a problem, for a present value of another kind.
    std::uint32_t MemberCount() const;
    // Member names in ascending byte order.
    std::vector<std::string> MemberNames() const;
    // Numbers within int32 (reals truncated toward zero) and booleans (0, 1).
    std::int32_t Int(std::int32_t fallback) const;
    // The same, or nothing (with a problem when present) so that a caller can skip the value.
    std::optional<std::int32_t> OptInt() const;
    double Real(double fallback) const;
    // Booleans only; another kind gives the fallback with a problem.
    bool Bool(bool fallback) const;
    std::string Text(const std::string& fallback) const;
    std::optional<std::string> OptText() const;
    const std::string& Path() const { return mPath; }
    // Reports a problem at this value as "<file>: <key path>: <what>".
    void Problem(const std::string& what) const;

   private:
    friend class JsonDocument;
    Node(const JsonDocument* document, const void* value, std::string path)
        : mDocument(document), mValue(value), mPath(std::move(path)) {}

    const JsonDocument* mDocument;
    const void* mValue;  // the parser's value, null when absent
    std::string mPath;
  };

  // fileName names the file in problems.
  explicit JsonDocument(std::string fileName);
  ~JsonDocument();
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  // False, with a problem, when the text is not JSON; the document is then empty. Comments are
  // allowed.
  bool Parse(const char* text, std::size_t size);
  // Reads the data file (resolved as every data file) and parses it; false when it is missing
  // or does not parse.
  bool ParseFile(const std::wstring& path);
  Node Root() const;
  // Why the last Parse failed, on one line; empty after a success.
  const std::string& ErrorText() const { return mErrorText; }
  const std::string& FileName() const { return mFileName; }

 private:
  struct Impl;
  std::string mFileName;
  std::string mErrorText;
  std::unique_ptr<Impl> mImpl;
};

// A file name read from the node that must stay below the data folder: an absolute name or one
// holding ".." reads as empty, with a problem.
std::string SafeDataName(const JsonDocument::Node& node);

}  // namespace Plumo
