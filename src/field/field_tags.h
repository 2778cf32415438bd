#pragma once
// The tags the field's behaviour reads, as strings made once (comparing with a literal would
// build a string on every contact and trigger step).
#include <string>

namespace gridlot {

inline const std::string kRoadTag = "Road";
inline const std::string kRedirectingArrowTag = "RedirectingArrow";
inline const std::string kWorldSpaceButtonTag = "WorldSpaceButton";
inline const std::string kFloorTag = "Floor";

}  // namespace gridlot
