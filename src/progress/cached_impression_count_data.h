#pragma once
// Impressions of one ad unit since the last daily-impression event.
#include <cstdint>
#include <string>

namespace gridlot {

struct CachedImpressionCountData {
  static constexpr const char* kJsonTypeName = "CachedImpressionCountData";

  std::string adUnitName;  // as the ad mediation service names it
  int32_t count = 0;

  template <typename Self, typename Visit>
  static void JsonFields(Self& self, Visit&& visit) {
    visit("adUnitName", self.adUnitName);
    visit("count", self.count);
  }
};

}  // namespace gridlot
