#pragma once
// Reading authored JSON with every problem collected instead of thrown: each message is
// "<file>: <member path>: <what is wrong>".
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"

namespace gridlot {

class ContentErrors {
 public:
  void Add(std::string_view file, std::string_view member, std::string_view message);
  const std::vector<std::string>& All() const { return messages_; }
  size_t Count() const { return messages_.size(); }

 private:
  std::vector<std::string> messages_;
};

// Reads a whole JSON file; on failure records why (missing, unreadable, not JSON) and
// returns none.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string_view file_label,
                                           ContentErrors& errors);
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view file_label,
                                            ContentErrors& errors);

// "an integer", "a string", … for messages.
std::string JsonTypeName(const nlohmann::json& value);

enum class Presence { Required, Optional };

// One JSON object at a member path of a file. Each reader leaves `out` untouched and records an
// error when the member is present with the wrong type, or missing and required.
class JsonObjectReader {
 public:
  // When `value` is not an object, records that once and every read then finds nothing.
  JsonObjectReader(const nlohmann::json& value, std::string file, std::string path, ContentErrors& errors);

  bool IsObject() const { return object_ != nullptr; }
  std::string MemberPath(std::string_view key) const;
  const std::string& File() const { return file_; }
  const std::string& Path() const { return path_; }
  ContentErrors& Errors() const { return errors_; }
  void Error(std::string_view key, std::string_view message) const;  // key may be empty

  // The member, or none (missing: an error when required).
  const nlohmann::json* Member(std::string_view key, Presence presence) const;
  const nlohmann::json* Array(std::string_view key, Presence presence) const;
  const nlohmann::json* Object(std::string_view key, Presence presence) const;

  bool Int(std::string_view key, int& out, Presence presence) const;
  bool Float(std::string_view key, float& out, Presence presence) const;
  bool Bool(std::string_view key, bool& out, Presence presence) const;
  bool String(std::string_view key, std::string& out, Presence presence) const;
  bool IntPair(std::string_view key, Vector2Int& out, Presence presence) const;  // [x, y]
  bool ColorValue(std::string_view key, Color& out, Presence presence) const;    // "#RRGGBB"
  bool IntList(std::string_view key, std::vector<int>& out, Presence presence) const;
  bool StringList(std::string_view key, std::vector<std::string>& out, Presence presence) const;

  // Records every member not named in `known` (a typo would otherwise be silently ignored).
  void RejectUnknown(std::initializer_list<std::string_view> known) const;

 private:
  const nlohmann::json* object_ = nullptr;
  std::string file_;
  std::string path_;
  ContentErrors& errors_;
};

// Value conversions shared by the readers; each records its own error under `path`.
bool ReadIntValue(const nlohmann::json& value, const std::string& file, const std::string& path,
                  ContentErrors& errors, int& out);
bool ReadColorValue(const nlohmann::json& value, const std::string& file, const std::string& path,
                    ContentErrors& errors, Color& out);

std::string IndexedPath(std::string_view path, size_t index);  // "movableObjects[2]"

}  // namespace gridlot
