#pragma once
// A parsed JSON text (RFC 8259) as a flat list of nodes in document order, built for reading
// saved records quickly: a container is followed by its children (an object's by key, value,
// key, value …) and knows where its subtree ends, so unknown members are skipped in one step.
// Strings are raw bytes (not checked as UTF-8), escapes decoded.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/result.h"
#include "progress/record_json_conversions.h"

namespace gridlot {

class RecordJsonDocument {
 public:
  // Nesting deeper than this is refused rather than risking the stack.
  static constexpr int kMaximumDepth = 512;

  struct Node {
    RecordTokenKind kind = RecordTokenKind::Null;
    bool too_large = false;  // an integer beyond 64 bits: fills no field
    bool boolean = false;
    bool decoded = false;  // string bytes are in the decoded buffer, not in the source text
    uint32_t subtree_end = 0;  // index one past the last node of this value's subtree
    uint32_t children = 0;  // array elements, or object members
    union {
      int64_t integer = 0;
      double real;
      struct {
        uint32_t offset;
        uint32_t length;
      } text;
    };
  };

  // The error gives the byte offset and what was expected there. The document refers to the
  // text, which must outlive it.
  static Result<RecordJsonDocument> Parse(std::string_view text);

  const Node& At(uint32_t index) const { return nodes_[index]; }
  static constexpr uint32_t Root() { return 0; }
  std::string_view Text(uint32_t index) const;
  // The value of the member with this name in the object at index (the last one when the name
  // repeats), or none.
  std::optional<uint32_t> Member(uint32_t object_index, std::string_view name) const;
  // Index of the first child of a container; the next sibling of node n is At(n).subtree_end,
  // and in an object the value of the key at k is k + 1.
  static uint32_t FirstChild(uint32_t container_index) { return container_index + 1; }

 private:
  class Parser;
  std::string_view source_;
  std::string decoded_;
  std::vector<Node> nodes_;
};

}  // namespace gridlot
