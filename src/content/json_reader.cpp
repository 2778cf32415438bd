/*
 * Reads JSON text into typed values and collects readable errors instead of throwing on bad
 * content. ReadJsonFile loads a file and hands its text to ParseJsonText; JsonObjectReader then
 * wraps one object of the parsed document and fetches its members by key. Its typed getters go
 * through Member, check the type, and write `out` only on success, so a default set by the caller
 * survives a missing or malformed member. Problems end up in the shared ContentErrors with the
 * file label and, where known, the member's path.
 */
#include "content/json_reader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <sstream>

namespace gridlot {

// Builds "file: member: message"; an empty member drops the middle part, as for problems that
// concern the whole file.
void ContentErrors::Add(std::string_view file, std::string_view member, std::string_view message) {
  std::string line(file);
  if (!member.empty()) line += ": " + std::string(member);
  line += ": " + std::string(message);
  messages_.push_back(std::move(line));
}

namespace {

// Follows the parser through the document so that an error raised inside a value (a number
// beyond the range of a double) can name the member it belongs to.
class MemberPathTracker {
 public:
  // Parser callback that keeps one frame per open object or array, so the stack mirrors the
  // current nesting.
  bool Step(nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
      case Event::key:
        if (!frames_.empty()) frames_.back().key = parsed.is_string() ? parsed.get<std::string>() : parsed.dump();
        break;
      case Event::object_start:
      case Event::array_start:
        // Counted in the parent before the new frame is pushed; afterwards back() would be the
        // child itself.
        EnterElement();
        frames_.push_back(Frame{event == Event::array_start, {}, 0});
        break;
      case Event::object_end:
      case Event::array_end:
        if (!frames_.empty()) frames_.pop_back();
        break;
      case Event::value:
        EnterElement();
        break;
    }
    // Returning false would make the parser discard the value.
    return true;
  }

  // The member whose value was being read; "" at the top level.
  std::string Path() const {
    // For {"a": [{"b": 1}, {"b": 1e400}]} the frames at the failure are key a, an array with 2
    // elements counted, and key b, which gives "a[1].b".
    std::string path;
    for (size_t i = 0; i < frames_.size(); ++i) {
      const Frame& frame = frames_[i];
      if (frame.isArray) {
        // The innermost array has not counted the failing element yet.
        const int index = i + 1 == frames_.size() ? frame.elements : frame.elements - 1;
        path += "[" + std::to_string(index) + "]";
      } else if (!frame.key.empty()) {
        path += (path.empty() ? "" : ".") + frame.key;
      }
    }
    return path;
  }

 private:
  struct Frame {
    bool isArray = false;
    std::string key;
    int elements = 0;
  };
  void EnterElement() {
    // Only arrays count their elements; inside an object the last key seen already names the
    // value.
    if (!frames_.empty() && frames_.back().isArray) ++frames_.back().elements;
  }
  std::vector<Frame> frames_;
};

std::string WithoutExceptionTag(std::string what) {
  // The library prefixes its messages with a bracketed "[json.exception…] " tag; only the text
  // after it is kept. A message without that prefix is returned unchanged.
  if (size_t end = what.find("] "); what.rfind("[json.exception", 0) == 0 && end != std::string::npos)
    what = what.substr(end + 2);
  return what;
}

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view file_label,
                                            ContentErrors& errors) {
  // Declared outside the try block so that the handler below can still ask it where parsing
  // stopped.
  MemberPathTracker tracker;
  try {
    return nlohmann::json::parse(
        text.begin(), text.end(),
        [&tracker](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
          // The tracker is captured by reference because the parser keeps its own copy of the
          // callback; a captured copy would leave the outer tracker empty.
          return tracker.Step(event, parsed);
        });
  } catch (const nlohmann::json::parse_error& error) {
    // Syntax errors carry their position in the library's message, so no member is named. This
    // handler must stay ahead of the next one, whose type is the base class of parse_error.
    errors.Add(file_label, "", "not valid JSON: " + WithoutExceptionTag(error.what()));
    return std::nullopt;
  } catch (const nlohmann::json::exception& error) {
    // Out-of-range numbers (1e400) are not parse errors to the library, but are to the file.
    errors.Add(file_label, tracker.Path(), WithoutExceptionTag(error.what()));
    return std::nullopt;
  }
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string_view file_label,
                                           ContentErrors& errors) {
  std::error_code status_error;
  // The error_code overloads report a failed status query as false instead of throwing.
  if (!std::filesystem::is_regular_file(file, status_error)) {
    errors.Add(file_label, "", std::filesystem::exists(file, status_error) ? "not a regular file" : "missing file");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors.Add(file_label, "", "cannot be opened");
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file yields empty text, which the parser then reports as invalid JSON.
  text << in.rdbuf();
  return ParseJsonText(text.str(), file_label, errors);
}

// The phrases include their article because they complete messages of the form "expected …, found
// …".
std::string JsonTypeName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    // The parser stores 5.0 as a float too, so ReadIntValue rejects it with this wording.
    case nlohmann::json::value_t::number_float: return "a number with a fraction";
    default: return "an unsupported value";
  }
}

std::string IndexedPath(std::string_view path, size_t index) {
  return std::string(path) + "[" + std::to_string(index) + "]";
}

// Accepts only JSON integers that fit an int and leaves `out` alone otherwise: 2147483647 passes,
// 2147483648 is out of range.
bool ReadIntValue(const nlohmann::json& value, const std::string& file, const std::string& path,
                  ContentErrors& errors, int& out) {
  if (value.is_number_integer()) {
    // Non-negative numbers are parsed as unsigned. Reading them as uint64_t keeps values above the
    // int64_t range from turning negative and slipping through the check.
    if (value.is_number_unsigned()) {
      auto number = value.get<uint64_t>();
      if (number <= uint64_t(std::numeric_limits<int>::max())) {
        out = int(number);
        return true;
      }
    } else {
      auto number = value.get<int64_t>();
      if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
        out = int(number);
        return true;
      }
    }
    errors.Add(file, path, "integer " + value.dump() + " is out of range");
    return false;
  }
  errors.Add(file, path, "expected an integer, found " + JsonTypeName(value));
  return false;
}

bool ReadColorValue(const nlohmann::json& value, const std::string& file, const std::string& path,
                    ContentErrors& errors, Color& out) {
  if (!value.is_string()) {
    errors.Add(file, path, "expected a colour \"#RRGGBB\", found " + JsonTypeName(value));
    return false;
  }
  const std::string& text = value.get_ref<const std::string&>();
  // The length test comes first, so text[0] is read only when it exists. The cast to unsigned char
  // is needed because isxdigit is undefined for negative char values.
  bool well_formed = text.size() == 7 && text[0] == '#' &&
                     std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit((unsigned char)c); });
  if (!well_formed) {
    errors.Add(file, path, "expected a colour \"#RRGGBB\", found \"" + text + "\"");
    return false;
  }
  // stoul cannot throw here: the check above leaves exactly six hex digits, so "#FF8000" becomes
  // 0xFF8000.
  out = Color::FromHex(uint32_t(std::stoul(text.substr(1), nullptr, 16)));
  return true;
}

// Keeps a pointer to `value`, so the document must outlive the reader. A value that is not an
// object is reported once here; the null test in Member then keeps later reads from adding an
// error each.
JsonObjectReader::JsonObjectReader(const nlohmann::json& value, std::string file, std::string path,
                                   ContentErrors& errors)
    : file_(std::move(file)), path_(std::move(path)), errors_(errors) {
  if (value.is_object())
    object_ = &value;
  else
    errors_.Add(file_, path_, "expected an object, found " + JsonTypeName(value));
}

// Path "products[2]" and key "ID" give "products[2].ID". An empty key names the object itself, an
// empty path the top level.
std::string JsonObjectReader::MemberPath(std::string_view key) const {
  if (path_.empty()) return std::string(key);
  if (key.empty()) return path_;
  return path_ + "." + std::string(key);
}

void JsonObjectReader::Error(std::string_view key, std::string_view message) const {
  errors_.Add(file_, MemberPath(key), message);
}

// Null means the member is absent, and only Required makes that an error. A member explicitly set
// to null counts as present and goes on to fail the caller's type check.
const nlohmann::json* JsonObjectReader::Member(std::string_view key, Presence presence) const {
  if (object_ == nullptr) return nullptr;
  auto found = object_->find(key);
  if (found == object_->end()) {
    if (presence == Presence::Required) Error(key, "missing");
    return nullptr;
  }
  return &*found;
}

// A null result covers both an absent member and one of the wrong type; only the latter is
// reported for an optional member.
const nlohmann::json* JsonObjectReader::Array(std::string_view key, Presence presence) const {
  const nlohmann::json* value = Member(key, presence);
  if (value == nullptr) return nullptr;
  if (!value->is_array()) {
    Error(key, "expected an array, found " + JsonTypeName(*value));
    return nullptr;
  }
  return value;
}

const nlohmann::json* JsonObjectReader::Object(std::string_view key, Presence presence) const {
  const nlohmann::json* value = Member(key, presence);
  if (value == nullptr) return nullptr;
  if (!value->is_object()) {
    Error(key, "expected an object, found " + JsonTypeName(*value));
    return nullptr;
  }
  return value;
}

bool JsonObjectReader::Int(std::string_view key, int& out, Presence presence) const {
  const nlohmann::json* value = Member(key, presence);
  return value != nullptr && ReadIntValue(*value, file_, MemberPath(key), errors_, out);
}

bool JsonObjectReader::Float(std::string_view key, float& out, Presence presence) const {
  const nlohmann::json* value = Member(key, presence);
  if (value == nullptr) return false;
  // Integers qualify as well, so 18 and 18.0 both work.
  if (!value->is_number()) {
    Error(key, "expected a number, found " + JsonTypeName(*value));
    return false;
  }
  out = value->get<float>();
  return true;
}

bool JsonObjectReader::Bool(std::string_view key, bool& out, Presence presence) const {
  const nlohmann::json* value = Member(key, presence);
  if (value == nullptr) return false;
  if (!value->is_boolean()) {
    Error(key, "expected true or false, found " + JsonTypeName(*value));
    return false;
  }
  out = value->get<bool>();
  return true;
}

bool JsonObjectReader::String(std::string_view key, std::string& out, Presence presence) const {
  const nlohmann::json* value = Member(key, presence);
  if (value == nullptr) return false;
  if (!value->is_string()) {
    Error(key, "expected a string, found " + JsonTypeName(*value));
    return false;
  }
  out = value->get<std::string>();
  return true;
}

bool JsonObjectReader::IntPair(std::string_view key, Vector2Int& out, Presence presence) const {
  const nlohmann::json* value = Member(key, presence);
  if (value == nullptr) return false;
  if (!value->is_array() || value->size() != 2) {
    Error(key, "expected a pair of integers [x, y], found " +
                   (value->is_array() ? "an array of " + std::to_string(value->size()) : JsonTypeName(*value)));
    return false;
  }
  // Filled separately so that `out` never receives half a pair: [3, "a"] reports element 1 and
  // leaves `out` as it was.
  Vector2Int pair;
  bool ok = ReadIntValue((*value)[0], file_, IndexedPath(MemberPath(key), 0), errors_, pair.x);
  // The read stands to the left of `&& ok` so that it runs even after the first element failed,
  // and both errors are reported.
  ok = ReadIntValue((*value)[1], file_, IndexedPath(MemberPath(key), 1), errors_, pair.y) && ok;
  if (ok) out = pair;
  return ok;
}

bool JsonObjectReader::ColorValue(std::string_view key, Color& out, Presence presence) const {
  const nlohmann::json* value = Member(key, presence);
  return value != nullptr && ReadColorValue(*value, file_, MemberPath(key), errors_, out);
}

bool JsonObjectReader::IntList(std::string_view key, std::vector<int>& out, Presence presence) const {
  const nlohmann::json* list = Array(key, presence);
  if (list == nullptr) return false;
  std::vector<int> values;
  bool ok = true;
  // Continues past a bad entry so that each one is reported with its index.
  for (size_t i = 0; i < list->size(); ++i) {
    int number = 0;
    if (ReadIntValue((*list)[i], file_, IndexedPath(MemberPath(key), i), errors_, number))
      values.push_back(number);
    else
      ok = false;
  }
  // All or nothing: one bad entry keeps the previous list, while an empty array succeeds and
  // replaces it with an empty one.
  if (ok) out = std::move(values);
  return ok;
}

bool JsonObjectReader::StringList(std::string_view key, std::vector<std::string>& out, Presence presence) const {
  const nlohmann::json* list = Array(key, presence);
  if (list == nullptr) return false;
  std::vector<std::string> values;
  bool ok = true;
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& item = (*list)[i];
    if (item.is_string()) {
      values.push_back(item.get<std::string>());
    } else {
      // Calls errors_.Add directly because MemberPath has already added the object's path; Error
      // would prepend it again.
      errors_.Add(file_, IndexedPath(MemberPath(key), i), "expected a string, found " + JsonTypeName(item));
      ok = false;
    }
  }
  if (ok) out = std::move(values);
  return ok;
}

// `known` must also list the optional members, since any key not in it is reported, once per key.
void JsonObjectReader::RejectUnknown(std::initializer_list<std::string_view> known) const {
  if (object_ == nullptr) return;
  for (auto it = object_->begin(); it != object_->end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) Error(it.key(), "unknown member");
  }
}

}  // namespace gridlot
