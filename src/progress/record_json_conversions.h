#pragma once
// Which JSON token may fill which kind of field when a saved record is read. A token fills a
// field of its own kind; the built-in widenings (int32 → float or double, string → date-time)
// always apply; any other pairing must be registered by the record that relies on it.
namespace gridlot {

// A number with ".", "e" or "E" is a Double token; other numbers are Int32 when they fit,
// else Int64.
enum class RecordTokenKind { Null, Bool, Int32, Int64, Double, String, Array, Object };
enum class RecordFieldKind { Bool, Int32, Int64, Float, Double, String, DateTime };

class RecordJsonConversions {
 public:
  static bool Allows(RecordTokenKind token, RecordFieldKind field);
  // Registering a pairing again keeps one entry.
  static void Register(RecordTokenKind token, RecordFieldKind field);
  // Application teardown and tests: back to the built-in pairings only.
  static void ClearRegistered();
};

const char* NameOf(RecordTokenKind kind);
const char* NameOf(RecordFieldKind kind);

}  // namespace gridlot
