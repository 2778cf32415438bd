#pragma once
// Whether the network can be reached. The desktop has no cheap, honest way to ask without
// making a connection, so it answers yes, as a connected machine would.
namespace gridlot {

class NetworkReachability {
 public:
  static bool IsReachable() { return true; }
};

}  // namespace gridlot
