/*
 * Turns JSON text into a flat node list with one recursive-descent pass, then answers lookups on
 * that list. Parse runs the nested Parser, which appends a node before its children and fills in
 * subtree_end once they are done. Strings without escapes stay as offsets into the caller's text,
 * while the others are decoded into one shared buffer; Text picks the right one. Member relies on
 * subtree_end to hop from key to key without visiting nested values.
 */
#include "progress/record_json_document.h"

#include <array>
#include <charconv>
#include <limits>

namespace gridlot {
namespace {

// The bytes that end the plain run of a string: the closing quote, an escape, a control byte.
constexpr auto kEndsPlainString = [] {
  // Bytes from 0x80 up stay false, so multi-byte UTF-8 text runs through the fast scan untouched.
  std::array<bool, 256> table{};
  for (int byte = 0; byte < 0x20; ++byte) table[byte] = true;
  table['"'] = true;
  table['\\'] = true;
  return table;
}();

}  // namespace

// Each parsing method starts at position_, moves it past what it accepts and returns false on
// failure. A failed parse may leave half-filled nodes behind; Parse then drops the whole document,
// so nothing needs undoing.
class RecordJsonDocument::Parser {
 public:
  Parser(std::string_view text, RecordJsonDocument& document) : text_(text), document_(document) {}

  // Accepts exactly one value with whitespace around it: "1 2" fails at byte 2, where the end of
  // text was expected.
  Status Run() {
    SkipWhitespace();
    if (!Value(0)) return Failed();
    SkipWhitespace();
    if (position_ != text_.size()) {
      Fail("end of text");
      return Failed();
    }
    return Status::Ok();
  }

 private:
  Status Failed() const {
    return Failure{"not JSON: expected " + std::string(expected_) + " at byte " + std::to_string(failed_at_)};
  }
  // Returns false so that callers can fail in one statement. It records the current position_, so
  // a caller that wants the error at the start of a token must move back first.
  bool Fail(const char* expected) {
    expected_ = expected;
    failed_at_ = position_;
    return false;
  }

  void SkipWhitespace() {
    while (position_ < text_.size()) {
      const char character = text_[position_];
      if (character != ' ' && character != '\t' && character != '\n' && character != '\r') return;
      ++position_;
    }
  }

  bool Peek(char character) const { return position_ < text_.size() && text_[position_] == character; }

  // Gives an index rather than a reference, because later nodes can make the vector reallocate.
  uint32_t AddNode(RecordTokenKind kind) {
    document_.nodes_.emplace_back();
    document_.nodes_.back().kind = kind;
    return static_cast<uint32_t>(document_.nodes_.size() - 1);
  }
  // Must run after the last child is added. For {"a":[1,2]} the nodes are object 0, key 1, array 2
  // and numbers 3 and 4; the array and the object both end at 5, the key at 2.
  void CloseNode(uint32_t index) { document_.nodes_[index].subtree_end = static_cast<uint32_t>(document_.nodes_.size()); }

  // What follows the word is not checked here: "truex" passes and then fails where the caller
  // expects a separator or the end of text.
  bool Literal(std::string_view word) {
    if (text_.substr(position_, word.size()) != word) return Fail("a value");
    position_ += word.size();
    return true;
  }

  bool Value(int depth) {
    if (position_ >= text_.size()) return Fail("a value");
    switch (text_[position_]) {
      case '{': return Object(depth + 1);
      case '[': return Array(depth + 1);
      case '"': return String();
      case 't': {
        const uint32_t node = AddNode(RecordTokenKind::Bool);
        document_.nodes_[node].boolean = true;
        CloseNode(node);
        return Literal("true");
      }
      case 'f': CloseNode(AddNode(RecordTokenKind::Bool)); return Literal("false");
      case 'n': CloseNode(AddNode(RecordTokenKind::Null)); return Literal("null");
      // Anything that starts no other value also lands here, and Number reports it as a missing
      // value.
      default: return Number();
    }
  }

  bool Object(int depth) {
    // The outermost container has depth 1, so 512 nested containers are accepted and the 513th is
    // refused.
    if (depth > kMaximumDepth) return Fail("less nesting");
    const uint32_t node = AddNode(RecordTokenKind::Object);
    ++position_;
    SkipWhitespace();
    uint32_t members = 0;
    if (Peek('}')) {
      ++position_;
    } else {
      while (true) {
        SkipWhitespace();
        // Also refuses a trailing comma: in {"a":1,} the loop comes back here and finds the
        // closing brace.
        if (!Peek('"')) return Fail("a member name");
        // The key is a single node and the value is parsed right after it, which is why a value
        // sits at its key's index plus one.
        if (!String()) return false;
        SkipWhitespace();
        if (!Peek(':')) return Fail("':'");
        ++position_;
        SkipWhitespace();
        if (!Value(depth)) return false;
        ++members;
        SkipWhitespace();
        if (Peek(',')) {
          ++position_;
          continue;
        }
        if (Peek('}')) {
          ++position_;
          break;
        }
        return Fail("',' or '}'");
      }
    }
    // Looked up again by index, since parsing the members may have moved the nodes. This counts
    // pairs, so two members give 2 although they add at least four nodes.
    document_.nodes_[node].children = members;
    CloseNode(node);
    return true;
  }

  bool Array(int depth) {
    if (depth > kMaximumDepth) return Fail("less nesting");
    const uint32_t node = AddNode(RecordTokenKind::Array);
    ++position_;
    SkipWhitespace();
    uint32_t elements = 0;
    if (Peek(']')) {
      ++position_;
    } else {
      while (true) {
        SkipWhitespace();
        // In "[1,]" the closing bracket reaches this call and is refused as a missing value.
        if (!Value(depth)) return false;
        ++elements;
        SkipWhitespace();
        if (Peek(',')) {
          ++position_;
          continue;
        }
        if (Peek(']')) {
          ++position_;
          break;
        }
        return Fail("',' or ']'");
      }
    }
    document_.nodes_[node].children = elements;
    CloseNode(node);
    return true;
  }

  static int HexValue(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    return -1;
  }

  // Moves position_ once the four digits are known to be good, so an error points at the first of
  // them. "00e9" gives 233.
  bool ReadHex4(uint32_t& value) {
    if (position_ + 4 > text_.size()) return Fail("four hex digits");
    value = 0;
    for (int digit = 0; digit < 4; ++digit) {
      const int hex = HexValue(text_[position_ + digit]);
      if (hex < 0) return Fail("four hex digits");
      value = value * 16 + static_cast<uint32_t>(hex);
    }
    position_ += 4;
    return true;
  }

  // Writes one to four bytes by the size of the code point: 0xE9 becomes 0xC3 0xA9. Surrogate
  // halves do not arrive here, as String joins or refuses them first.
  static void AppendUtf8(std::string& out, uint32_t code_point) {
    if (code_point < 0x80) {
      out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
      out += static_cast<char>(0xC0 | (code_point >> 6));
      out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
      out += static_cast<char>(0xE0 | (code_point >> 12));
      out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code_point >> 18));
      out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
  }

  // Handles values and member names alike. A string without escapes costs one scan and no copy;
  // the first escape switches to the decoding loop.
  bool String() {
    const uint32_t node = AddNode(RecordTokenKind::String);
    ++position_;  // opening quote
    const size_t start = position_;
    // Fast path: no escapes, the bytes stay in the source.
    const char* const data = text_.data();
    const size_t size = text_.size();
    size_t scan = position_;
    while (scan < size && !kEndsPlainString[static_cast<unsigned char>(data[scan])]) ++scan;
    position_ = scan;
    if (position_ >= text_.size()) return Fail("'\"'");
    if (text_[position_] == '"') {
      Node& string_node = document_.nodes_[node];
      string_node.text.offset = static_cast<uint32_t>(start);
      string_node.text.length = static_cast<uint32_t>(position_ - start);
      ++position_;
      CloseNode(node);
      return true;
    }
    // A control byte also ends the fast scan and comes this way, to be refused in the loop below.
    std::string& decoded = document_.decoded_;
    const size_t decoded_start = decoded.size();
    // The plain bytes before the first escape are copied too, because a node's text must lie in
    // one buffer.
    decoded.append(text_.substr(start, position_ - start));
    while (true) {
      if (position_ >= text_.size()) return Fail("'\"'");
      const unsigned char character = static_cast<unsigned char>(text_[position_]);
      if (character == '"') break;
      if (character < 0x20) return Fail("no control character in a string");
      if (character != '\\') {
        decoded += static_cast<char>(character);
        ++position_;
        continue;
      }
      ++position_;
      if (position_ >= text_.size()) return Fail("an escape");
      const char escape = text_[position_++];
      switch (escape) {
        case '"': decoded += '"'; break;
        case '\\': decoded += '\\'; break;
        case '/': decoded += '/'; break;
        case 'b': decoded += '\b'; break;
        case 'f': decoded += '\f'; break;
        case 'n': decoded += '\n'; break;
        case 'r': decoded += '\r'; break;
        case 't': decoded += '\t'; break;
        case 'u': {
          uint32_t unit = 0;
          if (!ReadHex4(unit)) return false;
          if (unit >= 0xDC00 && unit <= 0xDFFF) return Fail("a high surrogate first");
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            uint32_t low = 0;
            if (text_.substr(position_, 2) != "\\u") return Fail("a low surrogate");
            position_ += 2;
            if (!ReadHex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail("a low surrogate");
            // Each half carries 10 bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(decoded, unit);
          break;
        }
        // The escape letter was already consumed, so step back to make the error point at it.
        default: --position_; return Fail("a valid escape");
      }
    }
    ++position_;  // closing quote
    Node& string_node = document_.nodes_[node];
    string_node.decoded = true;
    // An offset, not a pointer: the buffer is shared by the document's decoded strings and may
    // move as it grows.
    string_node.text.offset = static_cast<uint32_t>(decoded_start);
    string_node.text.length = static_cast<uint32_t>(decoded.size() - decoded_start);
    CloseNode(node);
    return true;
  }

  bool Digits() {
    const size_t start = position_;
    while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') ++position_;
    return position_ > start;
  }

  bool Number() {
    const size_t start = position_;
    if (Peek('-')) ++position_;
    // A leading zero stands alone, so "012" stops after the 0 and the caller fails on the 1.
    if (Peek('0')) {
      ++position_;
    } else if (!Digits()) {
      position_ = start;
      return Fail("a value");
    }
    bool is_real = false;
    if (Peek('.')) {
      is_real = true;
      ++position_;
      if (!Digits()) return Fail("a digit after '.'");
    }
    if (Peek('e') || Peek('E')) {
      is_real = true;
      ++position_;
      if (Peek('+') || Peek('-')) ++position_;
      if (!Digits()) return Fail("an exponent");
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + position_;
    // Int32 is provisional for whole numbers; the range check at the end settles the kind.
    const uint32_t node = AddNode(is_real ? RecordTokenKind::Double : RecordTokenKind::Int32);
    Node& number = document_.nodes_[node];
    CloseNode(node);
    if (is_real) {
      const auto [end, error] = std::from_chars(first, last, number.real);
      // By this rule 1E-400 reads as 0.0, while 1E400 fails the parse.
      if (error == std::errc::result_out_of_range) {
        // Too small to represent is zero; too large has no value.
        const std::string_view digits(first, static_cast<size_t>(last - first));
        if (digits.find("e-") == std::string_view::npos && digits.find("E-") == std::string_view::npos) {
          position_ = start;
          return Fail("a number within the double range");
        }
        number.real = 0.0;
      } else if (error != std::errc() || end != last) {
        position_ = start;
        return Fail("a number");
      }
      return true;
    }
    const auto [end, error] = std::from_chars(first, last, number.integer);
    // The parse goes on, so 9223372036854775808 in a member that no record reads does no harm; a
    // scalar field that does read it reports the problem.
    if (error == std::errc::result_out_of_range) {
      number.kind = RecordTokenKind::Int64;
      number.too_large = true;
      return true;
    }
    if (error != std::errc() || end != last) {
      position_ = start;
      return Fail("a number");
    }
    // 2147483647 is an Int32 token and 2147483648 an Int64 one. The value sits in the same integer
    // member either way.
    const bool fits_int32 =
        number.integer >= std::numeric_limits<int32_t>::min() && number.integer <= std::numeric_limits<int32_t>::max();
    number.kind = fits_int32 ? RecordTokenKind::Int32 : RecordTokenKind::Int64;
    return true;
  }

  std::string_view text_;
  RecordJsonDocument& document_;
  size_t position_ = 0;
  // Points at string literals, so it needs no copy; Failed builds the message from it once parsing
  // has stopped.
  const char* expected_ = "";
  size_t failed_at_ = 0;
};

Result<RecordJsonDocument> RecordJsonDocument::Parse(std::string_view text) {
  // Offsets and node indexes are 32-bit. Each node takes at least one byte of text, so this single
  // check covers both.
  if (text.size() > std::numeric_limits<uint32_t>::max()) return Failure{"not JSON: text too long"};
  RecordJsonDocument document;
  document.source_ = text;
  // A compact record has roughly one node per 8 bytes.
  document.nodes_.reserve(text.size() / 8 + 4);
  Parser parser(text, document);
  Status parsed = parser.Run();
  if (!parsed) return Failure{parsed.ErrorMessage()};
  return document;
}

// For String nodes, keys included: other kinds keep a number in the same union storage. A decoded
// string's view points into this document and is valid no longer than it.
std::string_view RecordJsonDocument::Text(uint32_t index) const {
  const Node& node = nodes_[index];
  const std::string_view storage = node.decoded ? std::string_view(decoded_) : source_;
  return storage.substr(node.text.offset, node.text.length);
}

std::optional<uint32_t> RecordJsonDocument::Member(uint32_t object_index, std::string_view name) const {
  std::optional<uint32_t> found;
  const uint32_t end = nodes_[object_index].subtree_end;
  // The step reads the value's subtree_end, not the key's. In {"a":[1,2],"b":3} the first key is 1
  // and its value 2 ends at 5, which is the next key. An empty object ends at its own index plus
  // one, so the loop does not start.
  for (uint32_t key = FirstChild(object_index); key < end; key = nodes_[key + 1].subtree_end) {
    // Comparing lengths first avoids building a view for most mismatches. The search goes on after
    // a match, which lets the last of several equal names win.
    if (nodes_[key].text.length == name.size() && Text(key) == name) found = key + 1;
  }
  return found;
}

}  // namespace gridlot
