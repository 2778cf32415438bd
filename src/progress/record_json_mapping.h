#pragma once
// Field mapping between saved records and their JSON text. A record type names its members
// once, in declaration order, through a static JsonFields(self, visit) that calls
// visit("memberName", self.member) for each; writing walks that list in order, reading looks
// each name up in the parsed object (the last one wins when a name repeats). Members the record
// lacks are skipped, members the text lacks keep their constructor values, null empties a list
// and resets a nested record.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/result.h"
#include "progress/date_time.h"
#include "progress/record_json_conversions.h"
#include "progress/record_json_document.h"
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

using Node = RecordJsonDocument::Node;

inline RecordReadOutcome Mismatch(RecordTokenKind token, const char* expected) {
  return RecordReadProblem{{}, std::string("expected ") + expected + ", found " + NameOf(token)};
}

inline RecordReadOutcome CheckScalar(const Node& node, RecordFieldKind field) {
  if (node.too_large) return RecordReadProblem{{}, "an integer beyond 64 bits"};
  if (!RecordJsonConversions::Allows(node.kind, field)) return Mismatch(node.kind, NameOf(field));
  return std::nullopt;
}

// The token as a double (a Double token, or an integer widened).
inline double RealOf(const Node& node) {
  return node.kind == RecordTokenKind::Double ? node.real : static_cast<double>(node.integer);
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
// Each reader takes the document and the index of the value's node.

inline RecordReadOutcome ReadRecordValue(const RecordJsonDocument& document, uint32_t index, bool& field) {
  const auto& node = document.At(index);
  if (auto problem = record_json_detail::CheckScalar(node, RecordFieldKind::Bool)) return problem;
  field = node.boolean;
  return std::nullopt;
}

inline RecordReadOutcome ReadRecordValue(const RecordJsonDocument& document, uint32_t index, int32_t& field) {
  const auto& node = document.At(index);
  if (auto problem = record_json_detail::CheckScalar(node, RecordFieldKind::Int32)) return problem;
  field = static_cast<int32_t>(node.integer);
  return std::nullopt;
}

inline RecordReadOutcome ReadRecordValue(const RecordJsonDocument& document, uint32_t index, int64_t& field) {
  const auto& node = document.At(index);
  if (auto problem = record_json_detail::CheckScalar(node, RecordFieldKind::Int64)) return problem;
  field = node.integer;
  return std::nullopt;
}

inline RecordReadOutcome ReadRecordValue(const RecordJsonDocument& document, uint32_t index, float& field) {
  const auto& node = document.At(index);
  if (auto problem = record_json_detail::CheckScalar(node, RecordFieldKind::Float)) return problem;
  field = static_cast<float>(record_json_detail::RealOf(node));
  return std::nullopt;
}

inline RecordReadOutcome ReadRecordValue(const RecordJsonDocument& document, uint32_t index, double& field) {
  const auto& node = document.At(index);
  if (auto problem = record_json_detail::CheckScalar(node, RecordFieldKind::Double)) return problem;
  field = record_json_detail::RealOf(node);
  return std::nullopt;
}

// null reads as the empty string: our strings have no null of their own.
inline RecordReadOutcome ReadRecordValue(const RecordJsonDocument& document, uint32_t index, std::string& field) {
  const auto& node = document.At(index);
  if (node.kind == RecordTokenKind::Null) {
    field.clear();
    return std::nullopt;
  }
  if (auto problem = record_json_detail::CheckScalar(node, RecordFieldKind::String)) return problem;
  field = document.Text(index);
  return std::nullopt;
}

inline RecordReadOutcome ReadRecordValue(const RecordJsonDocument& document, uint32_t index, DateTime& field) {
  const auto& node = document.At(index);
  if (auto problem = record_json_detail::CheckScalar(node, RecordFieldKind::DateTime)) return problem;
  Result<DateTime> parsed = DateTime::ParseRecordText(document.Text(index));
  if (!parsed) return RecordReadProblem{{}, parsed.ErrorMessage()};
  field = parsed.Value();
  return std::nullopt;
}

template <JsonRecord T>
RecordReadOutcome ReadRecordValue(const RecordJsonDocument& document, uint32_t index, T& record);

template <typename T>
RecordReadOutcome ReadRecordValue(const RecordJsonDocument& document, uint32_t index, std::vector<T>& list) {
  const auto& node = document.At(index);
  if (node.kind == RecordTokenKind::Null) {
    list.clear();
    return std::nullopt;
  }
  if (node.kind != RecordTokenKind::Array) return record_json_detail::Mismatch(node.kind, "an array");
  std::vector<T> elements;
  elements.reserve(node.children);
  for (uint32_t element_index = RecordJsonDocument::FirstChild(index); element_index < node.subtree_end;
       element_index = document.At(element_index).subtree_end) {
    T element{};
    if (auto problem = ReadRecordValue(document, element_index, element)) {
      problem->member = record_json_detail::Prefixed("[" + std::to_string(elements.size()) + "]", problem->member);
      return problem;
    }
    elements.push_back(std::move(element));
  }
  list = std::move(elements);
  return std::nullopt;
}

template <typename T>
RecordReadOutcome ReadRecordValue(const RecordJsonDocument& document, uint32_t index, std::optional<T>& value) {
  if (document.At(index).kind == RecordTokenKind::Null) {
    value.reset();
    return std::nullopt;
  }
  T read{};
  if (auto problem = ReadRecordValue(document, index, read)) return problem;
  value = std::move(read);
  return std::nullopt;
}

// null resets a record that the owner cannot leave empty to its constructor values.
template <JsonRecord T>
RecordReadOutcome ReadRecordValue(const RecordJsonDocument& document, uint32_t index, T& record) {
  const auto& node = document.At(index);
  if (node.kind == RecordTokenKind::Null) {
    record = T{};
    return std::nullopt;
  }
  if (node.kind != RecordTokenKind::Object) return record_json_detail::Mismatch(node.kind, "an object");
  RecordReadOutcome outcome;
  T::JsonFields(record, [&](std::string_view name, auto& field) {
    if (outcome) return;
    const std::optional<uint32_t> member = document.Member(index, name);
    if (!member) return;
    outcome = ReadRecordValue(document, *member, field);
    if (outcome) outcome->member = record_json_detail::Prefixed(name, outcome->member);
  });
  return outcome;
}

// The whole text: parse errors and unreadable members both fail, naming the source (a file
// or a preferences key) and the member.
template <JsonRecord T>
Result<T> ReadRecordText(std::string_view text, std::string_view source) {
  Result<RecordJsonDocument> document = RecordJsonDocument::Parse(text);
  if (!document) return Failure{std::string(source) + ": " + document.ErrorMessage()};
  const RecordTokenKind root = document.Value().At(RecordJsonDocument::Root()).kind;
  if (root != RecordTokenKind::Object) {
    return Failure{std::string(source) + ": expected an object, found " + NameOf(root)};
  }
  T record{};
  if (auto problem = ReadRecordValue(document.Value(), RecordJsonDocument::Root(), record)) {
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
