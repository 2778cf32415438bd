#pragma once
// Raised inside a solve for content the model cannot represent; the solve then gives up.
#include <stdexcept>

namespace gridlot {

class SolverFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace gridlot
