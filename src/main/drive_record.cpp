/*
 * Finds the player record's numbers and flags by name, with the record's own JsonFields listing as
 * the source of names. CollectScalars walks that listing, going down into nested records, and
 * yields pointers straight into the record it was given. RecordForState reads through such
 * pointers to add nested values to the saved JSON, while SetRecordField picks one target by name,
 * parses the text by the target's type and writes through the pointer, so the live record changes
 * at once.
 */
#include "main/drive_record.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <type_traits>
#include <vector>

#include "progress/data_manager.h"

namespace gridlot {

namespace {

// A number or flag of the record, or of one of its nested records.
struct RecordScalar {
  std::string path;  // "coin", "energyData.energy"
  std::string name;  // "coin", "energy"
  bool nested = false;
  // One of these four pointers is set, the one for the field's type. It points into the record, so
  // a scalar must not outlive the record it came from.
  int32_t* int32 = nullptr;
  int64_t* int64 = nullptr;
  bool* flag = nullptr;
  double* real = nullptr;
};

// Tells a nested record, which CollectScalars can enter, from a field type it has to skip.
template <typename T>
concept HasJsonFields = requires { T::kJsonTypeName; };

// The prefix is empty at the top level and gains a name and a dot with each step down, so energy
// inside energyData gets the path "energyData.energy" and counts as nested.
template <typename Record>
void CollectScalars(Record& record, const std::string& prefix, std::vector<RecordScalar>& out) {
  Record::JsonFields(record, [&](std::string_view name, auto& field) {
    using Field = std::remove_cvref_t<decltype(field)>;
    RecordScalar scalar{prefix + std::string(name), std::string(name), !prefix.empty()};
    if constexpr (std::is_same_v<Field, int32_t>) scalar.int32 = &field;
    else if constexpr (std::is_same_v<Field, int64_t>) scalar.int64 = &field;
    else if constexpr (std::is_same_v<Field, bool>) scalar.flag = &field;
    else if constexpr (std::is_same_v<Field, double>) scalar.real = &field;
    else if constexpr (HasJsonFields<Field>) {
      CollectScalars(field, prefix + std::string(name) + ".", out);
      return;
    } else {
      return;  // texts, dates, lists and optional records are not set by name
    }
    out.push_back(std::move(scalar));
  });
}

std::vector<RecordScalar> Scalars(DataManager& record) {
  std::vector<RecordScalar> scalars;
  CollectScalars(record, "", scalars);
  return scalars;
}

// Top-level names of the record's saved form.
std::set<std::string> TopLevelNames(const DataManager& record) {
  std::set<std::string> names;
  DataManager::JsonFields(record, [&names](std::string_view name, const auto&) { names.emplace(name); });
  return names;
}

// The whole text must be used up: "12x" stops at the x and is refused. Empty text needs its own
// test because strtoll would end where it began, which is also the end of the text, and give 0.
std::optional<int64_t> ParseWhole(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
  return int64_t(value);
}

}  // namespace

Result<nlohmann::ordered_json> RecordForState(const DataManager& record) {
  Result<std::string> text = record.ToJson();
  if (!text) return Failure{text.ErrorMessage()};
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(text.Value(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return Failure{"the player record's saved form is not a JSON object"};
  // Scalars takes a record it may change, so a copy stands in for the const one.
  DataManager copy = record;
  for (const RecordScalar& scalar : Scalars(copy)) {
    // A name already in the JSON stays as it is, so when two nested records share a name, the
    // first one listed is shown.
    if (!scalar.nested || json.contains(scalar.name)) continue;
    if (scalar.int32) json[scalar.name] = *scalar.int32;
    else if (scalar.int64) json[scalar.name] = *scalar.int64;
    else if (scalar.flag) json[scalar.name] = *scalar.flag;
    else if (scalar.real) json[scalar.name] = *scalar.real;
  }
  return json;
}

Status SetRecordField(DataManager& record, const std::string& field, const std::string& value) {
  const std::vector<RecordScalar> scalars = Scalars(record);
  const std::set<std::string> topLevel = TopLevelNames(record);
  const RecordScalar* target = nullptr;
  int sameName = 0;
  for (const RecordScalar& scalar : scalars) {
    // An exact path wins outright and resets the count, even after short names have matched.
    if (scalar.path == field) {
      target = &scalar;
      sameName = 1;
      break;
    }
    // A short name reaches a nested field only if no top-level field has it, and matches are
    // counted so that an ambiguous name is refused instead of one being picked.
    if (scalar.nested && scalar.name == field && !topLevel.count(field)) {
      target = &scalar;
      ++sameName;
    }
  }
  if (!target) {
    if (topLevel.count(field)) return Failure{"the player record's field '" + field + "' is not a number or a flag"};
    return Failure{"the player record has no field '" + field + "'"};
  }
  if (sameName > 1) return Failure{"'" + field + "' names more than one field of the player record; give its path"};

  const std::string bad = "the player record's field '" + target->path + "' ";
  if (target->flag) {
    if (value == "true" || value == "1") *target->flag = true;
    else if (value == "false" || value == "0") *target->flag = false;
    else return Failure{bad + "is a flag: true or false, not '" + value + "'"};
    return Status::Ok();
  }
  if (target->real) {
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(value.c_str(), &end);
    // strtod also reads "inf" and "nan" to the end, hence the test for a finite value.
    if (value.empty() || errno != 0 || end != value.c_str() + value.size() || !std::isfinite(parsed))
      return Failure{bad + "is a number, not '" + value + "'"};
    *target->real = parsed;
    return Status::Ok();
  }
  // Flags and reals have returned by now, so the target is an int32 or an int64.
  const std::optional<int64_t> whole = ParseWhole(value);
  if (!whole) return Failure{bad + "is a whole number, not '" + value + "'"};
  if (target->int32) {
    // Checked before the cast: 3000000000 parses as 64 bits but is over 2147483647, so it is
    // refused and the field keeps its value.
    if (*whole < std::numeric_limits<int32_t>::min() || *whole > std::numeric_limits<int32_t>::max())
      return Failure{bad + "holds 32-bit whole numbers, not '" + value + "'"};
    *target->int32 = int32_t(*whole);
  } else {
    *target->int64 = *whole;
  }
  return Status::Ok();
}

}  // namespace gridlot
