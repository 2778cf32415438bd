#pragma once
// Writes the compact JSON text of a saved record: no spaces or line breaks, members in the
// order they are written, doubles in the record's own number form, date-times as
// "MM/dd/yyyy HH:mm:ss" (whole seconds). Nesting deeper than 100 containers fails.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/result.h"
#include "progress/date_time.h"

namespace gridlot {

class RecordJsonWriter {
 public:
  static constexpr int kMaximumDepth = 100;

  RecordJsonWriter() { text_.reserve(4096); }

  // type_name names the record in the depth error.
  void BeginObject(std::string_view type_name);
  void EndObject();
  void BeginArray(std::string_view type_name);
  void EndArray();
  // Member names are the record's own field names: plain ASCII, written without escaping.
  void Key(std::string_view name);

  void Int32(int32_t value);
  void Int64(int64_t value);
  void Bool(bool value);
  // A non-finite value has no JSON form: it is written as 0.0 and a warning is logged.
  void Double(double value);
  void Float(float value) { Double(static_cast<double>(value)); }
  void String(std::string_view value);
  void DateTime(const gridlot::DateTime& value);
  void Null();

  // The text, or the depth error. The writer is spent afterwards.
  Result<std::string> Finish();

 private:
  void BeforeValue();
  void AppendQuoted(std::string_view value);
  void Open(char bracket, std::string_view type_name);
  void Close(char bracket);

  std::string text_;
  std::vector<char> container_has_element_;  // per open container: written an element yet
  bool after_key_ = false;
  std::string failure_;
};

}  // namespace gridlot
