/*
 * Decides whether a token may fill a field by asking three sources in turn: the same-kind table,
 * the built-in widenings, then a process-wide list of registered pairings. Register adds to that
 * list and must run before a record that depends on the pairing is read. The NameOf functions
 * supply the wording for read errors.
 */
#include "progress/record_json_conversions.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace gridlot {
namespace {

using Pairing = std::pair<RecordTokenKind, RecordFieldKind>;

std::vector<Pairing>& Registered() {
  // Created on first use, so a registration made during static initialisation of another source
  // file finds it ready.
  static std::vector<Pairing> pairings;
  return pairings;
}

// Null, Array and Object match no field kind here, so a null in a plain int field is refused
// unless that pairing is registered.
bool SameKind(RecordTokenKind token, RecordFieldKind field) {
  switch (field) {
    case RecordFieldKind::Bool: return token == RecordTokenKind::Bool;
    case RecordFieldKind::Int32: return token == RecordTokenKind::Int32;
    case RecordFieldKind::Int64: return token == RecordTokenKind::Int64;
    case RecordFieldKind::Float: return false;  // no token is read as a float by itself
    case RecordFieldKind::Double: return token == RecordTokenKind::Double;
    case RecordFieldKind::String: return token == RecordTokenKind::String;
    case RecordFieldKind::DateTime: return false;
  }
  return false;
}

// Widening from Int32 does not extend to Int64: 3000000000 in a double field needs a registered
// pairing, and so does 1.5 in a float field.
bool BuiltIn(RecordTokenKind token, RecordFieldKind field) {
  return (token == RecordTokenKind::Int32 && (field == RecordFieldKind::Float || field == RecordFieldKind::Double)) ||
         (token == RecordTokenKind::String && field == RecordFieldKind::DateTime);
}

}  // namespace

bool RecordJsonConversions::Allows(RecordTokenKind token, RecordFieldKind field) {
  if (SameKind(token, field) || BuiltIn(token, field)) return true;
  const auto& pairings = Registered();
  return std::find(pairings.begin(), pairings.end(), Pairing{token, field}) != pairings.end();
}

void RecordJsonConversions::Register(RecordTokenKind token, RecordFieldKind field) {
  auto& pairings = Registered();
  if (std::find(pairings.begin(), pairings.end(), Pairing{token, field}) == pairings.end()) {
    pairings.emplace_back(token, field);
  }
}

void RecordJsonConversions::ClearRegistered() { Registered().clear(); }

const char* NameOf(RecordTokenKind kind) {
  switch (kind) {
    case RecordTokenKind::Null: return "null";
    case RecordTokenKind::Bool: return "a boolean";
    case RecordTokenKind::Int32: return "an int32";
    case RecordTokenKind::Int64: return "an int64";
    case RecordTokenKind::Double: return "a double";
    case RecordTokenKind::String: return "a string";
    case RecordTokenKind::Array: return "an array";
    case RecordTokenKind::Object: return "an object";
  }
  // Reached just by a value outside the enumerators, since the switch names each of them.
  return "?";
}

const char* NameOf(RecordFieldKind kind) {
  switch (kind) {
    case RecordFieldKind::Bool: return "a boolean";
    case RecordFieldKind::Int32: return "an int32";
    case RecordFieldKind::Int64: return "an int64";
    case RecordFieldKind::Float: return "a float";
    case RecordFieldKind::Double: return "a double";
    case RecordFieldKind::String: return "a string";
    case RecordFieldKind::DateTime: return "a date-time";
  }
  return "?";
}

}  // namespace gridlot
