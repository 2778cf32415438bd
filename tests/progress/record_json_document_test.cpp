// The JSON reader under the saved records: what it accepts, how it types numbers, and that
// every string the record writer produces reads back byte for byte.
#include "progress/record_json_document.h"

#include <gtest/gtest.h>

#include <string>

#include "progress/record_json_writer.h"

namespace gridlot {
namespace {

// Each sample is a whole document, so text left over after one complete value refuses it, as the
// second object in {"a":1}{} does.
TEST(RecordJsonDocumentTest, AcceptsJsonAndRefusesTheRest) {
  // Some of these sit at the edge of the grammar: the name "a" may repeat inside one object,
  // 1e-400 is too small for a double yet is no error, and 18446744073709551616 is 2^64, past the
  // 64-bit integers, and still parses.
  const char* accepted[] = {
      "{}", " \t\r\n{ } \n", "[]", "[1,-0,0.5,-1.5e-3,2E+2]", "\"text\"", "null", "true",
      "false", "{\"a\":{\"b\":[{}]},\"a\":2}", "\"\\u00e9\\ud83d\\ude00\\/\\b\\f\\n\\r\\t\\\"\\\\\"", "1e-400",
      "18446744073709551616",
  };
  const char* refused[] = {
      "", " ", "{", "}", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "{'a':1}", "01", "-", "1.", ".5", "+1", "1e",
      "0x10", "NaN", "Infinity", "tru", "nul", "[1 2]", "{\"a\":1}{}", "\"\\x\"", "\"\\u12\"", "\"\\udc00\"",
      "\"\\ud800\"", "\"\\ud800\\u0041\"", "\"tab\there\"", "\"open", "1e400",  // too large for a double
  };
  for (const char* text : accepted) {
    Result<RecordJsonDocument> parsed = RecordJsonDocument::Parse(text);
    EXPECT_TRUE(parsed) << text << ": " << parsed.ErrorMessage();
  }
  for (const char* text : refused) {
    EXPECT_FALSE(RecordJsonDocument::Parse(text)) << text;
  }
}

TEST(RecordJsonDocumentTest, NestingIsBoundedInsteadOfExhaustingTheStack) {
  // A depth of 3 gives [[[]]], so brackets balance at each depth and only the nesting can cause a
  // refusal.
  const auto nested = [](int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); };
  EXPECT_TRUE(RecordJsonDocument::Parse(nested(RecordJsonDocument::kMaximumDepth)));
  // The limit itself is still allowed; one more level is the first to fail.
  EXPECT_FALSE(RecordJsonDocument::Parse(nested(RecordJsonDocument::kMaximumDepth + 1)));
  // Unbounded recursion could end the test process at this depth, where a bounded reader returns
  // an ordinary failure.
  EXPECT_FALSE(RecordJsonDocument::Parse(nested(200000)));
}

TEST(RecordJsonDocumentTest, NumbersAreTypedByTheirText) {
  Result<RecordJsonDocument> parsed =
      RecordJsonDocument::Parse("[2147483647,-2147483648,2147483648,-9223372036854775808,9223372036854775808,1.0,1e2,0]");
  ASSERT_TRUE(parsed) << parsed.ErrorMessage();
  const RecordJsonDocument& document = parsed.Value();
  struct Expected {
    RecordTokenKind kind;
    bool too_large;
  };
  // 2147483648 is one past the largest 32-bit value and widens to Int64. 9223372036854775808 is
  // one past the largest 64-bit value and keeps the Int64 kind with too_large set. A point or an
  // exponent makes 1.0 and 1e2 Double although both are whole.
  const Expected expected[] = {
      {RecordTokenKind::Int32, false}, {RecordTokenKind::Int32, false}, {RecordTokenKind::Int64, false},
      {RecordTokenKind::Int64, false}, {RecordTokenKind::Int64, true},  {RecordTokenKind::Double, false},
      {RecordTokenKind::Double, false}, {RecordTokenKind::Int32, false},
  };
  uint32_t index = RecordJsonDocument::FirstChild(RecordJsonDocument::Root());
  for (const Expected& entry : expected) {
    EXPECT_EQ(document.At(index).kind, entry.kind) << index;
    EXPECT_EQ(document.At(index).too_large, entry.too_large) << index;
    // subtree_end is the index just past a token and all it contains, which makes it the next
    // element of the array.
    index = document.At(index).subtree_end;
  }
  // A number takes one token, so element n lies at the first child plus n; this shortcut would not
  // hold after a nested array or object.
  EXPECT_EQ(document.At(RecordJsonDocument::FirstChild(0) + 3).integer, INT64_MIN);
  EXPECT_EQ(document.At(RecordJsonDocument::FirstChild(0) + 6).real, 100.0);
}

TEST(RecordJsonDocumentTest, MembersAreFoundByNameAndTheLastRepeatWins) {
  Result<RecordJsonDocument> parsed = RecordJsonDocument::Parse("{\"a\":[1,{\"b\":2}],\"b\":\"x\",\"a\":3}");
  ASSERT_TRUE(parsed);
  const RecordJsonDocument& document = parsed.Value();
  ASSERT_TRUE(document.Member(0, "b"));
  EXPECT_EQ(document.Text(*document.Member(0, "b")), "x");  // not the nested "b"
  ASSERT_TRUE(document.Member(0, "a"));
  EXPECT_EQ(document.At(*document.Member(0, "a")).integer, 3);
  EXPECT_FALSE(document.Member(0, "c"));
  // Both "a" members are counted along with "b", while the object nested in the first "a" adds
  // nothing.
  EXPECT_EQ(document.At(0).children, 3u);
}

TEST(RecordJsonDocumentTest, EveryWrittenStringReadsBackUnchanged) {
  // Bytes from 0x80 up, in rising order, do not form valid UTF-8, so the round trip holds only if
  // writer and reader pass such bytes through without replacing them.
  std::string every_byte;
  for (int byte = 1; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  const std::string samples[] = {"", "plain", "quote \" and backslash \\", "é ✓ 😀", every_byte, "\xff\xfe not UTF-8"};
  for (const std::string& sample : samples) {
    RecordJsonWriter writer;
    writer.String(sample);
    const std::string text = writer.Finish().Value();
    Result<RecordJsonDocument> parsed = RecordJsonDocument::Parse(text);
    ASSERT_TRUE(parsed) << text << ": " << parsed.ErrorMessage();
    EXPECT_EQ(parsed.Value().Text(RecordJsonDocument::Root()), sample);
  }
  // The surrogate pair joins into one code point: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
  Result<RecordJsonDocument> escaped = RecordJsonDocument::Parse("\"\\u00e9\\ud83d\\ude00\\/\"");
  ASSERT_TRUE(escaped);
  EXPECT_EQ(escaped.Value().Text(0), "é😀/");
}

}  // namespace
}  // namespace gridlot
