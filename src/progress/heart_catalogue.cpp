/*
 * Keeps one process-wide optional catalogue, empty until the setter fills it, and hands readers a
 * copy of it.
 */
#include "progress/heart_catalogue.h"

namespace gridlot {
namespace {
std::optional<HeartCatalogue>& Slot() {
  static std::optional<HeartCatalogue> catalogue;
  return catalogue;
}
}  // namespace

std::optional<HeartCatalogue> RunningHeartCatalogue() { return Slot(); }

void SetRunningHeartCatalogue(std::optional<HeartCatalogue> catalogue) { Slot() = catalogue; }

}  // namespace gridlot
