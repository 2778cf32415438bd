#include "progress/record_json_writer.h"

#include <cassert>
#include <cmath>
#include <cstdio>

#include "platform/services/log.h"
#include "progress/record_double_text.h"

namespace gridlot {

void RecordJsonWriter::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!container_has_element_.empty()) {
    if (container_has_element_.back()) text_ += ',';
    container_has_element_.back() = true;
  }
}

void RecordJsonWriter::Open(char bracket, std::string_view type_name) {
  if (static_cast<int>(container_has_element_.size()) >= kMaximumDepth && failure_.empty()) {
    failure_ = "Max allowed object depth reached while trying to export from type " + std::string(type_name);
  }
  BeforeValue();
  text_ += bracket;
  container_has_element_.push_back(false);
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
  BeforeValue();
  AppendQuoted(name);
  text_ += ':';
  after_key_ = true;
}

void RecordJsonWriter::Int32(int32_t value) {
  BeforeValue();
  text_ += std::to_string(value);
}

void RecordJsonWriter::Int64(int64_t value) {
  BeforeValue();
  text_ += std::to_string(value);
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
  for (char character : value) {
    switch (character) {
      case '"': text_ += "\\\""; break;
      case '\\': text_ += "\\\\"; break;
      case '\b': text_ += "\\b"; break;
      case '\f': text_ += "\\f"; break;
      case '\n': text_ += "\\n"; break;
      case '\r': text_ += "\\r"; break;
      case '\t': text_ += "\\t"; break;
      default:
        if (static_cast<unsigned char>(character) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(character));
          text_ += escape;
        } else {
          text_ += character;
        }
    }
  }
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
