#pragma once
// Where unreadable saved data is kept aside: the base name, else base.1, base.2, … so an
// earlier rescue is never overwritten.
#include <string>
#include <string_view>

namespace gridlot {

template <typename IsTaken>
std::string FirstFreeRescueName(std::string_view base, IsTaken&& is_taken) {
  std::string name(base);
  for (int suffix = 1; is_taken(name); ++suffix) name = std::string(base) + "." + std::to_string(suffix);
  return name;
}

}  // namespace gridlot
