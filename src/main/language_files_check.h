#pragma once
// The language files against the English one: every shipped language has a file, every English
// term is in it, and each text takes the same format arguments as the English text ("{0}",
// "{0:00}", in any order). Terms a language has beyond the English ones are allowed.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/result.h"

namespace gridlot {

// The distinct format items of a text ("{0}", "{1:00}", "{0,5}"), "{{" and "}}" being braces;
// fails on an unclosed or stray brace or an item that does not start with an argument number.
Result<std::set<std::string>> FormatItems(std::string_view text);

// One message per problem, naming the file and the term.
std::vector<std::string> CheckLanguageFiles(const std::filesystem::path& assets_folder);

}  // namespace gridlot
