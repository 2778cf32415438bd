/*
 * Builds JSON text by appending to one string as calls arrive, with no tree in between. Values,
 * keys and opening brackets go through BeforeValue, which decides on the comma from a stack with
 * one flag per open container. Begin and End calls push and pop that stack, so they must pair up,
 * and a Key must be followed by one value or container. Finish hands the text over once the stack
 * is empty.
 */
#include "progress/record_json_writer.h"

#include <cassert>
#include <cmath>
#include <charconv>
#include <cstdio>

#include "platform/services/log.h"
#include "progress/record_double_text.h"

namespace gridlot {
namespace {

[[maybe_unused]] bool IsPlainName(std::string_view name) {
  for (char character : name) {
    if (static_cast<unsigned char>(character) < 0x20 || character == '"' || character == '\\') return false;
  }
  return true;
}

}  // namespace

// Key also calls this, so in an object the comma comes before the key, and after_key_ keeps the
// value from adding another. For {"a":1,"b":2} the flag is 0 at "a" (no comma) and 1 at "b"
// (comma).
void RecordJsonWriter::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!container_has_element_.empty()) {
    if (container_has_element_.back()) text_ += ',';
    container_has_element_.back() = 1;
  }
}

void RecordJsonWriter::Open(char bracket, std::string_view type_name) {
  // Tested before the push: the 100th nested container passes, the 101st fails. Only the first
  // failure is kept, and writing goes on so that later End calls still find their container.
  if (static_cast<int>(container_has_element_.size()) >= kMaximumDepth && failure_.empty()) {
    failure_ = "Max allowed object depth reached while trying to export from type " + std::string(type_name);
  }
  // Must run before the push, because it marks the parent as having an element, not the new
  // container.
  BeforeValue();
  text_ += bracket;
  container_has_element_.push_back(0);
}

void RecordJsonWriter::Close(char bracket) {
  assert(!container_has_element_.empty() && !after_key_ && "RecordJsonWriter: unbalanced close");
  container_has_element_.pop_back();
  text_ += bracket;
}

void RecordJsonWriter::BeginObject(std::string_view type_name) { Open('{', type_name); }
void RecordJsonWriter::EndObject() { Close('}'); }
void RecordJsonWriter::BeginArray(std::string_view type_name) { Open('[', type_name); }
void RecordJsonWriter::EndArray() { Close(']'); }

void RecordJsonWriter::Key(std::string_view name) {
  assert(!after_key_ && "RecordJsonWriter: a key needs a value");
  assert(IsPlainName(name) && "RecordJsonWriter: member names must need no escaping");
  BeforeValue();
  text_ += '"';
  text_.append(name);
  text_.append("\":", 2);
  after_key_ = true;
}

void RecordJsonWriter::Int32(int32_t value) { Int64(value); }

void RecordJsonWriter::Int64(int64_t value) {
  BeforeValue();
  char digits[24];
  // The longest int64_t text is 20 characters, sign included, so 24 bytes suffice and the error
  // code needs no check.
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  text_.append(digits, written.ptr);
}

void RecordJsonWriter::Bool(bool value) {
  BeforeValue();
  text_ += value ? "true" : "false";
}

void RecordJsonWriter::Double(double value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    Log::Warning("Saved record: a non-finite number ({}) was written as 0.0", value);
    text_ += "0.0";
    return;
  }
  text_ += FormatRecordDouble(value);
}

void RecordJsonWriter::String(std::string_view value) {
  BeforeValue();
  AppendQuoted(value);
}

void RecordJsonWriter::AppendQuoted(std::string_view value) {
  text_ += '"';
  size_t plain_start = 0;
  for (size_t index = 0; index < value.size(); ++index) {
    const unsigned char character = static_cast<unsigned char>(value[index]);
    // Unescaped runs are copied in one piece when an escape or the end is reached. The unsigned
    // comparison lets bytes from 0x80 up, such as UTF-8 sequences, through unchanged.
    if (character >= 0x20 && character != '"' && character != '\\') continue;
    text_.append(value.substr(plain_start, index - plain_start));
    plain_start = index + 1;
    switch (character) {
      case '"': text_ += "\\\""; break;
      case '\\': text_ += "\\\\"; break;
      case '\b': text_ += "\\b"; break;
      case '\f': text_ += "\\f"; break;
      case '\n': text_ += "\\n"; break;
      case '\r': text_ += "\\r"; break;
      case '\t': text_ += "\\t"; break;
      default: {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(character));
        text_ += escape;
      }
    }
  }
  text_.append(value.substr(plain_start));
  text_ += '"';
}

void RecordJsonWriter::DateTime(const gridlot::DateTime& value) { String(value.ToRecordText()); }

void RecordJsonWriter::Null() {
  BeforeValue();
  text_ += "null";
}

Result<std::string> RecordJsonWriter::Finish() {
  if (!failure_.empty()) return Failure{failure_};
  assert(container_has_element_.empty() && !after_key_ && "RecordJsonWriter: unfinished text");
  return std::move(text_);
}

}  // namespace gridlot
