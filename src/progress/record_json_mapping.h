#pragma once
// Field mapping between saved records and their JSON text. A record type names its members
// once, in declaration order, through a static JsonFields(self, visit) that calls
// visit("memberName", self.member) for each; writing walks that list in order, reading looks
// each name up in the parsed object. Members the record lacks are skipped, members the text
// lacks keep their constructor values, null empties a list and resets a nested record.
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/result.h"
#include "progress/date_time.h"
#include "progress/record_json_conversions.h"
#include "progress/record_json_writer.h"

namespace gridlot {

template <typename T>
concept JsonRecord = requires { T::kJsonTypeName; };

// The member path of the first value that could not be read, and why.
struct RecordReadProblem {
  std::string member;
  std::string problem;
};
using RecordReadOutcome = std::optional<RecordReadProblem>;  // empty when everything was read

namespace record_json_detail {

inline RecordTokenKind TokenKindOf(const nlohmann::json& token) {
  using Type = nlohmann::json::value_t;
  switch (token.type()) {
    case Type::null: return RecordTokenKind::Null;
    case Type::boolean: return RecordTokenKind::Bool;
    case Type::number_float: return RecordTokenKind::Double;
    case Type::number_unsigned:
      return token.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? RecordTokenKind::Int32
                                                                                               : RecordTokenKind::Int64;
    case Type::number_integer: {
      const int64_t value = token.get<int64_t>();
      return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()
                 ? RecordTokenKind::Int32
                 : RecordTokenKind::Int64;
    }
    case Type::string: return RecordTokenKind::String;
    case Type::array: return RecordTokenKind::Array;
    case Type::object: return RecordTokenKind::Object;
    default: return RecordTokenKind::Null;  // discarded / binary never come out of the parser
  }
}

inline RecordReadOutcome Mismatch(RecordTokenKind token, const char* expected) {
  return RecordReadProblem{{}, std::string("expected ") + expected + ", found " + NameOf(token)};
}

inline RecordReadOutcome CheckScalar(const nlohmann::json& token, RecordFieldKind field) {
  if (token.is_number_unsigned() && token.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    return RecordReadProblem{{}, "integer " + token.dump() + " does not fit in 64 bits"};
  }
  const RecordTokenKind kind = TokenKindOf(token);
  if (!RecordJsonConversions::Allows(kind, field)) return Mismatch(kind, NameOf(field));
  return std::nullopt;
}

inline std::string Prefixed(std::string_view parent, const std::string& member) {
  if (member.empty()) return std::string(parent);
  if (member.front() == '[') return std::string(parent) + member;
  return std::string(parent) + "." + member;
}

}  // namespace record_json_detail

// ---- writing ----

inline void WriteRecordValue(RecordJsonWriter& writer, int32_t value) { writer.Int32(value); }
inline void WriteRecordValue(RecordJsonWriter& writer, int64_t value) { writer.Int64(value); }
inline void WriteRecordValue(RecordJsonWriter& writer, bool value) { writer.Bool(value); }
inline void WriteRecordValue(RecordJsonWriter& writer, float value) { writer.Float(value); }
inline void WriteRecordValue(RecordJsonWriter& writer, double value) { writer.Double(value); }
inline void WriteRecordValue(RecordJsonWriter& writer, const std::string& value) { writer.String(value); }
inline void WriteRecordValue(RecordJsonWriter& writer, const DateTime& value) { writer.DateTime(value); }

template <JsonRecord T>
void WriteRecordValue(RecordJsonWriter& writer, const T& record);

template <typename T>
void WriteRecordValue(RecordJsonWriter& writer, const std::vector<T>& list) {
  writer.BeginArray("List");
  for (const T& element : list) WriteRecordValue(writer, element);
  writer.EndArray();
}

template <typename T>
void WriteRecordValue(RecordJsonWriter& writer, const std::optional<T>& value) {
  if (value) {
    WriteRecordValue(writer, *value);
  } else {
    writer.Null();
  }
}

template <JsonRecord T>
void WriteRecordValue(RecordJsonWriter& writer, const T& record) {
  writer.BeginObject(T::kJsonTypeName);
  T::JsonFields(record, [&writer](std::string_view name, const auto& field) {
    writer.Key(name);
    WriteRecordValue(writer, field);
  });
  writer.EndObject();
}

// ---- reading ----

inline RecordReadOutcome ReadRecordValue(const nlohmann::json& token, bool& field) {
  if (auto problem = record_json_detail::CheckScalar(token, RecordFieldKind::Bool)) return problem;
  field = token.get<bool>();
  return std::nullopt;
}

inline RecordReadOutcome ReadRecordValue(const nlohmann::json& token, int32_t& field) {
  if (auto problem = record_json_detail::CheckScalar(token, RecordFieldKind::Int32)) return problem;
  field = static_cast<int32_t>(token.get<int64_t>());
  return std::nullopt;
}

inline RecordReadOutcome ReadRecordValue(const nlohmann::json& token, int64_t& field) {
  if (auto problem = record_json_detail::CheckScalar(token, RecordFieldKind::Int64)) return problem;
  field = token.get<int64_t>();
  return std::nullopt;
}

inline RecordReadOutcome ReadRecordValue(const nlohmann::json& token, float& field) {
  if (auto problem = record_json_detail::CheckScalar(token, RecordFieldKind::Float)) return problem;
  field = static_cast<float>(token.get<double>());
  return std::nullopt;
}

inline RecordReadOutcome ReadRecordValue(const nlohmann::json& token, double& field) {
  if (auto problem = record_json_detail::CheckScalar(token, RecordFieldKind::Double)) return problem;
  field = token.get<double>();
  return std::nullopt;
}

// null reads as the empty string: our strings have no null of their own.
inline RecordReadOutcome ReadRecordValue(const nlohmann::json& token, std::string& field) {
  if (token.is_null()) {
    field.clear();
    return std::nullopt;
  }
  if (auto problem = record_json_detail::CheckScalar(token, RecordFieldKind::String)) return problem;
  field = token.get_ref<const std::string&>();
  return std::nullopt;
}

inline RecordReadOutcome ReadRecordValue(const nlohmann::json& token, DateTime& field) {
  if (auto problem = record_json_detail::CheckScalar(token, RecordFieldKind::DateTime)) return problem;
  Result<DateTime> parsed = DateTime::ParseRecordText(token.get_ref<const std::string&>());
  if (!parsed) return RecordReadProblem{{}, parsed.ErrorMessage()};
  field = parsed.Value();
  return std::nullopt;
}

template <JsonRecord T>
RecordReadOutcome ReadRecordValue(const nlohmann::json& token, T& record);

template <typename T>
RecordReadOutcome ReadRecordValue(const nlohmann::json& token, std::vector<T>& list) {
  if (token.is_null()) {
    list.clear();
    return std::nullopt;
  }
  if (!token.is_array()) return record_json_detail::Mismatch(record_json_detail::TokenKindOf(token), "an array");
  std::vector<T> elements;
  elements.reserve(token.size());
  for (const nlohmann::json& element_token : token) {
    T element{};
    if (auto problem = ReadRecordValue(element_token, element)) {
      problem->member = record_json_detail::Prefixed("[" + std::to_string(elements.size()) + "]", problem->member);
      return problem;
    }
    elements.push_back(std::move(element));
  }
  list = std::move(elements);
  return std::nullopt;
}

template <typename T>
RecordReadOutcome ReadRecordValue(const nlohmann::json& token, std::optional<T>& value) {
  if (token.is_null()) {
    value.reset();
    return std::nullopt;
  }
  T read{};
  if (auto problem = ReadRecordValue(token, read)) return problem;
  value = std::move(read);
  return std::nullopt;
}

// null resets a record that the owner cannot leave empty to its constructor values.
template <JsonRecord T>
RecordReadOutcome ReadRecordValue(const nlohmann::json& token, T& record) {
  if (token.is_null()) {
    record = T{};
    return std::nullopt;
  }
  if (!token.is_object()) return record_json_detail::Mismatch(record_json_detail::TokenKindOf(token), "an object");
  RecordReadOutcome outcome;
  T::JsonFields(record, [&](std::string_view name, auto& field) {
    if (outcome) return;
    const auto member = token.find(name);
    if (member == token.end()) return;
    outcome = ReadRecordValue(*member, field);
    if (outcome) outcome->member = record_json_detail::Prefixed(name, outcome->member);
  });
  return outcome;
}

// The whole text: parse errors and unreadable members both fail, naming the source (a file
// or a preferences key) and the member.
template <JsonRecord T>
Result<T> ReadRecordText(std::string_view text, std::string_view source) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    return Failure{std::string(source) + ": not JSON (" + error.what() + ")"};
  }
  if (!document.is_object()) {
    return Failure{std::string(source) + ": expected an object, found " +
                   NameOf(record_json_detail::TokenKindOf(document))};
  }
  T record{};
  if (auto problem = ReadRecordValue(document, record)) {
    return Failure{std::string(source) + ", member " + problem->member + ": " + problem->problem};
  }
  return record;
}

template <JsonRecord T>
Result<std::string> WriteRecordText(const T& record) {
  RecordJsonWriter writer;
  WriteRecordValue(writer, record);
  return writer.Finish();
}

}  // namespace gridlot
