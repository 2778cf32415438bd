#pragma once
// How deeply a JSON text nests its arrays and objects, found without parsing it: the library's
// writer and some of its helpers recurse once per level, so text from outside the program is
// measured before it is parsed.
#include <string_view>

namespace gridlot {

// A JSON text nesting deeper than this is refused wherever outside text is read.
inline constexpr int kMaxJsonDepth = 64;

// The deepest nesting of [ and { outside strings; stops counting once past `limit`.
int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth);

}  // namespace gridlot
